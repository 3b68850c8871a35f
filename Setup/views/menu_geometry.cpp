#include "Setup/views/menu_geometry.h"

#include <array>

namespace luma::setup {
namespace {

constexpr int kLeftInset = 15;
// The pointer counts over a band 28 pixels narrower than the list.
constexpr int kBandWidthInset = 28;

// Where the lists of a range of pop-up numbers go. Most hang down from a
// fixed top, so their bottom depends on their height; the MIDI channel list
// has a fixed bottom instead.
struct ListPlacement {
  int firstMode, lastMode;
  int x, xStep;  // x = x + xStep * (mode - firstMode)
  int top;       // y = top - height - topStep * (mode - firstMode)
  int topStep;
  bool fixedY;  // y = top, whatever the height
  int width;
};

constexpr std::array<ListPlacement, 8> kPlacements = {{
    {0, 4, 389, 0, 319, 32, false, 214},
    {5, 5, 389, 0, 131, 0, false, 213},
    {6, 6, 180, 0, -18, 0, true, 116},
    {7, 7, 17, 0, 323, 0, false, 200},
    // The effect page's lists hang from their buttons (the filter on its
    // row, the first slot row); the second slot row's lists are too long
    // to fit below their buttons and end just above the window's bottom.
    {8, 8, 107, 0, 637, 0, false, 172},
    {9, 11, 113, 156, 559, 0, false, 172},
    {12, 14, 113, 156, 449, 0, false, 172},
    {15, 15, 17, 0, 425, 0, false, 149},
}};

}  // namespace

juce::Rectangle<int> listFrame(int mode, int entryCount) {
  const int height = kListRowHeight * entryCount + 31;
  for (const auto &p : kPlacements) {
    if (mode < p.firstMode || mode > p.lastMode) continue;
    const int step = mode - p.firstMode;
    const int y = p.fixedY ? p.top : p.top - height - p.topStep * step;
    return {p.x + p.xStep * step, y, p.width, height};
  }
  return {};
}

int listEntryAt(juce::Point<int> point, int listWidth, int entryCount) {
  if (point.x < kLeftInset || point.x >= kLeftInset + listWidth - kBandWidthInset) return -1;
  for (int entry = 0; entry < entryCount; ++entry) {
    const int bottom = listRowBottom(entry, entryCount);
    if (point.y >= bottom && point.y < bottom + kListRowHeight) return entry;
  }
  return -1;
}

}  // namespace luma::setup
