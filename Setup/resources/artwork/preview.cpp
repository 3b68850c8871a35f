/*
 * Draws two review images of the artwork. contactSheet lays every catalogue picture into a grid of
 * labelled cells. composedViews renders the whole catalogue once into a Pieces map, then assembles
 * those pieces by name into mock-ups of tab strips, a list window, a caution panel, buttons,
 * connection states, the mixer and switches. Positions given from the bottom left pass through
 * fromBottomLeft with the mock-up's own height and are then shifted to its origin on the sheet.
 */
#include "Setup/resources/artwork/preview.h"

#include <map>

#include "Setup/resources/artwork/palette.h"
#include "Setup/views/geometry.h"

namespace luma::setup::artwork {

namespace {

// Cells are 190 by 130 pixels, six to a row, so a contact sheet is 1140 pixels wide.
constexpr int kCellWidth = 190;
constexpr int kCellHeight = 130;
constexpr int kColumns = 6;

void drawCell(juce::Graphics &g, const Picture &picture, juce::Rectangle<int> cell) {
  // rfind from position 0 is a prefix test: only names starting with "p32_tab" get the band colour
  // behind them, the colour the tab strip is drawn on.
  const bool onBand = picture.name.rfind("p32_tab", 0) == 0;
  g.setColour(onBand ? palette::kBand : palette::kPage);
  // Shrinking by 2 leaves a gap of the sheet's fill colour between neighbouring cells.
  g.fillRect(cell.reduced(2));
  const juce::Image image = render(picture);
  // The picture gets the cell minus a 10-pixel margin and minus 24 pixels kept for the caption; in
  // a 190 by 130 cell that is 170 by 86.
  const auto area = cell.reduced(10).withTrimmedBottom(24).toFloat();
  // Small pieces are shown enlarged, without smoothing, so their pixels show.
  const float scale =
      std::min({4.0f, area.getWidth() / image.getWidth(), area.getHeight() / image.getHeight()});
  // Example: a 20 by 10 picture in the 170 by 86 area is capped at scale 4, so it is drawn 80 by
  // 40, centred.
  const auto target =
      area.withSizeKeepingCentre(image.getWidth() * scale, image.getHeight() * scale);
  // Low quality when enlarging keeps hard pixel edges; high quality is used when a picture larger
  // than its area is shrunk.
  g.setImageResamplingQuality(scale > 1.0f ? juce::Graphics::lowResamplingQuality
                                           : juce::Graphics::highResamplingQuality);
  g.drawImage(image, target);
  g.setColour(onBand ? juce::Colours::white : juce::Colours::black);
  g.setFont(juce::Font(10.0f));
  // The caption is the name, two spaces and width x height, fitted into at most two lines in the
  // cell's bottom strip.
  g.drawFittedText(juce::String(picture.name) + "  " + juce::String(picture.width) + "x" +
                       juce::String(picture.height),
                   cell.reduced(4).removeFromBottom(24), juce::Justification::centred, 2);
}

struct Pieces {
  // Keyed by picture name; emplace keeps the first picture of any repeated name.
  std::map<std::string, juce::Image> images;
  explicit Pieces(const Catalogue &catalogue) {
    // Each picture is rendered once here, and all later lookups share these images.
    for (const Picture &picture : catalogue) images.emplace(picture.name, render(picture));
  }
  // at() throws std::out_of_range for a name not in the catalogue instead of inserting an empty
  // image.
  const juce::Image &operator[](const std::string &name) const { return images.at(name); }
};

juce::Font systemFont(float points) {
  // The float is the font height in pixels.
  return juce::Font(points, juce::Font::plain);
}

// The tab strip as the tab view draws it, tab `selected` chosen.
void drawTabStrip(juce::Graphics &g, const Pieces &pieces, int selected, juce::Point<int> origin) {
  const int h = measure::kTabHeight;
  // Piece names end in "on" for the selected tab and "off" for the others.
  auto on = [&](int tab) { return tab == selected ? std::string("on") : std::string("off"); };
  g.drawImageAt(pieces["p32_tab_L-end_" + on(0)], origin.x + 7, origin.y);
  auto body = [&](int tab, int x) {
    // The body is stretched from its one-pixel-wide source column to a 90-pixel tab at full strip
    // height.
    g.drawImage(pieces["p32_tab_C_" + on(tab)], origin.x + x, origin.y, 90, h, 0, 0, 1, h);
  };
  // Tab 0's body starts at 29; each later joint i sits at 119 + 112 i with its tab's body 22
  // pixels to its right.
  body(0, 29);
  for (int i = 0; i < 4; ++i) {
    const int x = 119 + 112 * i;
    // A joint shows which neighbour is raised: L_on when the tab to its right is selected, R_on
    // when the tab to its left is, otherwise R_off. Example: selected 2 gives R_off, L_on, R_on,
    // R_off at 119, 231, 343, 455.
    const std::string joint = selected == i + 1 ? "p32_tab_L_on"
                              : selected == i   ? "p32_tab_R_on"
                                                : "p32_tab_R_off";
    g.drawImageAt(pieces[joint], origin.x + x, origin.y);
    body(i + 1, x + 22);
  }
  // The right end follows the last body: 455 + 22 + 90 = 567.
  g.drawImageAt(pieces["p32_tab_R-end_" + on(4)], origin.x + 567, origin.y);
  const char *labels[] = {"Input", "Output", "FX", "Preferences", "About"};
  const int lefts[] = {29, 143, 253, 365, 475};
  g.setColour(juce::Colours::black);
  g.setFont(systemFont(12.0f));
  for (int tab = 0; tab < 5; ++tab) {
    // Each label is a 90 by 23 box whose bottom is the strip's bottom, measured within the strip's
    // height, then moved down to the strip's y.
    g.drawText(labels[tab],
               fromBottomLeft(origin.x + lefts[tab], 0, 90, 23, h).translated(0, origin.y),
               juce::Justification::centred, false);
  }
}

// The eight border pieces around a window of `size` at `origin`.
void drawFramePieces(juce::Graphics &g, const Pieces &pieces, juce::Rectangle<int> window) {
  const int p = measure::kFramePiece;
  const int x = window.getX(), y = window.getY(), w = window.getWidth(), h = window.getHeight();
  g.drawImageAt(pieces["p32_pldwn_shadow_LU"], x, y);
  g.drawImageAt(pieces["p32_pldwn_shadow_RU"], x + w - p, y);
  g.drawImageAt(pieces["p32_pldwn_shadow_LD"], x, y + h - p);
  g.drawImageAt(pieces["p32_pldwn_shadow_RD"], x + w - p, y + h - p);
  // The edges are stretched from a p by p source to span the side between the corners, which are
  // drawn at their natural size.
  g.drawImage(pieces["p32_pldwn_shadow_CU"], x + p, y, w - 2 * p, p, 0, 0, p, p);
  g.drawImage(pieces["p32_pldwn_shadow_CD"], x + p, y + h - p, w - 2 * p, p, 0, 0, p, p);
  g.drawImage(pieces["p32_pldwn_shadow_LC"], x, y + p, p, h - 2 * p, 0, 0, p, p);
  g.drawImage(pieces["p32_pldwn_shadow_RC"], x + w - p, y + p, p, h - 2 * p, 0, 0, p, p);
}

// A list window of eight entries, entry 2 highlighted and entry 0 current.
void drawList(juce::Graphics &g, const Pieces &pieces, juce::Point<int> origin) {
  // Eight 18-pixel rows plus 31 pixels of frame and margin: h is 175.
  const int n = 8, w = 214, h = 18 * n + 31;
  const juce::Rectangle<int> window(origin.x, origin.y, w, h);
  drawFramePieces(g, pieces, window);
  // The body starts 15 in from each side and 20 up from the bottom; its top lies at 20 + 154 = 174
  // of 175.
  const auto body = fromBottomLeft(15, 20, w - 30, h - 21, h).translated(origin.x, origin.y);
  g.setColour(gray(232));
  g.fillRect(body);
  g.setColour(gray(96));
  g.drawRect(body);
  const int highlighted = 2, current = 0;
  const char *entries[] = {"CH1 Control Tone",
                           "MIX(REC OUT)",
                           "MIX(REC OUT with MIC)",
                           "Post CH1 Fader",
                           "CROSSFADER A",
                           "CROSSFADER B",
                           "MIC",
                           "AUX"};
  g.setFont(systemFont(12.0f));
  for (int i = 0; i < n; ++i) {
    // Entries are counted from the top but placed from the bottom: entry 0's band has bottom 18 ×
    // 7 + 26 = 152, the last entry's 26.
    const int bottom = 18 * (n - 1 - i) + 26;
    const auto band = fromBottomLeft(15, bottom, w - 30, 18, h).translated(origin.x, origin.y);
    if (i == highlighted) {
      g.setColour(juce::Colours::black);
      g.fillRect(band);
    }
    if (i == current) {
      // The check mark appears only on the current entry, in its focus form when that entry is
      // also the highlighted one.
      g.drawImageAt(pieces[i == highlighted ? "p32_pldwn_check_focus" : "p32_pldwn_check_normal"],
                    band.getX(), band.getY());
    }
    // Text on the black highlighted band is white at 90% opacity; all other entries are black.
    g.setColour(i == highlighted ? juce::Colours::white.withAlpha(0.9f) : juce::Colours::black);
    g.drawText(
        entries[i],
        fromBottomLeft(36, 18 * (n - 1 - i) + 28, w - 50, 16, h).translated(origin.x, origin.y),
        juce::Justification::centredLeft, false);
  }
}

void drawCaution(juce::Graphics &g, const Pieces &pieces, juce::Point<int> origin) {
  const int w = 418, h = 137;
  drawFramePieces(g, pieces, {origin.x, origin.y, w, h});
  const auto panel = fromBottomLeft(15, 20, 388, 110, h).translated(origin.x, origin.y);
  g.setColour(gray(232).withAlpha(0.95f));
  g.fillRect(panel);
  g.setColour(gray(96));
  g.drawRect(panel);
  const auto &sketch = pieces["p32_swichsketch2"];
  // The sketch's bottom edge sits 54 pixels above the window's bottom, whatever the sketch's
  // height.
  g.drawImageAt(sketch, origin.x + 28, origin.y + h - 54 - sketch.getHeight());
  g.setColour(gray(128));
  g.setFont(systemFont(12.0f));
  // The message wraps into at most four lines within a 262 by 67 box.
  g.drawFittedText("Set the input selector of channel 1 to USB A to hear the control tone.",
                   fromBottomLeft(122, 40, 262, 67, h).translated(origin.x, origin.y),
                   juce::Justification::topLeft, 4);
}

void drawBankButton(juce::Graphics &g, const Pieces &pieces, const std::string &state,
                    const juce::String &title, juce::Rectangle<int> area) {
  const int end = measure::kButtonEnd, h = area.getHeight();
  const auto &left = pieces["p32_button_" + state + "_L"];
  // Both ends keep their kButtonEnd width and are scaled vertically to the area's height; all
  // three parts take their source height from the left piece.
  g.drawImage(left, area.getX(), area.getY(), end, h, 0, 0, end, left.getHeight());
  // The centre fills the width between the two ends, stretched from one source column.
  g.drawImage(pieces["p32_button_" + state + "_C"], area.getX() + end, area.getY(),
              area.getWidth() - 2 * end, h, 0, 0, 1, left.getHeight());
  g.drawImage(pieces["p32_button_" + state + "_R"], area.getRight() - end, area.getY(), end, h, 0,
              0, end, left.getHeight());
  g.setColour(juce::Colours::white);
  g.setFont(systemFont(13.0f));
  g.drawText(title, area, juce::Justification::centred, false);
}

void drawConnection(juce::Graphics &g, const Pieces &pieces, juce::Point<int> origin,
                    bool connected) {
  const auto &picture = pieces[connected ? "p32_connect_out" : "p32_connect_in"];
  const int h = 110;  // the connection view's height; the picture lies at its top
  g.drawImageAt(picture, origin.x, origin.y);
  if (!connected) {
    // The caution icon appears only in the disconnected state, 18 in and 48 up from the view's
    // bottom.
    const auto icon = fromBottomLeft(18, 48, 24, 24, h).translated(origin.x, origin.y);
    g.drawImageAt(pieces["p32_caution_connect"], icon.getX(), icon.getY());
  }
  g.setColour(connected ? juce::Colour::fromRGB(40, 112, 255) : juce::Colours::red);
  g.setFont(systemFont(12.0f));
  g.drawText(connected ? "Connected" : "Not connected",
             fromBottomLeft(44, 50, 180, 20, h).translated(origin.x, origin.y),
             juce::Justification::centredLeft, false);
}

void drawSwitches(juce::Graphics &g, const Pieces &pieces, juce::Point<int> origin) {
  // Names are looked up exactly as written, capital "P32_" included, because std::map keys compare
  // case-sensitively.
  const char *names[] = {"P32_radiobtn_on", "P32_radiobtn_off", "P32_radiobtn_dis",
                         "P32_radiobtn2_on", "P32_radiobtn2_off"};
  const char *labels[] = {"Use a custom loop length", "Enable the additional pad mode",
                          "SMOOTHING (disabled)", "Elapsed", "Remaining"};
  g.setFont(systemFont(12.0f));
  for (int i = 0; i < 5; ++i) {
    // Rows are 24 pixels apart, each label 21 pixels right of its switch image.
    const int y = origin.y + 24 * i;
    g.drawImageAt(pieces[names[i]], origin.x, y);
    g.setColour(juce::Colours::black);
    g.drawText(labels[i], origin.x + 21, y, 220, 18, juce::Justification::centredLeft, false);
  }
  // A slider track with its knob, and a dotted rule.
  const int trackY = origin.y + 130;
  g.setColour(gray(150));
  // A 200 by 3 track with a 1.5 corner radius, 8.5 pixels below the slider row's top.
  g.fillRoundedRectangle(juce::Rectangle<float>(origin.x + 2.0f, trackY + 8.5f, 200.0f, 3.0f),
                         1.5f);
  g.drawImageAt(pieces["p32_slider_knob"], origin.x + 120, trackY);
  // Dots are placed every 4 pixels from x 4 to 196, 49 copies, 34 pixels below the slider row.
  for (int x = 4; x < 200; x += 4) g.drawImageAt(pieces["P32_dotline"], origin.x + x, trackY + 34);
}

}  // namespace

juce::Image contactSheet(const Catalogue &catalogue) {
  // Rows round up: 37 pictures in six columns take seven rows.
  const int rows = static_cast<int>((catalogue.size() + kColumns - 1) / kColumns);
  // The sheet has no alpha channel; every pixel is painted by the gray fill below.
  juce::Image sheet(juce::Image::RGB, kColumns * kCellWidth, rows * kCellHeight, true);
  juce::Graphics g(sheet);
  g.fillAll(gray(60));
  for (size_t i = 0; i < catalogue.size(); ++i) {
    // Pictures fill the grid row by row, in catalogue order.
    const int column = static_cast<int>(i) % kColumns, row = static_cast<int>(i) / kColumns;
    drawCell(g, catalogue[i], {column * kCellWidth, row * kCellHeight, kCellWidth, kCellHeight});
  }
  return sheet;
}

juce::Image composedViews() {
  // The catalogue is rendered once here, and every piece drawn below comes from this map.
  const Pieces pieces(allPictures());
  juce::Image image(juce::Image::RGB, 1100, 820, true);
  juce::Graphics g(image);
  g.fillAll(palette::kPage);
  // Five tab strips in the black band above the page.
  for (int selected = 0; selected < 5; ++selected) {
    // Each strip gets a 600 by 40 band every 50 pixels, with the strip 14 pixels down into it,
    // once for each selected tab.
    const int y = selected * 50;
    g.setColour(palette::kBand);
    g.fillRect(0, y, 600, 40);
    drawTabStrip(g, pieces, selected, {0, y + 14});
  }
  drawList(g, pieces, {620, 10});
  drawCaution(g, pieces, {620, 220});
  // The normal, over and on states of the button pieces, side by side.
  drawBankButton(g, pieces, "normal", "BANK A", {20, 270, 110, 28});
  drawBankButton(g, pieces, "over", "BANK B", {140, 270, 110, 28});
  drawBankButton(g, pieces, "on", "SAVE", {260, 270, 110, 28});
  drawBankButton(g, pieces, "normal", juce::String(juce::CharPointer_UTF8("DJ Logo\xe2\x80\xa6")),
                 {380, 270, 120, 28});
  drawConnection(g, pieces, {20, 320}, false);
  drawConnection(g, pieces, {280, 320}, true);
  // The mixer with a frame over it, the arrows above its channels, the
  // routes beside it.
  const juce::Point<int> mixer(20, 460);
  g.drawImageAt(pieces["p32_mixer"], mixer.x, mixer.y);
  // The frame is drawn at the mixer's origin, over the mixer picture.
  g.drawImageAt(pieces["p32_frame_Control_Tone"], mixer.x, mixer.y);
  const char *arrows[] = {"p32_route_MIXER_In_blue", "p32_route_MIXER_In_gray",
                          "p32_route_MIXER_In_light_gray", "p32_route_MIXER_out_blue",
                          "p32_route_MIXER_out_gray"};
  // The arrows are 56 pixels apart from x 78, 32 pixels above the mixer's top.
  for (int i = 0; i < 5; ++i) g.drawImageAt(pieces[arrows[i]], mixer.x + 78 + 56 * i, mixer.y - 32);
  g.drawImageAt(pieces["p32_mixer"], 420, 460);
  g.drawImageAt(pieces["p32_frame_Input"], 420, 460);
  g.drawImageAt(pieces["p32_swichsketch"], 800, 430);
  // 620 - 20 is 600, the same row as the route pieces beside it.
  g.drawImageAt(pieces["p32_route_PC_in_gray_cert"], 20, 620 - 20);
  g.drawImageAt(pieces["p32_centerline"], 226, 600);
  g.drawImageAt(pieces["p32_route_AI_in_blue_cert"], 250, 600);
  g.drawImageAt(pieces["p32_route_PC_out_gray_not_cert"], 320, 600);
  g.drawImageAt(pieces["p32_route_AI_out_blue_not_cert"], 530, 600);
  drawSwitches(g, pieces, {620, 620});
  g.drawImageAt(pieces["p32_tool-icon"], 900, 620);
  // The catalogue's tool icon piece is drawn next to the application icon rendered at 128 pixels.
  g.drawImageAt(renderApplicationIcon(128), 960, 620);
  return image;
}

}  // namespace luma::setup::artwork
