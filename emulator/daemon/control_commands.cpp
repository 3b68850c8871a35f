/*
 * Parses control request lines into words and dispatches them through a static table, where each
 * entry holds a name, an allowed argument count and a runner working on the TestBed. Most runners
 * go through onModel, which turns args[0] into a plugged controller's model. setter and flag build
 * on onModel for single-number and on/off properties, and identityChange also refreshes the bed's
 * identity after a successful change. Every number is checked by number() against a maximum set
 * per command. stateJson builds the "state" answer from each plugged device with picojson.
 */
#include "emulator/daemon/control_commands.h"

#include "emulator/daemon/hid_commands.h"

#include <picojson.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <optional>
#include <sstream>

namespace luma::emulator {
namespace {

using Args = std::vector<std::string>;

CommandResult fail(const std::string &message) {
  return {false, message};
}
CommandResult done(std::string output = {}) {
  return {true, std::move(output)};
}

// Hexadecimal needs at least one digit after "0x". A bare "0x" is read as decimal, stops at 'x'
// and is rejected. Any trailing junk (for example "12a") fails the *end check.
std::optional<unsigned long> number(const std::string &text, unsigned long max) {
  if (text.empty()) return std::nullopt;
  const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
  char *end = nullptr;
  unsigned long v = std::strtoul(text.c_str(), &end, hex ? 16 : 10);
  // strtoul accepts a leading '-' and wraps the value, hence the explicit check. An overflowing
  // value comes back as ULONG_MAX, which is above every maximum used here. For example, "0x1F"
  // gives 31.
  if (*end != '\0' || text[0] == '-' || v > max) return std::nullopt;
  return v;
}

// The number the test bed gave a plugged device.
std::optional<int> deviceNumber(const std::string &text) {
  // Capping at 1000000 keeps the cast to int from overflowing.
  auto n = number(text, 1000000);
  if (!n) return std::nullopt;
  return static_cast<int>(*n);
}

std::optional<uint8_t> bankCode(const std::string &text) {
  // A bank is accepted as a letter in either case or as its code digit.
  if (text == "a" || text == "A" || text == "0") return kBankA;
  if (text == "b" || text == "B" || text == "1") return kBankB;
  if (text == "t" || text == "T" || text == "4") return kTemporaryBank;
  return std::nullopt;
}

std::optional<bool> onOff(const std::string &text) {
  // Only these exact lowercase words or digits are accepted; "ON" is rejected.
  if (text == "on" || text == "1") return true;
  if (text == "off" || text == "0") return false;
  return std::nullopt;
}

// A request naming controller args[0], with its model at hand.
using ModelCommand = std::function<CommandResult(ControllerModel &, const Args &)>;

struct Command {
  const char *name;
  // The counts are for the words after the request name. runControlCommand checks them before run,
  // so a runner can index args up to minArgs - 1 without checking.
  size_t minArgs, maxArgs;
  std::function<CommandResult(TestBed &, const Args &)> run;
};

std::function<CommandResult(TestBed &, const Args &)> onModel(ModelCommand command) {
  return [command](TestBed &bed, const Args &args) {
    // args[0] always exists here because every table entry built on onModel takes at least one
    // argument. Both an unparsable number and a number with no model give the same failure.
    auto n = deviceNumber(args[0]);
    auto model = n ? bed.model(*n) : nullptr;
    if (!model) return fail("no controller " + args[0]);
    return command(*model, args);
  };
}

// A request that sets one number of the model.
template <typename T>
std::function<CommandResult(TestBed &, const Args &)> setter(unsigned long max,
                                                             void (ControllerModel::*set)(T)) {
  return onModel([max, set](ControllerModel &m, const Args &args) {
    // The value is checked against max before the cast to T, so with max chosen to fit T (255 for
    // set-port, 0xFFFF for set-firmware) nothing is truncated.
    auto v = number(args[1], max);
    if (!v) return fail("bad value " + args[1]);
    (m.*set)(static_cast<T>(*v));
    return done();
  });
}

// A request that switches one property of the model on or off.
std::function<CommandResult(TestBed &, const Args &)> flag(void (ControllerModel::*set)(bool)) {
  return onModel([set](ControllerModel &m, const Args &args) {
    auto on = onOff(args[1]);
    if (!on) return fail("bad value " + args[1]);
    (m.*set)(*on);
    return done();
  });
}

CommandResult plug(TestBed &bed, const Args &args) {
  // With no argument one controller is plugged; otherwise at most 15.
  auto count = args.empty() ? std::optional<unsigned long>(1) : number(args[0], 15);
  if (!count) return fail("bad count " + args[0]);
  std::string out;
  for (unsigned long i = 0; i < *count; ++i) {
    int n = bed.plug();
    // Stops at the first failure and returns only the error, so the numbers of controllers plugged
    // earlier in this request are not printed.
    if (n < 0) return fail("cannot plug: " + bed.error());
    out += std::to_string(n) + "\n";
  }
  return done(out);
}

CommandResult plugForeign(TestBed &bed, const Args &args) {
  auto vid = number(args[0], 0xFFFF), pid = number(args[1], 0xFFFF);
  if (!vid || !pid) return fail("bad vendor or product ID");
  int n = bed.plugForeign(static_cast<uint16_t>(*vid), static_cast<uint16_t>(*pid));
  if (n < 0) return fail("cannot plug: " + bed.error());
  return done(std::to_string(n) + "\n");
}

CommandResult unplug(TestBed &bed, const Args &args) {
  auto n = deviceNumber(args[0]);
  // An unparsable number and a failed unplug give the same message.
  if (!n || !bed.unplug(*n)) return fail("no controller " + args[0]);
  return done();
}

CommandResult setSelector(ControllerModel &m, const Args &args) {
  auto channel = number(args[1], 2), position = number(args[2], 255);
  // number() lets through 0 to 2 and the check below rejects 0, so only channels 1 and 2 remain.
  if (!channel || *channel < 1 || !position) return fail("bad channel or position");
  m.setSelectorPosition(static_cast<int>(*channel), static_cast<uint8_t>(*position));
  return done();
}

CommandResult setEffect(ControllerModel &m, const Args &args) {
  auto bank = bankCode(args[1]);
  // Slots run from 0 to kSlotCount - 1.
  auto slot = number(args[2], kSlotCount - 1);
  auto value = number(args[4], 255);
  if (!bank || !slot || !value) return fail("bad bank, slot or value");
  static const char *items[] = {"type", "beat", "parameter", "depth"};
  const std::string &item = args[3];
  int s = static_cast<int>(*slot);
  // An item matches by name or by its index digit. The index is cast to EffectItem, so the names
  // here must stay in that enum's order.
  for (int i = 0; i < 4; ++i)
    if (item == items[i] || item == std::to_string(i)) {
      m.setEffectItem(*bank, s, static_cast<EffectItem>(i), static_cast<uint8_t>(*value));
      return done();
    }
  // tail and q5 take any nonzero value as on. The comma operator makes the model call first and
  // then returns done().
  if (item == "tail") return m.setEffectFlags(*bank, s, *value != 0, {}), done();
  if (item == "q5") return m.setEffectFlags(*bank, s, {}, *value != 0), done();
  return fail("bad item " + item);
}

CommandResult setFilter(ControllerModel &m, const Args &args) {
  auto bank = bankCode(args[1]);
  // The filter type is limited to 0 to 15 and the depth to 0 to 255.
  auto type = number(args[2], 15), depth = number(args[3], 255);
  if (!bank || !type || !depth) return fail("bad bank, type or depth");
  m.setFilter(*bank, static_cast<uint8_t>(*type), static_cast<uint8_t>(*depth));
  return done();
}

CommandResult failRequests(ControllerModel &m, const Args &args) {
  // "fail n" with no second word means the same as "fail n all".
  if (args.size() < 2 || args[1] == "all") return m.failAll(), done();
  if (args[1] == "off") return m.stopFailing(), done();
  auto wIndex = number(args[1], 0xFFFF);
  if (!wIndex) return fail("bad wIndex " + args[1]);
  m.failIndex(static_cast<uint16_t>(*wIndex));
  return done();
}

CommandResult shortAnswers(ControllerModel &m, const Args &args) {
  // "off" removes the byte limit; any other word must be a count up to 0xFFFF.
  if (args[1] == "off") return m.setShortAnswer(std::nullopt), done();
  auto bytes = number(args[1], 0xFFFF);
  if (!bytes) return fail("bad byte count " + args[1]);
  m.setShortAnswer(static_cast<uint16_t>(*bytes));
  return done();
}

CommandResult delay(ControllerModel &m, const Args &args) {
  auto ms = number(args[1], 60000);
  if (!ms) return fail("bad delay " + args[1]);
  std::optional<uint16_t> only;
  // Without a third word the delay applies to every request; with one it applies only to that
  // wIndex.
  if (args.size() > 2) {
    auto w = number(args[2], 0xFFFF);
    if (!w) return fail("bad wIndex " + args[2]);
    only = static_cast<uint16_t>(*w);
  }
  m.setResponseDelay(std::chrono::milliseconds(*ms), only);
  return done();
}

// Identity changes also go to sysfs, where programs read them.
std::function<CommandResult(TestBed &, const Args &)> identityChange(ModelCommand change) {
  return [change](TestBed &bed, const Args &args) {
    CommandResult r = onModel(change)(bed, args);
    // onModel succeeds only after deviceNumber parsed args[0], so dereferencing it again here is
    // safe.
    if (r.ok) bed.refreshIdentity(*deviceNumber(args[0]));
    return r;
  };
}

CommandResult setStrings(ControllerModel &m, const Args &args) {
  // Each string is a single word because request lines are split at blanks.
  m.setStrings(args[1], args[2], args[3]);
  return done();
}

CommandResult setRelease(ControllerModel &m, const Args &args) {
  auto release = number(args[1], 0xFFFF);
  if (!release) return fail("bad release " + args[1]);
  m.setRelease(static_cast<uint16_t>(*release));
  return done();
}

CommandResult showLog(TestBed &bed, const Args &) {
  std::string out;
  for (const auto &entry : bed.log().entries()) out += toJson(entry) + "\n";
  return done(out);
}

const std::vector<Command> &commands() {
  // Built once, on the first call. Lookup runs through it in order, and the first name that
  // matches wins.
  static const std::vector<Command> table{
      {"plug", 0, 1, plug},
      {"plug-foreign", 2, 2, plugForeign},
      {"unplug", 1, 1, unplug},
      {"set-selector", 3, 3, onModel(setSelector)},
      {"set-port", 2, 2, setter(255, &ControllerModel::setPort)},
      {"set-serato", 2, 2, flag(&ControllerModel::setSerato)},
      {"set-firmware", 2, 2, setter(0xFFFF, &ControllerModel::setFirmware)},
      {"set-startup", 2, 2, setter(255, &ControllerModel::setStartupAnswer)},
      {"set-effect", 5, 5, onModel(setEffect)},
      {"set-filter", 4, 4, onModel(setFilter)},
      {"hold", 2, 2, flag(&ControllerModel::setHeldExclusively)},
      {"fail", 1, 2, onModel(failRequests)},
      {"short", 2, 2, onModel(shortAnswers)},
      {"unresponsive", 2, 2, flag(&ControllerModel::setUnresponsive)},
      {"delay", 2, 3, onModel(delay)},
      {"set-strings", 4, 4, identityChange(setStrings)},
      {"set-release", 2, 2, identityChange(setRelease)},
      {"picture", 2, 2, writeStoredPicture},
      {"hid", 3, 3, controlHidPeer},
      {"log", 0, 0, showLog},
      {"clear-log", 0, 0, [](TestBed &bed, const Args &) { return bed.log().clear(), done(); }},
      {"state", 0, 0, [](TestBed &bed, const Args &) { return done(stateJson(bed) + "\n"); }},
  };
  return table;
}

// picojson keeps every number as a double; all values here are small integers, which a double
// holds exactly.
picojson::value num(double v) {
  return picojson::value(v);
}

picojson::value bankJson(const EffectBank &bank) {
  picojson::array slots;
  for (const auto &slot : bank.slots) {
    picojson::object s;
    // The item order type, beat, parameter, depth matches items[0..3] as setEffect writes them.
    s["type"] = num(slot.items[0]);
    s["beat"] = num(slot.items[1]);
    s["parameter"] = num(slot.items[2]);
    s["depth"] = num(slot.items[3]);
    s["tail"] = picojson::value(slot.tail);
    s["q5"] = picojson::value(slot.q5);
    slots.emplace_back(s);
  }
  picojson::object b;
  b["filterType"] = num(bank.filterType);
  b["filterDepth"] = num(bank.filterDepth);
  b["slots"] = picojson::value(slots);
  return picojson::value(b);
}

picojson::value controllerJson(const PluggedDevice &d) {
  const ControllerModel &m = *d.model;
  const UsbIdentity id = m.identity();
  picojson::object c;
  c["number"] = num(d.number);
  c["busNumber"] = num(d.busNumber);
  c["deviceNumber"] = num(d.deviceNumber);
  c["hubPort"] = num(d.port);
  c["vendorId"] = num(id.vendorId);
  c["productId"] = num(id.productId);
  c["release"] = num(id.release);
  c["manufacturer"] = picojson::value(id.manufacturer);
  c["product"] = picojson::value(id.product);
  c["serial"] = picojson::value(id.serial);
  c["firmware"] = num(m.firmware());
  c["selector"] =
      picojson::value(picojson::array{num(m.selectorPosition(1)), num(m.selectorPosition(2))});
  c["serato"] = picojson::value(m.serato());
  c["port"] = num(m.port());
  c["startup"] = num(m.startupAnswer());
  c["held"] = picojson::value(m.heldExclusively());
  picojson::array failing;
  for (uint16_t w : m.failingIndexes()) failing.push_back(num(w));
  c["failAll"] = picojson::value(m.failingAll());
  c["failIndexes"] = picojson::value(failing);
  auto shortAnswer = m.shortAnswer();
  // Without a byte limit, "short" is JSON null.
  c["short"] = shortAnswer ? num(*shortAnswer) : picojson::value();
  c["unresponsive"] = picojson::value(m.unresponsive());
  c["delayMs"] = num(static_cast<double>(m.responseDelay().count()));
  picojson::array waiting;
  for (uint16_t w : m.waitingRequests()) waiting.push_back(num(w));
  c["waiting"] = picojson::value(waiting);
  picojson::object settings;
  for (const auto &[wIndex, wValue] : m.settings()) {
    char key[8];
    // A wIndex up to 0xFFFF prints as six characters such as 0x0A1F, which fits the eight-byte
    // buffer together with the terminator.
    std::snprintf(key, sizeof key, "0x%04X", wIndex);
    settings[key] = num(wValue);
  }
  c["settings"] = picojson::value(settings);
  picojson::object banks;
  const std::pair<const char *, uint8_t> names[] = {
      {"A", kBankA}, {"B", kBankB}, {"T", kTemporaryBank}};
  // Each of the three bank codes is looked up and dereferenced, under the keys A, B and T.
  for (const auto &[name, code] : names) banks[name] = bankJson(*m.bank(code));
  c["banks"] = picojson::value(banks);
  return picojson::value(c);
}

}  // namespace

std::vector<std::string> splitWords(const std::string &line) {
  // Any run of whitespace separates words, so a blank line gives no words and then the "empty
  // request" failure.
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

std::string stateJson(TestBed &bed) {
  picojson::array controllers;
  for (int n : bed.plugged())
    if (const PluggedDevice *d = bed.device(n)) controllers.push_back(controllerJson(*d));
  picojson::object state;
  state["controllers"] = picojson::value(controllers);
  // serialize gives one compact line; the "state" runner adds the newline.
  return picojson::value(state).serialize();
}

CommandResult runControlCommand(TestBed &bed, const std::vector<std::string> &words) {
  if (words.empty()) return fail("empty request");
  for (const auto &c : commands()) {
    // Names are compared exactly, including case.
    if (words[0] != c.name) continue;
    Args args(words.begin() + 1, words.end());
    // The count excludes the request name itself.
    if (args.size() < c.minArgs || args.size() > c.maxArgs)
      return fail(std::string("wrong number of arguments for ") + c.name);
    return c.run(bed, args);
  }
  return fail("unknown request " + words[0]);
}

}  // namespace luma::emulator
