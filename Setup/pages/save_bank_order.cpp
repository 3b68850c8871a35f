/*
 * Orders the save question's bank buttons by the system version and maps a pressed button back to
 * its bank. saveButtonTitles and bankOfSaveAnswer share bankAFirst, so titles and answers always
 * agree.
 */
#include "Setup/pages/save_bank_order.h"

#include "platform/log.h"
#include "platform/system_version.h"

namespace luma::setup {

namespace {

constexpr const char *kFirstBankAFirstVersion = "10.16";
constexpr const char *kBankA = "BANK A";
constexpr const char *kBankB = "BANK B";
constexpr const char *kCancel = "CANCEL";

bool bankAFirst(const std::optional<std::string> &version) {
  return !version || platform::compareVersions(*version, kFirstBankAFirstVersion) >= 0;
}

}  // namespace

std::optional<std::string> readSystemVersion() {
  auto version = platform::systemProductVersion();
  platform::logLine("version=" + version.value_or("(null)"));
  return version;
}

std::array<std::string, 3> saveButtonTitles(const std::optional<std::string> &version) {
  if (bankAFirst(version)) return {kBankA, kBankB, kCancel};
  return {kBankB, kBankA, kCancel};
}

std::optional<uint32_t> bankOfSaveAnswer(int answer, const std::optional<std::string> &version) {
  if (answer != kFirstSaveButton && answer != kSecondSaveButton) return std::nullopt;
  const bool first = answer == kFirstSaveButton;
  // Example: below 10.16 the first button reads BANK B, so first is true, bankAFirst is false, and
  // the bank is 1.
  return first == bankAFirst(version) ? 0u : 1u;
}

}  // namespace luma::setup
