#include "Setup/views/text_wrap.h"

#include <vector>

namespace luma::setup {
namespace {

// Characters of Japanese text: each one may end a line.
bool isWide(juce::juce_wchar c) {
  return c >= 0x2E80;
}

// Punctuation that closes what comes before it: it never starts a line.
bool closesPreviousWord(juce::juce_wchar c) {
  return juce::String(juce::CharPointer_UTF8("、。，．・ー）」』】！？：；")).containsChar(c) ||
         juce::String(",.;:!?)").containsChar(c);
}

enum class Kind { kWord, kSpace, kNewLine };

struct Token {
  juce::String text;
  Kind kind;
};

// Words (Latin runs, or one Japanese character with the closing
// punctuation after it), spaces and line ends.
std::vector<Token> tokensOf(const juce::String &text) {
  std::vector<Token> tokens;
  for (const juce::juce_wchar c : text) {
    const Kind kind = c == '\n'                                   ? Kind::kNewLine
                      : juce::CharacterFunctions::isWhitespace(c) ? Kind::kSpace
                                                                  : Kind::kWord;
    const juce::String character = juce::String::charToString(c);
    const bool joinsLast = !tokens.empty() && tokens.back().kind == kind &&
                           kind != Kind::kNewLine &&
                           (kind == Kind::kSpace || closesPreviousWord(c) ||
                            (!isWide(c) && !isWide(tokens.back().text.getLastCharacter())));
    if (joinsLast)
      tokens.back().text += character;
    else
      tokens.push_back({character, kind});
  }
  return tokens;
}

}  // namespace

juce::String wrapText(const juce::String &text, const juce::Font &font, float width) {
  juce::StringArray lines;
  juce::String line, pendingSpace;
  for (const Token &token : tokensOf(text)) {
    if (token.kind == Kind::kNewLine) {
      lines.add(line);
      line.clear();
      pendingSpace.clear();
      continue;
    }
    if (token.kind == Kind::kSpace) {
      if (line.isNotEmpty()) pendingSpace = token.text;
      continue;
    }
    const juce::String longer = line + pendingSpace + token.text;
    pendingSpace.clear();
    if (line.isNotEmpty() && font.getStringWidthFloat(longer) > width) {
      lines.add(line);
      line = token.text;
    } else {
      line = longer;
    }
  }
  lines.add(line);
  return lines.joinIntoString("\n");
}

}  // namespace luma::setup
