/*
 * Gathers the About page's version strings from the library's three version calls and formats
 * them. The package version is cut to three dot-separated components unless the full text is asked
 * for, and the firmware version is shown as hex bytes.
 */
#include "Setup/views/about_data.h"

#include <cstdio>
#include <vector>

#include "Setup/binding/wrappers.h"

namespace luma::setup {

namespace {

std::optional<std::string> textOf(VLTResult result, const char *text) {
  // A failed call or a null pointer gives no text.
  if (result != VLT_RESULT_SUCCESS || text == nullptr) return std::nullopt;
  return std::string(text);
}

std::vector<std::string> components(const std::string &text) {
  std::vector<std::string> parts;
  size_t start = 0;
  // Splits on every dot and keeps empty parts: "1..2" gives "1", "", "2", and text without a dot
  // gives one part.
  for (size_t dot = text.find('.'); dot != std::string::npos; dot = text.find('.', start)) {
    parts.push_back(text.substr(start, dot - start));
    start = dot + 1;
  }
  parts.push_back(text.substr(start));
  return parts;
}

}  // namespace

VersionTexts readVersionTexts() {
  VersionTexts texts;
  const char *text = nullptr;
  VLTResult result = VLT_GetPkgVersionText(kSetupProductId, &text);
  texts.package = textOf(result, text);
  // Reset before each call so that a call that succeeds without setting the pointer yields no text
  // rather than the previous text.
  text = nullptr;
  result = VLT_GetUtilityVersionText(kSetupProductId, &text);
  texts.utility = textOf(result, text);
  text = nullptr;
  result = VLT_GetLibraryVersionText(kSetupProductId, &text);
  texts.framework = textOf(result, text);
  return texts;
}

bool versionBlockAvailable(bool libraryLoaded, const VersionTexts &texts) {
  return libraryLoaded && texts.package.has_value() && texts.framework.has_value();
}

std::string packageVersionShown(const std::string &text, bool full) {
  if (full) return text;
  const std::vector<std::string> parts = components(text);
  if (parts.size() < 4) return text;
  return parts[0] + "." + parts[1] + "." + parts[2];
}

std::optional<std::string> firmwareText(uint32_t version) {
  if (version == 0) return std::nullopt;
  char text[16];
  // Example: 0x0123 gives "1.23"; bits above the low two bytes are ignored.
  std::snprintf(text, sizeof text, "%x.%.2x", (version >> 8) & 0xFF, version & 0xFF);
  return std::string(text);
}

}  // namespace luma::setup
