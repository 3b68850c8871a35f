#include "Framework/Class/settings_text_memo.h"

#include <mutex>

namespace luma::framework {

namespace {

// Larger texts are parsed each time rather than kept twice in memory.
constexpr size_t kLargestKeptText = 1024 * 1024;

struct LastParse {
  std::mutex mutex;
  bool kept = false;
  std::string text;
  platform::PlistDict dictionary;
};

LastParse &lastParse() {
  static LastParse last;
  return last;
}

platform::PlistDict parse(const std::string &text) {
  return platform::parsePlistDictionary(text).value_or(platform::PlistDict());
}

// Runs `use` on the dictionary of `text`, parsed or kept.
template <typename Result, typename Use>
Result withDictionaryOf(const std::string &text, const Use &use) {
  if (text.size() > kLargestKeptText) return use(parse(text));
  LastParse &last = lastParse();
  std::lock_guard lock(last.mutex);
  if (!last.kept || last.text != text) {
    last.dictionary = parse(text);
    last.text = text;
    last.kept = true;
  }
  return use(last.dictionary);
}

}  // namespace

platform::PlistDict dictionaryOfSettingsText(const std::string &text) {
  return withDictionaryOf<platform::PlistDict>(
      text, [](const platform::PlistDict &dictionary) { return dictionary; });
}

uint32_t useSettingsText(const std::string &text, const SettingsUse &use) {
  return withDictionaryOf<uint32_t>(text, use);
}

}  // namespace luma::framework
