// Wrapped texts: Latin texts break between words, Japanese texts between
// characters (never before closing punctuation), every line fits.
#include <gtest/gtest.h>

#include "Setup/views/text_wrap.h"
#include "common/language/japanese_font.h"

namespace luma::setup {
namespace {

// A text to wrap, the width every line must fit, and a name shown in the trace.
struct WrapCase {
  const char *name;
  const char *text;  // UTF-8
  float width;
};

juce::String utf8(const char *text) {
  return juce::String::fromUTF8(text);
}

juce::Font pageFont() {
  // A missing Japanese family fails the test here but still returns a font, so the checks below
  // still run.
  const juce::String family = common::installedJapaneseFamily();
  EXPECT_TRUE(family.isNotEmpty()) << "no Japanese font installed";
  return juce::Font(family, 12.0f, juce::Font::plain);
}

TEST(TextWrap, LinesFitAndKeepEveryCharacter) {
  const WrapCase cases[] = {
      {"Japanese after a Latin word",
       "DJ ソフトウェアで、各デッキの出力にこれらの USB 出力を選んでください。", 218},
      {"Japanese with a Latin word inside",
       "チャンネル 1 と 2 は、インプットセレクターが USB "
       "のときだけコンピューターの音声を再生します。",
       218},
      {"Latin",
       "Channels 1 and 2 play the computer's sound only while their input selector is set.", 218},
      {"narrow Japanese", "コントローラーからコンピューターの各入力へ送る信号を選んでください。",
       60},
  };
  const juce::Font font = pageFont();
  for (const WrapCase &c : cases) {
    SCOPED_TRACE(c.name);
    const juce::String text = utf8(c.text);
    const juce::StringArray lines = juce::StringArray::fromLines(wrapText(text, font, c.width));
    // Every case is long enough to need at least two lines at its width.
    EXPECT_GT(lines.size(), 1);
    // No short word left alone on the first line.
    EXPECT_GT(font.getStringWidthFloat(lines[0]), c.width / 2) << lines[0];
    for (const juce::String &line : lines) {
      EXPECT_LE(font.getStringWidthFloat(line), c.width) << line;
      // 0x3001 and 0x3002 are the ideographic comma and full stop, which must not begin a line.
      EXPECT_FALSE(line.startsWithChar(0x3001) || line.startsWithChar(0x3002)) << line;
      // Spaces at a break are dropped, never carried to either line.
      EXPECT_FALSE(line.startsWithChar(' ') || line.endsWithChar(' ')) << line;
    }
    // Lines break only where a space was or between Japanese characters.
    EXPECT_EQ(lines.joinIntoString("").removeCharacters(" "), text.removeCharacters(" "));
  }
}

TEST(TextWrap, LatinLinesBreakOnlyBetweenWords) {
  const juce::String text = "Choose what the controller sends to each USB input of the computer.";
  const juce::StringArray lines = juce::StringArray::fromLines(wrapText(text, pageFont(), 150.0f));
  // Joining the lines with single spaces rebuilds the text exactly, so each break replaced one
  // space and no word was split.
  EXPECT_EQ(lines.joinIntoString(" "), text);
}

TEST(TextWrap, KeepsLineEndsAndLongWordsWhole) {
  const juce::Font font = pageFont();
  // An existing line end is kept as it is when both lines fit.
  EXPECT_EQ(wrapText("first\nsecond", font, 200.0f), "first\nsecond");
  // A word wider than 40 stays whole on its own line rather than being split.
  EXPECT_EQ(wrapText("a Supercalifragilisticexpialidocious b", font, 40.0f),
            "a\nSupercalifragilisticexpialidocious\nb");
  // Empty input gives empty output, not a lone line end.
  EXPECT_EQ(wrapText("", font, 40.0f), "");
}

}  // namespace
}  // namespace luma::setup
