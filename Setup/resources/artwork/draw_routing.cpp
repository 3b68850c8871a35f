// The routing pages' pictures: the route lines between the computer's
// channels and the controller's (one row per table row, 32 pixels apart),
// the arrows into and out of the mixer, the centre line and the connection
// picture. Their state shows in the line: solid for a working route,
// dashed when the controller does not answer, dotted when none is there.
#include "Setup/resources/artwork/palette.h"
#include "Setup/resources/artwork/picture_catalogue.h"

namespace luma::setup::artwork {

namespace {

constexpr int kRow = measure::kRouteRow;
constexpr int kRows = 7;
constexpr int kRouteHeight = kRow * kRows;
constexpr int kInputRows = 7;   // decks 1 to 7 towards the mixer
constexpr int kOutputRows = 5;  // USB 1 to 5 back to the computer
constexpr int kConnectionHeight = 36;

enum class Line { kSolid, kDashed, kDotted };
enum class Direction { kRight, kLeft };

struct RouteStyle {
  juce::Colour colour;
  Line line;
  float thickness;
};

void drawArrowHead(juce::Graphics &g, float tipX, float y, Direction direction, float size) {
  const float back = direction == Direction::kRight ? tipX - size : tipX + size;
  juce::Path head;
  head.addTriangle(tipX, y, back, y - size * 0.6f, back, y + size * 0.6f);
  g.fillPath(head);
}

void drawRouteRow(juce::Graphics &g, float left, float right, float y, const RouteStyle &style,
                  Direction direction) {
  g.setColour(style.colour);
  juce::Path line;
  line.startNewSubPath(left + 3.0f, y);
  line.lineTo(right - 6.0f, y);
  if (style.line == Line::kSolid) {
    g.strokePath(line, juce::PathStrokeType(style.thickness));
  } else {
    const float pattern[] = {style.line == Line::kDashed ? 6.0f : 1.5f,
                             style.line == Line::kDashed ? 4.0f : 3.5f};
    juce::Path dashed;
    juce::PathStrokeType(style.thickness).createDashedStroke(dashed, line, pattern, 2);
    g.fillPath(dashed);
  }
  // Start point and arrow head, in the direction the sound travels.
  const float startX = direction == Direction::kRight ? left + 3.0f : right - 3.0f;
  const float tipX = direction == Direction::kRight ? right - 1.0f : left + 1.0f;
  g.fillEllipse(startX - 2.5f, y - 2.5f, 5.0f, 5.0f);
  if (style.line != Line::kDotted) drawArrowHead(g, tipX, y, direction, 7.0f);
}

void addRoute(Catalogue &catalogue, const std::string &name, int width, int rows,
              Direction direction, RouteStyle style) {
  catalogue.push_back(
      {name, width, kRouteHeight, [rows, direction, style](juce::Graphics &g, float w, float) {
         for (int row = 0; row < rows; ++row) {
           const float y = kRow * row + kRow * 0.5f;
           drawRouteRow(g, 0.0f, w, y, style, direction);
         }
       }});
}

const RouteStyle kWorking{palette::kRouteDark, Line::kSolid, 2.0f};
const RouteStyle kIdle{palette::kRouteGray, Line::kSolid, 1.5f};
const RouteStyle kUnanswered{palette::kRouteGray, Line::kDashed, 1.5f};
const RouteStyle kAbsent{palette::kRouteLight, Line::kDotted, 1.5f};
const RouteStyle kActive{palette::kAccent, Line::kSolid, 2.5f};
const RouteStyle kActiveUnanswered{palette::kAccent.withAlpha(0.55f), Line::kDashed, 2.0f};

// The computer's side: decks to USB channels (in) or USB channels back to
// the computer (out).
void addComputerRoutes(Catalogue &catalogue) {
  constexpr int kWidth = 200;
  addRoute(catalogue, "p32_route_PC_in_gray", kWidth, kInputRows, Direction::kRight, kIdle);
  addRoute(catalogue, "p32_route_PC_in_gray_cert", kWidth, kInputRows, Direction::kRight, kWorking);
  addRoute(catalogue, "p32_route_PC_in_gray_not_cert", kWidth, kInputRows, Direction::kRight,
           kUnanswered);
  addRoute(catalogue, "p32_route_PC_in_gray_disconnect", kWidth, kInputRows, Direction::kRight,
           kAbsent);
  addRoute(catalogue, "p32_route_PC_out_gray_cert", kWidth, kOutputRows, Direction::kLeft,
           kWorking);
  addRoute(catalogue, "p32_route_PC_out_gray_not_cert", kWidth, kOutputRows, Direction::kLeft,
           kUnanswered);
}

// The controller's side: USB channels to mixer channels and back.
void addControllerRoutes(Catalogue &catalogue) {
  constexpr int kWidth = 44;
  addRoute(catalogue, "p32_route_AI_in_gray", kWidth, kInputRows, Direction::kRight, kIdle);
  addRoute(catalogue, "p32_route_AI_in_blue_cert", kWidth, kInputRows, Direction::kRight, kActive);
  addRoute(catalogue, "p32_route_AI_in_blue_not_cert", kWidth, kInputRows, Direction::kRight,
           kActiveUnanswered);
  addRoute(catalogue, "p32_route_AI_out_gray", kWidth, kOutputRows, Direction::kLeft, kIdle);
  addRoute(catalogue, "p32_route_AI_out_gray_not_cert", kWidth, kOutputRows, Direction::kLeft,
           kUnanswered);
  addRoute(catalogue, "p32_route_AI_out_blue_cert", kWidth, kOutputRows, Direction::kLeft, kActive);
  addRoute(catalogue, "p32_route_AI_out_blue_not_cert", kWidth, kOutputRows, Direction::kLeft,
           kActiveUnanswered);
}

// A mixer channel's arrow: down into the mixer (in) or up out of it (out).
void drawMixerArrow(juce::Graphics &g, float w, float h, bool intoMixer, juce::Colour colour) {
  const float cx = w * 0.5f;
  const float head = w * 0.5f;
  const float tip = intoMixer ? h - 1.0f : 1.0f;
  const float shaftEnd = intoMixer ? h - head - 1.0f : head + 1.0f;
  const float shaftStart = intoMixer ? 1.0f : h - 1.0f;
  g.setColour(colour);
  g.fillRect(juce::Rectangle<float>(cx - 2.0f, std::min(shaftStart, shaftEnd), 4.0f,
                                    std::abs(shaftEnd - shaftStart) + 0.5f));
  juce::Path arrow;
  arrow.addTriangle(cx, tip, cx - head + 1.0f, shaftEnd, cx + head - 1.0f, shaftEnd);
  g.fillPath(arrow);
}

void addMixerArrows(Catalogue &catalogue) {
  struct Arrow {
    const char *name;
    bool intoMixer;
    juce::Colour colour;
  };
  const Arrow arrows[] = {
      {"p32_route_MIXER_In_gray", true, palette::kRouteGray},
      {"p32_route_MIXER_In_blue", true, palette::kAccent},
      {"p32_route_MIXER_In_light_gray", true, palette::kRouteLight},
      {"p32_route_MIXER_out_gray", false, palette::kRouteGray},
      {"p32_route_MIXER_out_blue", false, palette::kAccent},
      {"p32_route_MIXER_out_light_gray", false, palette::kRouteLight},
  };
  for (const Arrow &arrow : arrows) {
    catalogue.push_back({arrow.name, 18, 28, [arrow](juce::Graphics &g, float w, float h) {
                           drawMixerArrow(g, w, h, arrow.intoMixer, arrow.colour);
                         }});
  }
}

// The line between the computer's side and the controller's: a rule with
// chevrons pointing the way the sound goes.
void drawCentreLine(juce::Graphics &g, float w, float h, Direction direction) {
  const float cx = w * 0.5f;
  g.setColour(palette::kRouteGray.withAlpha(0.6f));
  g.fillRect(juce::Rectangle<float>(cx - 0.5f, 0.0f, 1.0f, h));
  g.setColour(palette::kRouteGray);
  for (float y = kRow * 0.5f; y < h; y += kRow) {
    juce::Path chevron;
    const float d = direction == Direction::kRight ? 3.0f : -3.0f;
    chevron.startNewSubPath(cx - d, y - 4.0f);
    chevron.lineTo(cx + d, y);
    chevron.lineTo(cx - d, y + 4.0f);
    g.strokePath(chevron, juce::PathStrokeType(1.5f, juce::PathStrokeType::curved,
                                               juce::PathStrokeType::rounded));
  }
}

void drawLaptop(juce::Graphics &g, juce::Rectangle<float> area) {
  const auto screen =
      area.removeFromTop(area.getHeight() * 0.72f).reduced(area.getWidth() * 0.1f, 0);
  g.setColour(palette::kPanel);
  g.fillRoundedRectangle(screen, 2.5f);
  g.setColour(palette::kAccent.withAlpha(0.35f));
  g.fillRect(screen.reduced(3.0f));
  g.setColour(palette::kPanel);
  g.fillRoundedRectangle(area.withTrimmedTop(1.0f), 2.0f);
}

void drawController(juce::Graphics &g, juce::Rectangle<float> area) {
  g.setColour(palette::kPanel);
  g.fillRoundedRectangle(area, 4.0f);
  const float platter = area.getHeight() * 0.7f;
  for (const float x : {area.getX() + 4.0f, area.getRight() - 4.0f - platter}) {
    const juce::Rectangle<float> disc(x, area.getCentreY() - platter * 0.5f, platter, platter);
    g.setColour(palette::kDetail);
    g.drawEllipse(disc, 1.2f);
    g.setColour(palette::kAccent);
    g.fillEllipse(disc.withSizeKeepingCentre(3.0f, 3.0f));
  }
  g.setColour(palette::kDetail);
  g.fillRect(juce::Rectangle<float>(area.getCentreX() - 0.75f, area.getY() + 4.0f, 1.5f,
                                    area.getHeight() - 8.0f));
}

// The link: computer, cable, controller, in a band as high as the picture.
// The connection view writes its state and blinks its warning under it; the
// link itself stays neutral, as it shows whether or not a controller is
// there.
void drawConnection(juce::Graphics &g, float w, Direction direction) {
  drawLaptop(g, {14.0f, 3.0f, 46.0f, 30.0f});
  drawController(g, {w - 78.0f, 5.0f, 70.0f, 26.0f});
  const float y = 18.0f;
  const float from = 66.0f, to = w - 84.0f;
  g.setColour(palette::kRouteGray);
  g.drawLine(from, y, to, y, 2.0f);
  g.setColour(palette::kRouteDark);
  for (float x = from + 14.0f; x < to - 8.0f; x += 18.0f) {
    juce::Path chevron;
    const float d = direction == Direction::kRight ? 3.5f : -3.5f;
    chevron.startNewSubPath(x - d, y - 5.0f);
    chevron.lineTo(x + d, y);
    chevron.lineTo(x - d, y + 5.0f);
    g.strokePath(chevron, juce::PathStrokeType(2.0f, juce::PathStrokeType::curved,
                                               juce::PathStrokeType::rounded));
  }
}

}  // namespace

void addRoutingPictures(Catalogue &catalogue) {
  addComputerRoutes(catalogue);
  addControllerRoutes(catalogue);
  addMixerArrows(catalogue);
  catalogue.push_back({"p32_centerline", 16, kRouteHeight, [](juce::Graphics &g, float w, float h) {
                         drawCentreLine(g, w, h, Direction::kRight);
                       }});
  catalogue.push_back(
      {"p32_centerline_out", 16, kRow * kOutputRows,
       [](juce::Graphics &g, float w, float h) { drawCentreLine(g, w, h, Direction::kLeft); }});
  catalogue.push_back(
      {"p32_connect_in", 240, kConnectionHeight,
       [](juce::Graphics &g, float w, float) { drawConnection(g, w, Direction::kRight); }});
  catalogue.push_back(
      {"p32_connect_out", 240, kConnectionHeight,
       [](juce::Graphics &g, float w, float) { drawConnection(g, w, Direction::kLeft); }});
}

}  // namespace luma::setup::artwork
