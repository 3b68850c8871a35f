/*
 * Copies the 16-byte key into an sd_id128_t, has systemd derive the application-specific machine
 * ID from it, and formats that as a UUID; a systemd error gives nullopt.
 */
#include "platform/machine_id.h"

#include <cstring>

#include <systemd/sd-id128.h>

namespace luma::platform {

std::optional<std::string> applicationSpecificMachineId(const ApplicationKey &key) {
  sd_id128_t application{};
  std::memcpy(application.bytes, key.data(), key.size());
  sd_id128_t id{};
  if (sd_id128_get_machine_app_specific(application, &id) < 0) return std::nullopt;
  char text[SD_ID128_UUID_STRING_MAX];
  return std::string(sd_id128_to_uuid_string(id, text));
}

}  // namespace luma::platform
