// The background of the window: black behind the tab strip, the page
// area in light gray, and each page's labels and notes; the About page's
// icon, title and version block. A click on it closes an open list and the
// routing caution; keys go to the owner's list handling.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>

#include "Setup/views/about_data.h"
#include "Setup/views/resources.h"
#include "Setup/views/view_owner.h"

namespace luma::setup {

class BackView : public juce::Component {
 public:
  static constexpr int kWidth = 620;
  static constexpr int kHeight = 800;
  static constexpr int kTabBandHeight = 75;

  BackView(const PictureSource &pictures, const TextSource &texts, std::string appDeviceName);

  // setDelegate: the owner, the installed versions and, when connected,
  // the controller's firmware.
  void setOwner(ViewOwner &owner);
  void setTab(int page);
  void setCertify(int32_t level) { certifyLevel_ = level; }
  void setUsbPort(int port) { usbPort_ = port; }
  void setFxType(int type) { fxType_ = type; }
  void setFirmVer(uint32_t version) { firmVersion_ = version; }
  void setNoFirmVer() { firmVersion_ = 0; }

  int page() const { return page_; }

  // One text of a page (defined with the page tables).
  struct Label;

  void paint(juce::Graphics &g) override;
  void mouseDown(const juce::MouseEvent &event) override;
  bool keyPressed(const juce::KeyPress &key) override;

 private:
  void drawLabel(juce::Graphics &g, const Label &label, int shift) const;
  void drawLabels(juce::Graphics &g, const Label *labels, size_t count) const;
  void drawText(juce::Graphics &g, const juce::String &text, juce::Rectangle<int> bottomLeftBox,
                juce::Colour colour, bool note = false, bool hanging = false) const;
  void drawRoutingPage(juce::Graphics &g) const;
  void drawOutputPage(juce::Graphics &g) const;
  void drawEffectPage(juce::Graphics &g) const;
  void drawAboutPage(juce::Graphics &g) const;
  void drawVersionBlock(juce::Graphics &g) const;
  juce::Colour headingColour() const;
  bool upperDecksAvailable() const { return (certifyLevel_ & (1 << 2)) != 0; }

  ViewOwner *owner_ = nullptr;
  const PictureSource &pictures_;
  const TextSource &texts_;
  std::string appDeviceName_;
  juce::Image icon_, switchSketch_;
  VersionTexts versions_;
  int page_ = 0;
  uint32_t firmVersion_ = 0;
  int32_t certifyLevel_ = 0;
  int usbPort_ = 0;
  int fxType_ = 0;
};

}  // namespace luma::setup
