// What the window shows besides the picture: which of its buttons can be
// pressed and the status line. The logic sets it; the window mirrors it.
#pragma once

#include <array>
#include <functional>

#include "common/image_exchange/Exchange.h"
#include "imagetool/window/StatusTexts.h"

namespace luma::imagetool {

class Panel {
 public:
  void setEnabled(Button button, bool enabled);
  bool enabled(Button button) const;

  void show(StatusLine line);
  // Empties the text and keeps its colour.
  void clearStatus();
  const StatusLine &status() const { return status_; }

  // Called after every change.
  void onChange(std::function<void()> changed) { changed_ = std::move(changed); }

 private:
  void changed() const {
    if (changed_) changed_();
  }

  // Transfer, Delete, Open: only Open until a controller is there.
  std::array<bool, 3> enabled_{false, false, true};
  StatusLine status_{" ", kWhite};
  std::function<void()> changed_;
};

}  // namespace luma::imagetool
