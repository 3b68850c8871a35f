// watch: what happens on the controller, one line (or JSON object) each,
// until interrupted: controllers plugged and unplugged, the input selector
// switches and the Serato state, and effect changes of the live bank.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <map>
#include <memory>
#include <thread>

#include "platform/io_return.h"
#include "platform/usb.h"
#include "protocol/usb_identity.h"
#include "tools/luma-k90/commands.h"
#include "tools/luma-k90/output.h"
#include "tools/luma-k90/setting_values.h"

namespace luma::cli {
namespace {

using namespace std::chrono_literals;

// Set by the signal handler and read by the polling loop; nothing ever clears it.
std::atomic<bool> interrupted{false};
void onSignal(int) {
  interrupted = true;
}

// Each round of the loop sleeps this long, so a change shows up within about 200 ms plus the time
// the round's queries take.
constexpr auto kPollInterval = 200ms;

// Everything watched, as name → text.
using Snapshot = std::map<std::string, std::string>;

// Local time as "2024-05-01T13:45:07", without a zone; these 19 characters fit in the 32-byte
// buffer.
std::string timeNow() {
  const std::time_t now = std::time(nullptr);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", std::localtime(&now));
  return text;
}

// Lists the USB location of each attached device whose vendor and product match the controller; a
// device is skipped if any of the three queries fails.
std::vector<uint32_t> controllerLocations() {
  std::vector<uint32_t> found;
  for (const platform::UsbDeviceRef &d : platform::enumerateUsbDevices()) {
    uint16_t vendor = 0, product = 0;
    uint32_t location = 0;
    if (d->vendorId(vendor) == kIOReturnSuccess && d->productId(product) == kIOReturnSuccess &&
        vendor == protocol::kVendorId && product == protocol::kProductId &&
        d->locationId(location) == kIOReturnSuccess)
      found.push_back(location);
  }
  return found;
}

// Channels 0 and 1 are stored as "input-selector.ch1" and "input-selector.ch2"; a failed read
// leaves its key out of the snapshot rather than writing a value.
void addSwitches(const Library &lib, Snapshot &snap) {
  for (uint32_t channel = 0; channel < 2; ++channel) {
    uint32_t position = 0;
    if (call(lib.VLT_GetMixerInputSelectorStatus, lib.pid, channel, &position) ==
        VLT_RESULT_SUCCESS)
      snap["input-selector.ch" + std::to_string(channel + 1)] = std::to_string(position);
  }
  uint32_t serato = 0;
  if (call(lib.VLT_GetMixerSeratoActiveStatus, lib.pid, &serato) == VLT_RESULT_SUCCESS)
    snap["serato"] = serato ? "on" : "off";
}

// Reads only the live bank, wraps it in an otherwise empty ControllerState, and stores the
// formatted value of each Live setting that can be read from it.
void addEffects(const Library &lib, Snapshot &snap) {
  const std::optional<StatusRecord> record = readBankStatus(lib, kLiveBank);
  if (!record) return;
  ControllerState state;
  state.banks[kLiveBank] = record;
  for (const Setting &s : allSettings()) {
    if (s.group != Group::Live) continue;
    const std::optional<uint32_t> value = liveValue(state, s);
    if (!value) continue;
    // Slot beat and slot parameter values are formatted in the range of the effect loaded in their
    // slot; other settings use an empty EffectOf.
    const bool slider = s.kind == Kind::SlotBeat || s.kind == Kind::SlotParam;
    snap[s.name] =
        formatValue(domainOf(lib, s, slider ? liveEffect(state, s) : EffectOf()), *value);
  }
}

// With no controller attached the snapshot is empty and the library is not queried at all.
Snapshot snapshot(const Library &lib, const std::vector<uint32_t> &locations) {
  Snapshot snap;
  if (locations.empty()) return snap;
  addSwitches(lib, snap);
  addEffects(lib, snap);
  return snap;
}

// Names starting with "fx." are reported as effect events, everything else as switch events; rfind
// from position 0 only tests the prefix.
const char *kindOf(const std::string &name) {
  return name.rfind("fx.", 0) == 0 ? "effect" : "switch";
}

// Empty `name`, `value` or `was` are left out of both the JSON object and the text line.
void printEvent(bool json, const std::string &event, const std::string &name,
                const std::string &value, const std::string &was) {
  if (json) {
    JsonObject o;
    o["time"] = picojson::value(timeNow());
    o["event"] = picojson::value(event);
    if (!name.empty()) o["name"] = picojson::value(name);
    if (!value.empty()) o["value"] = picojson::value(value);
    if (!was.empty()) o["was"] = picojson::value(was);
    printJson(picojson::value(o));
    return;
  }
  std::string line = timeNow() + " " + event;
  if (!name.empty()) line += " " + name;
  if (!value.empty()) line += " " + value;
  if (!was.empty()) line += " (was " + was + ")";
  std::printf("%s\n", line.c_str());
  // Flushed after each line, so a program reading a pipe gets each event as it happens.
  std::fflush(stdout);
}

// Eight upper-case hex digits, e.g. 0x00010000, which fits the 16-byte buffer with its null.
std::string hexLocation(uint32_t location) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", location);
  return text;
}

// New locations are reported first as "plugged", then missing ones as "unplugged".
void reportPlugs(bool json, const std::vector<uint32_t> &before, const std::vector<uint32_t> &now) {
  auto has = [](const std::vector<uint32_t> &list, uint32_t l) {
    return std::find(list.begin(), list.end(), l) != list.end();
  };
  for (uint32_t l : now)
    if (!has(before, l)) printEvent(json, "plugged", "", hexLocation(l), "");
  for (uint32_t l : before)
    if (!has(now, l)) printEvent(json, "unplugged", "", hexLocation(l), "");
}

// Only names present in both snapshots with different texts are reported; a name that appears or
// disappears prints nothing.
void reportChanges(bool json, const Snapshot &before, const Snapshot &now) {
  for (const auto &[name, value] : now) {
    const auto old = before.find(name);
    if (old != before.end() && old->second != value)
      printEvent(json, kindOf(name), name, value, old->second);
  }
}

int runWatch(Context &ctx, double seconds) {
  const Library *lib = ctx.library();
  if (lib == nullptr) return kExitRefused;
  std::signal(SIGINT, onSignal);
  std::signal(SIGTERM, onSignal);
  // --for 2.5 gives a deadline 2500 ms away; 0 or a negative value means no deadline (see the loop
  // condition).
  const auto end = std::chrono::steady_clock::now() +
                   std::chrono::milliseconds(static_cast<int64_t>(seconds * 1000));
  std::vector<uint32_t> locations = controllerLocations();
  // The first snapshot is only a baseline: nothing is reported for the state found at start.
  Snapshot state = snapshot(*lib, locations);
  printEvent(ctx.json, "watching", "", std::to_string(locations.size()) + " controller(s)", "");
  while (!interrupted && (seconds <= 0 || std::chrono::steady_clock::now() < end)) {
    std::this_thread::sleep_for(kPollInterval);
    const std::vector<uint32_t> nowLocations = controllerLocations();
    reportPlugs(ctx.json, locations, nowLocations);
    const Snapshot now = snapshot(*lib, nowLocations);
    // A controller that just arrived or left changes everything at once.
    if (nowLocations.size() == locations.size()) reportChanges(ctx.json, state, now);
    locations = nowLocations;
    state = now;
  }
  return kExitDone;
}

}  // namespace

void addWatchCommand(CLI::App &app, Context &ctx, int &exitCode) {
  // A default of 0 means that without --for the watch runs until SIGINT or SIGTERM.
  auto seconds = std::make_shared<double>(0);
  CLI::App *watch =
      app.add_subcommand("watch", "Print plug, switch and effect changes until interrupted");
  watch->add_option("--for", *seconds, "Stop after this many seconds");
  watch->callback([&, seconds] { exitCode = runWatch(ctx, *seconds); });
}

}  // namespace luma::cli
