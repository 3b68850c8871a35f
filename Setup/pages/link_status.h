// What the window says about the controller on every tab: connected (with
// its serial number and firmware), several connected, not connected, or
// not answering; and the last change that did not reach it. Plain data:
// the controller works it out, the state line draws it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace luma::setup {

enum class Link { kNotConnected, kConnected, kSeveral, kNotAnswering };

// A setting by the text the page labels it with: a key of the "common"
// table or of "Localizable", and a slot number (1 to 6; 0 for none).
struct SettingLabel {
  const char *key = "";
  bool commonTable = true;
  int slot = 0;

  bool operator==(const SettingLabel &other) const {
    return std::string(key) == other.key && commonTable == other.commonTable &&
           slot == other.slot;
  }
};

struct LinkStatus {
  Link link = Link::kNotConnected;
  int count = 0;
  std::string serial;     // empty when it could not be read
  uint32_t firmware = 0;  // 0 when it could not be read
  std::optional<SettingLabel> notSent;

  bool operator==(const LinkStatus &other) const = default;
};

}  // namespace luma::setup
