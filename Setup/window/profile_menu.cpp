/*
 * Builds the Profiles pop-up from the profile names of the moment and maps a chosen item back to
 * its action. menu() refreshes names_ and itemSelected resolves identifiers against that same
 * list, so a selection always refers to the menu last built. Saving opens an asynchronous name
 * prompt whose callback runs the save. Every refused action ends in a warning box through
 * report().
 */
#include "Setup/window/profile_menu.h"

namespace luma::setup {
namespace {

// Item identifiers: save, then one range a list (index added).
constexpr int kSaveItem = 1000;
// Use identifiers run from 1100 to 1399 and delete identifiers from 1400 to 1699; kRangeSize keeps
// the two ranges apart, which is why menu() keeps at most 300 names.
constexpr int kUseFirst = 1100;
constexpr int kDeleteFirst = 1400;
constexpr int kRangeSize = 300;

}  // namespace

ProfileMenu::ProfileMenu(const TextSource &texts, std::function<void()> settingsChanged,
                         ProfileActions actions)
    : texts_(texts), settingsChanged_(std::move(settingsChanged)), actions_(std::move(actions)) {}

juce::String ProfileMenu::text(const char *key) const {
  return texts_.text(TextTable::kLocalizable, key);
}

juce::String ProfileMenu::title() const {
  return text("Profiles");
}

juce::PopupMenu ProfileMenu::menu() {
  names_ = actions_.names();
  if (names_.size() > static_cast<size_t>(kRangeSize)) names_.resize(kRangeSize);
  juce::PopupMenu use, remove;
  for (size_t i = 0; i < names_.size(); ++i) {
    const juce::String name = juce::String::fromUTF8(names_[i].c_str());
    use.addItem(kUseFirst + static_cast<int>(i), name);
    remove.addItem(kDeleteFirst + static_cast<int>(i), name);
  }
  juce::PopupMenu menu;
  menu.addItem(kSaveItem, text("ProfileSave"));
  menu.addSeparator();
  if (names_.empty()) {
    // The disabled placeholder takes the last use identifier. With names_ empty, chosen() maps it
    // to no profile.
    menu.addItem(kUseFirst + kRangeSize - 1, text("ProfileNone"), false);
  } else {
    menu.addSubMenu(text("ProfileUse"), use);
    menu.addSubMenu(text("ProfileDelete"), remove);
  }
  return menu;
}

bool ProfileMenu::itemSelected(int item) {
  if (item == kSaveItem) {
    askForName();
    return true;
  }
  // Maps the item to a names_ entry, or to null outside the range. Item 1402 is delete index 2;
  // measured from kUseFirst it gives 302, past any names_ size, so delete items never match the
  // use range.
  const auto chosen = [&](int first) -> const std::string * {
    const int index = item - first;
    if (index < 0 || index >= static_cast<int>(names_.size())) return nullptr;
    return &names_[static_cast<size_t>(index)];
  };
  if (const std::string *name = chosen(kUseFirst)) {
    const ProfileOutcome outcome = actions_.use(*name);
    // Stored even when the controller refused: the pages follow the file.
    settingsChanged_();
    report(outcome);
    return true;
  }
  if (const std::string *name = chosen(kDeleteFirst)) {
    report(actions_.remove(*name));
    return true;
  }
  return false;
}

void ProfileMenu::askForName() {
  prompt_ = std::make_unique<juce::AlertWindow>(title(), text("ProfileName"),
                                                juce::MessageBoxIconType::NoIcon);
  prompt_->addTextEditor("name", {});
  prompt_->addButton(text("ProfileSaveButton"), 1, juce::KeyPress(juce::KeyPress::returnKey));
  prompt_->addButton(text("ProfileCancel"), 0, juce::KeyPress(juce::KeyPress::escapeKey));
  // The alert is not deleted when dismissed, because prompt_ owns it. The callback reads the name
  // before reset() destroys the window. Cancel, or a name that is blank after trimming, saves
  // nothing.
  prompt_->enterModalState(true, juce::ModalCallbackFunction::create([this](int button) {
                             const juce::String name =
                                 prompt_->getTextEditorContents("name").trim();
                             prompt_.reset();
                             if (button == 1 && name.isNotEmpty())
                               report(actions_.save(name.toStdString()));
                           }),
                           false);
  // Typing goes straight into the name.
  if (juce::TextEditor *editor = prompt_->getTextEditor("name")) editor->grabKeyboardFocus();
}

void ProfileMenu::report(const ProfileOutcome &outcome) {
  // Success stays silent; only a refusal shows its message.
  if (outcome.ok) return;
  juce::AlertWindow::showMessageBoxAsync(juce::MessageBoxIconType::WarningIcon, title(),
                                         juce::String::fromUTF8(outcome.message.c_str()));
}

}  // namespace luma::setup
