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
  std::optional<std::string> xml;  // of `dictionary`, once a setter wrote it
};

LastParse &lastParse() {
  static LastParse last;
  return last;
}

platform::PlistDict parse(const std::string &text) {
  return platform::parsePlistDictionary(text).value_or(platform::PlistDict());
}

// The entry of `text`, parsed unless it is the one kept; call with the
// entry's lock held.
LastParse &entryOf(const std::string &text) {
  LastParse &last = lastParse();
  if (!last.kept || last.text != text) {
    last.dictionary = parse(text);
    last.xml.reset();
    last.text = text;
    last.kept = true;
  }
  return last;
}

// Runs `use` on the dictionary of `text`, parsed or kept.
template <typename Result, typename Use>
Result withDictionaryOf(const std::string &text, const Use &use) {
  if (text.size() > kLargestKeptText) return use(parse(text));
  std::lock_guard lock(lastParse().mutex);
  return use(entryOf(text).dictionary);
}

}  // namespace

platform::PlistDict dictionaryOfSettingsText(const std::string &text) {
  return withDictionaryOf<platform::PlistDict>(
      text, [](const platform::PlistDict &dictionary) { return dictionary; });
}

uint32_t useSettingsText(const std::string &text, const SettingsUse &use) {
  return withDictionaryOf<uint32_t>(text, use);
}

std::optional<std::string> unchangedSettingsXml(const std::string &text,
                                                const SettingsCheck &unchanged) {
  if (text.size() > kLargestKeptText) return std::nullopt;
  std::lock_guard lock(lastParse().mutex);
  LastParse &entry = entryOf(text);
  if (!unchanged(entry.dictionary)) return std::nullopt;
  if (!entry.xml) entry.xml = platform::plistXmlText(entry.dictionary);
  return entry.xml;
}

}  // namespace luma::framework
