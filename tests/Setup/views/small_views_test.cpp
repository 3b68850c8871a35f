// The bank buttons' modes, the slider knob's place, the dotted line's pieces
// and the effect areas' hover calls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Setup/views/bank_button.h"
#include "Setup/views/caution_view.h"
#include "Setup/views/dot_line.h"
#include "Setup/views/effect_rect_view.h"
#include "Setup/views/slider_view.h"
#include "tests/Setup/views/view_fakes.h"

namespace luma::setup {
namespace {

using Calls = std::vector<std::string>;

// Fixture shared by the view tests below: the owner appends each call it receives to calls as
// text, and the picture and text sources start empty, so each test adds only what its view looks
// up.
class ViewTest : public testing::Test {
 protected:
  // The owner's calls in order, such as pressBankBtn(1); tests clear it before the steps they
  // check.
  Calls calls;
  test::RecordingOwner owner{calls};
  test::FakePictures pictures;
  test::FakeTexts texts;
};

// Bank buttons.

enum class Event { kEnter, kExit, kDown, kUp };

// One bank-button scenario: the pointer events are played in order on a fresh button, then its
// final mode and whether the owner was told pressBankBtn are checked.
struct ButtonCase {
  std::vector<Event> events;
  BankButton::Mode mode;
  bool pressesBank;
};

using BankButtonTest = ViewTest;

TEST_F(BankButtonTest, ReportsAPressOnlyOnReleaseAfterAPressInside) {
  using M = BankButton::Mode;
  // The last two rows hold the rule. Leaving while pressed drops the press, so the release reports
  // nothing. A press made before the pointer entered is not reported on release either, even
  // though the mode returns to over.
  const ButtonCase cases[] = {
      {{Event::kEnter}, M::kOver, false},
      {{Event::kEnter, Event::kExit}, M::kNormal, false},
      {{Event::kEnter, Event::kDown}, M::kPressed, false},
      {{Event::kEnter, Event::kDown, Event::kUp}, M::kOver, true},
      {{Event::kEnter, Event::kUp}, M::kOver, false},
      {{Event::kEnter, Event::kDown, Event::kExit, Event::kUp}, M::kNormal, false},
      {{Event::kDown, Event::kExit, Event::kEnter, Event::kUp}, M::kOver, false},
  };
  for (const auto &c : cases) {
    // A new button per case, with index 1, so a reported press shows as pressBankBtn(1). The log
    // is cleared so only this case's calls count.
    BankButton button(owner, pictures, texts, 1);
    calls.clear();
    for (const auto event : c.events) {
      switch (event) {
        case Event::kEnter:
          button.pointerEntered();
          break;
        case Event::kExit:
          button.pointerLeft();
          break;
        case Event::kDown:
          button.pressed();
          break;
        case Event::kUp:
          button.released();
          break;
      }
    }
    // The mode is checked after the last event only, not after each step.
    EXPECT_EQ(button.mode(), c.mode);
    EXPECT_EQ(calls, c.pressesBank ? Calls{"pressBankBtn(1)"} : Calls{});
  }
}

// Index 0 looks its key up in the common table and index 2 in the localizable table. Each key is
// also stored in the other table with different text, so reading from the wrong table fails the
// check.
TEST_F(BankButtonTest, TitlesComeFromTheirTables) {
  texts.add(TextTable::kCommon, "BkA", "BANK A");
  texts.add(TextTable::kLocalizable, "BkA", "wrong table");
  texts.add(TextTable::kLocalizable, "SAVEBTN", "SAVE");
  texts.add(TextTable::kCommon, "SAVEBTN", "wrong table");
  EXPECT_EQ(BankButton(owner, pictures, texts, 0).title(), "BANK A");
  // With no text stored for the key, the key itself becomes the title.
  EXPECT_EQ(BankButton(owner, pictures, texts, 1).title(), "BkB") << "a key without text";
  EXPECT_EQ(BankButton(owner, pictures, texts, 2).title(), "SAVE");
  // A title passed to the constructor is used as given, with no lookup.
  EXPECT_EQ(BankButton(owner, pictures, texts, 7, "Own").title(), "Own");
}

TEST_F(BankButtonTest, DrawsThePiecesOfItsMode) {
  // Each mode has left, centre and right pieces. The pressed mode's pieces are red and the others
  // blue, so one pixel tells which set was drawn.
  for (const char *look : {"normal", "over", "on"}) {
    const auto colour = juce::String(look) == "on" ? juce::Colours::red : juce::Colours::blue;
    for (const char *piece : {"L", "C", "R"})
      pictures.add(juce::String("p32_button_") + look + "_" + piece, 5, 5, colour);
  }
  BankButton button(owner, pictures, texts, 7);
  button.setSize(100, 20);
  // Before any event the button draws its normal pieces.
  EXPECT_EQ(test::render(button).getPixelAt(2, 2), juce::Colours::blue);
  button.pressed();
  const auto pressed = test::render(button);
  // x 2, 50 and 97 fall on the left piece, the centre piece stretched between, and the right piece
  // of the 100-wide button.
  for (int x : {2, 50, 97}) EXPECT_EQ(pressed.getPixelAt(x, 2), juce::Colours::red) << x;
}

TEST_F(BankButtonTest, ReleaseAfterDraggingOutsideDoesNothing) {
  BankButton button(owner, pictures, texts, 2);
  button.setSize(100, 20);
  button.mouseEnter(test::pointerAt(button, {50, 10}));
  button.mouseDown(test::pointerAt(button, {50, 10}, true));
  // Dragging to x 150, outside the 100-wide button, turns the mode back to normal, and the release
  // out there reports nothing.
  button.mouseDrag(test::pointerAt(button, {150, 10}, true));
  EXPECT_EQ(button.mode(), BankButton::Mode::kNormal);
  button.mouseUp(test::pointerAt(button, {150, 10}));
  EXPECT_TRUE(calls.empty());

  // A fresh press and a release inside, even at a different point, is reported once.
  button.mouseDown(test::pointerAt(button, {50, 10}, true));
  button.mouseUp(test::pointerAt(button, {60, 12}));
  EXPECT_EQ(calls, Calls{"pressBankBtn(2)"});
}

// Slider knob.

struct KnobCase {
  // The control's bounds, the knob size, the value with its range, and the knob's expected
  // top-left corner.
  juce::Rectangle<int> control;
  int knobWidth, knobHeight;
  double value, minimum, maximum;
  juce::Point<int> knob;
};

// The expected corners follow x = left + (width − knob width) × (value − minimum) / (maximum −
// minimum) and y = top + (height − knob height) / 2, with halves rounded away from zero. Row
// three: 89 × 5/10 = 44.5 → 45 and 9/2 = 4.5 → 5. Row four: 89 × 3/8 = 33.375 → 33 and 3 + 4.5 =
// 7.5 → 8. Row five: 9/2 = 4.5 → 5 and −5/2 = −2.5 → −3. With minimum equal to maximum the knob
// stays at the left.
TEST(SliderKnob, PlacedByValueAndRoundedWithHalvesAwayFromZero) {
  const KnobCase cases[] = {
      {{0, 0, 100, 21}, 11, 11, 0, 0, 10, {0, 5}},  {{0, 0, 100, 21}, 11, 11, 10, 0, 10, {89, 5}},
      {{0, 0, 100, 21}, 11, 12, 5, 0, 10, {45, 5}},  // 44.5 and 4.5 round up
      {{0, 3, 100, 21}, 11, 12, 0, -3, 5, {33, 8}},  // 33.375; 7.5
      {{0, 0, 20, 10}, 11, 15, 1, 0, 2, {5, -3}},    // 4.5; -2.5 rounds down
      {{0, 0, 100, 21}, 11, 11, 3, 3, 3, {0, 5}},    // an empty range
  };
  for (const auto &c : cases) {
    const auto knob =
        knobRectangle(c.control, c.knobWidth, c.knobHeight, c.value, c.minimum, c.maximum);
    // The message gives the value and range, since every case shares these assertions.
    EXPECT_EQ(knob.getPosition(), c.knob) << c.value << " in " << c.minimum << ".." << c.maximum;
    // The knob keeps the given size in every case; only its position moves.
    EXPECT_EQ(knob.getWidth(), c.knobWidth);
    EXPECT_EQ(knob.getHeight(), c.knobHeight);
  }
}

using SliderViewTest = ViewTest;

TEST_F(SliderViewTest, DrawsTheKnobPictureAtTheValue) {
  pictures.add("p32_slider_knob", 10, 10, juce::Colours::red);
  SliderView slider(owner, pictures, texts);
  slider.setSize(110, 20);
  slider.setRange(0, 10);
  slider.setValue(10);
  const auto image = test::render(slider);
  // Value 10 of 0..10 on a 110-wide slider puts the 10-wide knob at x 100, so x 105 lies inside it
  // and x 5 does not.
  EXPECT_EQ(image.getPixelAt(105, 10), juce::Colours::red);
  EXPECT_NE(image.getPixelAt(5, 10), juce::Colours::red);
}

// Dotted line.

using DotLineTest = ViewTest;

TEST_F(DotLineTest, RepeatsItsPieceEveryFourPixelsFromXFour) {
  // A 4 × 1 piece whose first pixel alone is red, so each drawn piece leaves one red dot at its
  // left edge.
  juce::Image dot(juce::Image::ARGB, 4, 1, true);
  dot.setPixelAt(0, 0, juce::Colours::red);
  pictures.add("P32_dotline", dot);
  // The expected counts equal the width divided by four, rounded down: 3 → 0, 22 → 5, 40 → 10.
  EXPECT_EQ(DotLine::pieceCount(3), 0);
  EXPECT_EQ(DotLine::pieceCount(22), 5);
  EXPECT_EQ(DotLine::pieceCount(40), 10);

  DotLine line(owner, pictures, texts);
  line.setSize(22, 1);
  const auto image = test::render(line);
  std::vector<int> dots;
  for (int x = 0; x < 22; ++x)
    if (image.getPixelAt(x, 0).getRed() > 128) dots.push_back(x);
  // Five pieces from x 4 at a step of 4; nothing is drawn at x 0.
  EXPECT_EQ(dots, (std::vector<int>{4, 8, 12, 16, 20}));
}

// Effect areas.

using EffectRectViewTest = ViewTest;

// Points inside and outside the 50 × 50 area: each crossing in reports setEffectArea once and each
// crossing out hideEffectArea once, however many points fall on the same side.
TEST_F(EffectRectViewTest, TellsTheOwnerOnceOnEntryAndOnceOnLeaving) {
  EffectRectView area(owner, pictures, texts, 4);
  area.setBounds(0, 0, 50, 50);
  area.setVisible(true);
  area.pointerAt({10, 10});
  area.pointerAt({20, 20});
  area.pointerAt({60, 20});
  area.pointerAt({70, 20});
  area.pointerAt({10, 10});
  area.pointerGone();
  // The second pointerGone finds the pointer already out and adds no call.
  area.pointerGone();
  EXPECT_EQ(calls, (Calls{"setEffectArea(4)", "hideEffectArea(4)", "setEffectArea(4)",
                          "hideEffectArea(4)"}));
}

// The caution panel.

TEST_F(ViewTest, CautionSitsAtItsPlaceInTheWindow) {
  CautionView caution(owner, pictures, texts, 0, 1, 101, 700);
  // The expected y is 700 − 251 − 137 = 312, so the 137-high panel ends 251 above 700.
  EXPECT_EQ(caution.getBounds(), juce::Rectangle<int>(88, 700 - 251 - 137, 418, 137));
}

}  // namespace
}  // namespace luma::setup
