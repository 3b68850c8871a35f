// The state line under every page: what the window knows of the
// controller (connected with serial number and firmware, several
// connected, not connected, not answering) and the last change that did
// not reach it. A dark band with light text, readable on every page.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "Setup/pages/link_status.h"
#include "Setup/views/resources.h"

namespace luma::setup {

class StateLine : public juce::Component {
 public:
  static constexpr int kHeight = 24;

  explicit StateLine(const TextSource &texts);

  // Repaints only when the status differs from the one shown.
  void setStatus(const LinkStatus &status);
  const LinkStatus &status() const { return status_; }
  // The line's words in the user's language.
  juce::String text() const;

  void paint(juce::Graphics &g) override;

 private:
  juce::String stateText() const;
  juce::String settingText(const SettingLabel &setting) const;

  const TextSource &texts_;
  LinkStatus status_;
};

}  // namespace luma::setup
