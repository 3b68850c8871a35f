/*
 * Stores the three button states and the status line. Each setter calls the change callback, even
 * when the value stays the same.
 */
#include "imagetool/window/Panel.h"

namespace luma::imagetool {

void Panel::setEnabled(Button button, bool enabled) {
  enabled_[static_cast<std::size_t>(button)] = enabled;
  changed();
}

bool Panel::enabled(Button button) const {
  return enabled_[static_cast<std::size_t>(button)];
}

void Panel::show(StatusLine line) {
  status_ = std::move(line);
  changed();
}

void Panel::clearStatus() {
  status_.text.clear();
  changed();
}

}  // namespace luma::imagetool
