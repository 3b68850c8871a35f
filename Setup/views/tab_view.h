// The tab strip: five tabs (Input, Output, FX, Pref, About) drawn from ten
// pieces, labels from the "common" table, clicks that change the tab.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

#include "Setup/views/resources.h"
#include "Setup/views/keyboard.h"
#include "Setup/views/view_owner.h"

namespace luma::setup {

class TabView : public juce::Component, public FocusRingArea {
 public:
  static constexpr int kWidth = 600;
  static constexpr int kHeight = 26;
  static constexpr int kTabCount = 5;

  TabView(ViewOwner &owner, const PictureSource &pictures, const TextSource &texts);

  // setDelegate:select: — the tab shown as selected.
  void select(int tab);
  int selected() const { return select_; }

  // The tab whose hit area holds x (view coordinates), the selected tab's
  // area being 5 pixels wider to the right; nothing in the gaps.
  static std::optional<int> tabAt(int x, int selectedTab);

  // A click at x: ignored while the library is not loaded; a hit on
  // another tab selects it and changes the page; every click then resets
  // the About page to its short version texts.
  void clickAt(int x);

  // The next (1) or previous (-1) tab, round the ends, as a click on it.
  void step(int direction);

  void paint(juce::Graphics &g) override;
  void mouseDown(const juce::MouseEvent &event) override;
  // Left and right arrows move between the tabs.
  bool keyPressed(const juce::KeyPress &key) override;
  juce::Rectangle<int> focusRingArea() const override;

 private:
  void drawPiece(juce::Graphics &g, const juce::Image &piece, int x) const;
  void drawBody(juce::Graphics &g, int tab, int x) const;

  ViewOwner &owner_;
  const TextSource &texts_;
  juce::Image left_on_, left_off_, centre_on_, centre_off_, right_on_, right_off_;
  juce::Image leftEnd_on_, leftEnd_off_, rightEnd_on_, rightEnd_off_;
  int select_ = 0;
};

}  // namespace luma::setup
