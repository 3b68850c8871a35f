// The colours and shared measures of the utility's artwork: every picture
// is drawn from these, so the look changes here.
#pragma once

#include <juce_graphics/juce_graphics.h>

namespace luma::setup::artwork {

inline juce::Colour gray(int level) {
  return juce::Colour::greyLevel(level / 255.0f);
}

namespace palette {
// Dark surfaces: panels, buttons, the mixer.
inline const juce::Colour kInk{0xff121419};
inline const juce::Colour kPanelTop{0xff3a3f48};
inline const juce::Colour kPanel{0xff262a31};
inline const juce::Colour kPanelEdge{0xff4a505b};
inline const juce::Colour kDetail{0xff8a919c};
inline const juce::Colour kLabel{0xffc9ced6};
// The page the pictures sit on (light gray) and the band above it (black).
inline const juce::Colour kPage = gray(226);
inline const juce::Colour kBand = juce::Colours::black;
// The one accent: the blue of an active route and of "Connected".
inline const juce::Colour kAccent{0xff2870ff};
inline const juce::Colour kAccentBright{0xff5c95ff};
inline const juce::Colour kAccentDeep{0xff1546b8};
inline const juce::Colour kCaution{0xffffb21e};
inline const juce::Colour kCautionDeep{0xffc97a00};
// Routes on the light page: inactive, unavailable, and the computer side.
inline const juce::Colour kRouteGray = gray(140);
inline const juce::Colour kRouteLight = gray(188);
inline const juce::Colour kRouteDark = gray(92);
// Tabs: the selected one runs into the page, the others stay darker.
inline const juce::Colour kTabOnTop = gray(246);
inline const juce::Colour kTabOnBottom = gray(226);
inline const juce::Colour kTabOffTop = gray(176);
inline const juce::Colour kTabOffBottom = gray(140);
inline const juce::Colour kTabEdge{0xff08090b};
// Check boxes and radio buttons on the page.
inline const juce::Colour kBoxTop = gray(252);
inline const juce::Colour kBoxBottom = gray(228);
inline const juce::Colour kBoxEdge = gray(110);
}  // namespace palette

// Measures the views' geometry fixes.
namespace measure {
inline constexpr int kTabHeight = 26;
inline constexpr int kTabJoint = 22;       // ends and joints between bodies
inline constexpr int kFramePiece = 28;     // list and caution border pieces
inline constexpr int kListInsetSide = 15;  // list body inside its window
inline constexpr int kListInsetTop = 1;
inline constexpr int kListInsetBottom = 20;
inline constexpr int kListRow = 18;
inline constexpr int kButtonEnd = 25;  // bank button end pieces
inline constexpr int kButtonHeight = 28;
inline constexpr int kRouteRow = 32;  // row pitch of the routing table
}  // namespace measure

}  // namespace luma::setup::artwork
