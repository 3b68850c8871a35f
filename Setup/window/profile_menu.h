// The Profiles menu of the setup utility: its items from the saved
// profiles, the name prompt of "save", and what a chosen item does
// (ProfileActions). After a switch the pages show the new values at once.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Setup/views/resources.h"
#include "Setup/window/profile_actions.h"

namespace luma::setup {

class ProfileMenu {
 public:
  ProfileMenu(const TextSource &texts, std::function<void()> settingsChanged,
              ProfileActions actions = ProfileActions());

  juce::String title() const;
  // The menu with the profiles saved now.
  juce::PopupMenu menu();
  // Whether `item` is one of this menu's; then runs it.
  bool itemSelected(int item);

 private:
  const TextSource &texts_;
  std::function<void()> settingsChanged_;
  ProfileActions actions_;
  std::vector<std::string> names_;
  std::unique_ptr<juce::AlertWindow> prompt_;

  juce::String text(const char *key) const;
  void askForName();
  void report(const ProfileOutcome &outcome);
};

}  // namespace luma::setup
