// The settings file's keys that the package owns for the user: what export
// writes and import accepts, with the values each may hold. Program state
// (window position, start flags, the usage-report queue) is not among them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace luma::cli {

inline constexpr const char *kUsageReportsOptOutKey = "disableUsageReports";

struct StoredKey {
  std::string key;
  bool boolean = false;  // true / false instead of a number
  int64_t min = 0;
  int64_t max = 0;
  bool filter = false;  // type × 256 + parameter: type 0-4, parameter 0-8
};

const std::vector<StoredKey> &ownedKeys();
const StoredKey *findOwnedKey(std::string_view key);
// Whether an integer is a value the key may hold.
bool validValue(const StoredKey &key, int64_t value);

}  // namespace luma::cli
