// What a pop-up list shows: the shadow border, the list body, the
// highlighted entry, the check mark at the current value and the entry texts.
// It takes no mouse events; its list window handles them.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "Setup/views/popup_entries.h"
#include "Setup/views/resources.h"
#include "Setup/views/shadow_frame.h"

namespace luma::setup {

class MenuContentView : public juce::Component {
 public:
  MenuContentView(const PictureSource &pictures, const PopupEntries &entries, int mode, int current,
                  int entryCount, int certifyLevel);

  void setSelect(int entry);
  void setCertify(int certifyLevel) { certifyLevel_ = certifyLevel; }

  int select() const { return select_; }
  int certifyLevel() const { return certifyLevel_; }

  void paint(juce::Graphics &g) override;

 private:
  void drawBody(juce::Graphics &g) const;
  void drawCheckMark(juce::Graphics &g) const;
  void drawEntry(juce::Graphics &g, int entry) const;
  juce::Colour entryColour(int entry) const;

  const PopupEntries &entries_;
  ShadowFrame frame_;
  juce::Image checkNormal_;
  juce::Image checkFocus_;
  int mode_;
  int check_;
  int entryCount_;
  int certifyLevel_;
  int select_ = -1;
};

}  // namespace luma::setup
