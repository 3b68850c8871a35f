// A recording stand-in for logind on a private system bus: it owns
// org.freedesktop.login1 and answers Manager.Reboot by appending one line to
// a record file ("Reboot interactive=1 allow-interactive-authorization=1").
//   fake_logind <record file> [deny]
// "deny" answers every Reboot with an access-denied error (still recorded).
// It writes "<record file>.ready" once the name is owned and runs until
// SIGTERM.
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

#include <systemd/sd-bus.h>

namespace {

std::string recordFile;
bool denying = false;
volatile sig_atomic_t stopping = 0;

int reboot(sd_bus_message *call, void *, sd_bus_error *error) {
  int interactive = 0;
  if (sd_bus_message_read(call, "b", &interactive) < 0) return -EINVAL;
  const int allowed = sd_bus_message_get_allow_interactive_authorization(call);
  if (FILE *out = std::fopen(recordFile.c_str(), "a")) {
    std::fprintf(out, "Reboot interactive=%d allow-interactive-authorization=%d\n", interactive,
                 allowed > 0 ? 1 : 0);
    std::fclose(out);
  }
  if (denying) {
    return sd_bus_error_set(error, SD_BUS_ERROR_ACCESS_DENIED, "Reboot not allowed");
  }
  return sd_bus_reply_method_return(call, "");
}

const sd_bus_vtable kManager[] = {
    SD_BUS_VTABLE_START(0), SD_BUS_METHOD("Reboot", "b", "", reboot, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_VTABLE_END};

}  // namespace

int main(int argc, char **argv) {
  if (argc < 2) return 2;
  recordFile = argv[1];
  denying = argc > 2 && std::strcmp(argv[2], "deny") == 0;
  std::signal(SIGTERM, [](int) { stopping = 1; });
  sd_bus *bus = nullptr;
  if (sd_bus_open_system(&bus) < 0) return 1;
  sd_bus_slot *slot = nullptr;
  if (sd_bus_add_object_vtable(bus, &slot, "/org/freedesktop/login1",
                               "org.freedesktop.login1.Manager", kManager, nullptr) < 0 ||
      sd_bus_request_name(bus, "org.freedesktop.login1", 0) < 0) {
    return 1;
  }
  if (FILE *ready = std::fopen((recordFile + ".ready").c_str(), "w")) std::fclose(ready);
  while (!stopping) {
    const int processed = sd_bus_process(bus, nullptr);
    if (processed < 0) break;
    if (processed == 0) sd_bus_wait(bus, 200 * 1000);
  }
  sd_bus_slot_unref(slot);
  sd_bus_flush_close_unref(bus);
  return 0;
}
