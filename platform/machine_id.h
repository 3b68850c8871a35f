// This computer's machine ID as an application may pass it on: hashed with
// the application's own key (systemd's application-specific machine ID), so
// the raw ID never leaves the machine and two applications' IDs cannot be
// matched. Stable for the machine and the key.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace luma::platform {

using ApplicationKey = std::array<uint8_t, 16>;

// "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx" (lower-case hex, as the DMI product
// UUID reads), or empty when the machine has no readable machine ID.
std::optional<std::string> applicationSpecificMachineId(const ApplicationKey &key);

}  // namespace luma::platform
