/*
 * Carries out the "picture" and "hid" control requests for one controller's HID peer, found in the
 * test bed by its decimal number. "picture" writes the peer's stored picture bytes to a file;
 * "hid" copies the peer's current controls, changes the one named setting and stores the whole set
 * back. Argument parsing accepts only exact decimal text and the four result mode names, so a
 * malformed argument becomes an error result and leaves the controls unchanged.
 */
#include "emulator/daemon/hid_commands.h"

#include <charconv>
#include <fstream>
#include <optional>

#include "emulator/testbed/hid_peer_testbed.h"

namespace luma::emulator {
namespace {

using Args = std::vector<std::string>;
using Results = HidPeerControls::Results;

// from_chars must consume the whole text: "12x", "", "-1" and values beyond unsigned's range all
// give nullopt.
std::optional<unsigned> decimal(const std::string &text) {
  unsigned value = 0;
  const char *end = text.data() + text.size();
  auto [at, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || at != end) return std::nullopt;
  return value;
}

std::optional<Results> resultsMode(const std::string &text) {
  const std::pair<const char *, Results> modes[] = {{"decide", Results::Decide},
                                                    {"negative-first", Results::NegativeFirst},
                                                    {"negative-second", Results::NegativeSecond},
                                                    {"none", Results::None}};
  for (const auto &[name, mode] : modes) {
    if (text == name) return mode;
  }
  return std::nullopt;
}

// Applies `setting value` to `controls`; false when either is unknown.
bool applySetting(HidPeerControls &controls, const std::string &setting, const std::string &value) {
  const std::optional<unsigned> n = decimal(value);
  // Acknowledgements are limited to 0, 1 or 2; "3" falls through to the final false.
  if (setting == "acks" && n && *n <= 2) {
    controls.acknowledgements = static_cast<int>(*n);
  } else if (setting == "results" && resultsMode(value)) {
    controls.results = *resultsMode(value);
  } else if (setting == "write-delay" && n) {
    controls.writeDelay = std::chrono::milliseconds(*n);
  } else if (setting == "reply-delay" && n) {
    controls.replyDelay = std::chrono::milliseconds(*n);
  } else if (setting == "unplug-at" && value == "off") {
    controls.unplugAtDataReport.reset();
  } else if (setting == "unplug-at" && n && *n >= 1) {
    controls.unplugAtDataReport = *n;
  } else {
    return false;
  }
  return true;
}

std::shared_ptr<HidPeer> peerOf(TestBed &bed, const std::string &number) {
  const std::optional<unsigned> n = decimal(number);
  // Text that is not decimal gives null without asking the bed.
  return n ? hidPeer(bed, static_cast<int>(*n)) : nullptr;
}

}  // namespace

CommandResult writeStoredPicture(TestBed &bed, const Args &args) {
  const std::shared_ptr<HidPeer> peer = peerOf(bed, args[0]);
  if (!peer) return {false, "no controller with a HID interface: " + args[0]};
  const std::optional<std::vector<uint8_t>> picture = peer->storedPicture();
  // nullopt means the peer keeps no picture; an empty picture still produces an empty file.
  if (!picture) return {false, "controller " + args[0] + " keeps no picture"};
  // trunc replaces any existing file at that path.
  std::ofstream out(args[1], std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char *>(picture->data()),
            static_cast<std::streamsize>(picture->size()));
  // Closing before the state check lets a failed final flush count as a write failure too.
  out.close();
  if (!out) return {false, "cannot write " + args[1]};
  return {true, ""};
}

CommandResult controlHidPeer(TestBed &bed, const Args &args) {
  const std::shared_ptr<HidPeer> peer = peerOf(bed, args[0]);
  if (!peer) return {false, "no controller with a HID interface: " + args[0]};
  // Copy, change, store: every setting other than the one named keeps its current value.
  HidPeerControls controls = peer->controls();
  if (!applySetting(controls, args[1], args[2])) {
    return {false, "bad HID setting: " + args[1] + " " + args[2]};
  }
  peer->setControls(controls);
  return {true, ""};
}

}  // namespace luma::emulator
