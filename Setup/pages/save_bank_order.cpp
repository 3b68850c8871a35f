#include "Setup/pages/save_bank_order.h"

#include <cstdlib>

#include "platform/log.h"
#include "platform/paths.h"
#include "platform/plist.h"

namespace luma::setup {

namespace {

constexpr const char *kSystemVersionFile = "/System/Library/CoreServices/SystemVersion.plist";
constexpr const char *kFirstBankAFirstVersion = "10.16";
constexpr const char *kBankA = "BANK A";
constexpr const char *kBankB = "BANK B";
constexpr const char *kCancel = "CANCEL";

bool bankAFirst(const std::optional<std::string> &version) {
  return !version || compareVersionTexts(*version, kFirstBankAFirstVersion) >= 0;
}

// The number at `pos` (0 when none) and `pos` moved past the next dot.
unsigned long nextComponent(const std::string &text, size_t &pos) {
  if (pos >= text.size()) return 0;
  char *end = nullptr;
  const unsigned long value = std::strtoul(text.c_str() + pos, &end, 10);
  const size_t dot = text.find('.', pos);
  pos = dot == std::string::npos ? text.size() : dot + 1;
  return value;
}

}  // namespace

std::optional<std::string> readSystemVersion() {
  const auto info = platform::readPlistDictionary(platform::underPackageRoot(kSystemVersionFile));
  auto version = info.getString("ProductVersion");
  platform::logLine("version=" + version.value_or("(null)"));
  return version;
}

int compareVersionTexts(const std::string &a, const std::string &b) {
  size_t posA = 0, posB = 0;
  while (posA < a.size() || posB < b.size()) {
    const unsigned long x = nextComponent(a, posA);
    const unsigned long y = nextComponent(b, posB);
    if (x != y) return x < y ? -1 : 1;
  }
  return 0;
}

std::array<std::string, 3> saveButtonTitles(const std::optional<std::string> &version) {
  if (bankAFirst(version)) return {kBankA, kBankB, kCancel};
  return {kBankB, kBankA, kCancel};
}

std::optional<uint32_t> bankOfSaveAnswer(int answer, const std::optional<std::string> &version) {
  if (answer != kFirstSaveButton && answer != kSecondSaveButton) return std::nullopt;
  const bool first = answer == kFirstSaveButton;
  return first == bankAFirst(version) ? 0u : 1u;
}

}  // namespace luma::setup
