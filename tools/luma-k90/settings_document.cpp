/*
 * Reads and writes the settings document, a JSON object with "format", "version" and a "settings"
 * object, and stores its values into the settings file. Version 1 carries settings-file keys and
 * numbers checked against the owned keys. Version 2 carries setting names and value texts, which
 * NameReader parses through the library's domains, resolving a slot's effect before its sliders.
 * Both readers refuse the whole document at the first problem; otherwise they produce a list of
 * StoredValue, which storeValues merges into the existing file. writeDocument walks every setting
 * and writes kDocumentVersion with each readable value as its text.
 */
#include "tools/luma-k90/settings_document.h"

#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <stdexcept>

#include "common/program_settings.h"
#include "tools/luma-k90/setting_values.h"
#include "tools/luma-k90/stored_keys.h"
#include "tools/luma-k90/suggest.h"

namespace luma::cli {
namespace {

using JsonObject = picojson::object;

// The settings-file key of each deck row, in the order of the rows.
constexpr std::array<const char *, 9> kDeckKeys = {
    "LoopButtonMode", "LoopLength",   "PADMode",       "CRFaderCutLag",      "CRFaderSmoothing",
    "TimeDispMode",   "HotcueCntDwn", "RpmButtonMode", "SlowSpeedStabilizer"};
// Indexed by bank; each filter key keeps type and parameter combined.
constexpr std::array<const char *, kBanks> kFilterKeys = {"BANKA_Filter", "BANKB_Filter",
                                                          "TEMPORARY_Filter"};
// A slot key reads prefix, slot number from 0, underscore and item: bank 1, slot 2's parameter
// (named "fx.bankB.slot3.param") is "BANKB_BFX2_SliderM".
constexpr std::array<const char *, kBanks> kSlotPrefixes = {"BANKA_BFX", "BANKB_BFX", "TEMP_BFX"};

// SlotQ5 is served by the default branch; only slot kinds are passed here.
const char *slotItemKey(Kind kind) {
  switch (kind) {
    case Kind::SlotType:
      return "Type";
    case Kind::SlotBeat:
      return "SliderH";
    case Kind::SlotParam:
      return "SliderM";
    case Kind::SlotLevel:
      return "SliderL";
    case Kind::SlotSmoothing:
      return "Smoothing";
    default:
      return "Q5mode";
  }
}

// The settings-file key that keeps a setting (filter type and parameter
// share one).
std::string keyOf(const Setting &s) {
  switch (s.kind) {
    case Kind::Routing:
      // Routing keys keep the 0-based index ("Output0" for routing.usb1), while control-tone keys
      // add 1 ("ControlTonLevel1" for control-tone.ch1).
      return "Output" + std::to_string(s.index);
    case Kind::OutputLevel:
      return "MaxLevel";
    case Kind::ControlTone:
      return "ControlTonLevel" + std::to_string(s.index + 1);
    case Kind::FilterType:
    case Kind::FilterParam:
      return kFilterKeys.at(s.index);
    case Kind::FaderStart:
      return "FaderStartMode";
    case Kind::FaderStartSync:
      return "FaderStartSync";
    case Kind::Deck:
      return kDeckKeys.at(s.index);
    default:
      // Every slot kind lands here; at() throws for a bank index past 2.
      return std::string(kSlotPrefixes.at(s.index)) + std::to_string(s.slot) + "_" +
             slotItemKey(s.kind);
  }
}

bool isSlotSlider(const Setting &s) {
  // Only these two domains depend on the slot's effect.
  return s.kind == Kind::SlotBeat || s.kind == Kind::SlotParam;
}

std::vector<std::string> settingNames() {
  // The reports name is included so that suggestions for a mistyped name can offer it.
  std::vector<std::string> names{kReportsName};
  for (const Setting &s : allSettings()) names.push_back(s.name);
  return names;
}

ReadDocument refused(std::string why) {
  ReadDocument read;
  read.error = std::move(why);
  return read;
}

// Version 1: the settings file's keys and numbers.
ReadDocument readKeys(const JsonObject &settings) {
  ReadDocument read;
  // Every key must be one that findOwnedKey knows; the first bad entry refuses the whole document.
  for (const auto &[name, value] : settings) {
    const StoredKey *key = findOwnedKey(name);
    if (key == nullptr) return refused("unknown key \"" + name + "\"");
    int64_t n = 0;
    // Boolean keys need a JSON true or false and the others a number, so a boolean given as 0 or 1
    // counts as the wrong kind.
    if (key->boolean && value.is<bool>()) {
      n = value.get<bool>() ? 1 : 0;
    } else if (!key->boolean && value.is<double>()) {
      const double d = value.get<double>();
      // Checked before the conversion, which is undefined beyond int64.
      if (std::floor(d) != d || std::fabs(d) > 1e15)
        return refused("\"" + name + "\" = " + value.serialize() + " is out of range");
      n = static_cast<int64_t>(d);
    } else {
      return refused("\"" + name + "\" has a value of the wrong kind");
    }
    if (!validValue(*key, n))
      return refused("\"" + name + "\" = " + value.serialize() + " is out of range");
    read.values.push_back({key->key, key->boolean, n});
  }
  return read;
}

// Version 2: names and value texts, read through the library's texts.
class NameReader {
 public:
  explicit NameReader(const Library &lib) : lib_(lib) {}

  // Two passes: every entry is first checked and filed by its Setting, then values are parsed in
  // allSettings order. read_ accumulates and is moved out at the end, so each instance reads one
  // document.
  ReadDocument read(const JsonObject &settings) {
    // Keyed by the Setting's address, which stays valid because allSettings keeps one list for the
    // program's life.
    std::map<const Setting *, std::string> texts;
    for (const auto &[name, value] : settings) {
      if (!value.is<std::string>()) return refused("'" + name + "' has a value that is not a text");
      const std::string &text = value.get<std::string>();
      if (name == kReportsName) {
        if (text != "on" && text != "off")
          return refused("reports: '" + text + "' is not on or off");
        // Stored inverted as an opt-out flag: "off" stores 1.
        read_.values.push_back({kUsageReportsOptOutKey, true, text == "off" ? 1 : 0});
        continue;
      }
      const Setting *s = findSetting(name);
      if (s == nullptr)
        return refused("unknown setting '" + name + "'" + didYouMean(name, settingNames()));
      texts[s] = text;
    }
    // In the order of the names, so that a slot's effect is known before
    // its beat and parameter are read.
    for (const Setting &s : allSettings()) {
      const auto text = texts.find(&s);
      if (text == texts.end()) continue;
      // Beat and parameter are parsed in the domain of the slot's effect, taken from this document
      // if it names one and otherwise from the library's stored type.
      const Domain domain = domainOf(lib_, s, isSlotSlider(s) ? effectOf(s) : EffectOf());
      const std::optional<uint32_t> n = parseValue(domain, text->second);
      if (!n)
        return refused(s.name + ": '" + text->second +
                       "' is not a value of this setting (it takes " + describeDomain(domain) +
                       ")");
      take(s, *n);
    }
    // Filter halves are combined only after every setting has been taken.
    addFilters();
    // A last check of every value, the combined filter values included, against the rules of its
    // settings-file key.
    for (const StoredValue &v : read_.values) {
      const StoredKey *key = findOwnedKey(v.key);
      if (key == nullptr || !validValue(*key, v.value))
        return refused("the value of " + v.key + " cannot be stored");
    }
    return std::move(read_);
  }

 private:
  const Library &lib_;
  ReadDocument read_;
  // Effect types chosen in this document, by bank and slot, for effectOf.
  std::array<std::array<std::optional<uint32_t>, kSlots>, kBanks> slotTypes_{};
  // Filter halves are collected separately because both share one key.
  std::array<std::optional<uint32_t>, kBanks> filterTypes_{}, filterParams_{};

  EffectOf effectOf(const Setting &s) {
    if (slotTypes_[s.index][s.slot]) return slotTypes_[s.index][s.slot];
    return storedEffect(lib_, s);
  }

  void take(const Setting &s, uint32_t n) {
    // Filter halves are held back; every other setting becomes a stored value at once.
    if (s.kind == Kind::FilterType) {
      filterTypes_[s.index] = n;
    } else if (s.kind == Kind::FilterParam) {
      filterParams_[s.index] = n;
    } else {
      if (s.kind == Kind::SlotType) slotTypes_[s.index][s.slot] = n;
      read_.values.push_back({keyOf(s), false, n});
    }
  }

  // Type × 256 + parameter, the part the document leaves out as stored.
  void addFilters() {
    for (uint32_t bank = 0; bank < kBanks; ++bank) {
      // A bank is written only if the document names its filter type or parameter.
      if (!filterTypes_[bank] && !filterParams_[bank]) continue;
      // A nameless setting of the bank, used only to ask readStored for the missing half.
      Setting s{"", Group::Live, Kind::FilterType, bank};
      // A half not in the document comes from the library's stored value: type 2 from the document
      // and a stored parameter of 5 give 2 × 256 + 5 = 517.
      const uint32_t type = filterTypes_[bank].value_or(readStored(lib_, s).value);
      s.kind = Kind::FilterParam;
      const uint32_t param = filterParams_[bank].value_or(readStored(lib_, s).value);
      read_.values.push_back({kFilterKeys[bank], false, int64_t{type} * 256 + param});
    }
  }
};

}  // namespace

JsonText parseJsonText(const std::string &text) {
  JsonText parsed;
  try {
    parsed.error = picojson::parse(parsed.value, text);
  } catch (const std::overflow_error &) {
    // picojson throws for a number beyond a double instead of answering.
    parsed.error = "a number is too large";
  }
  // Keeps only the first line of the parser's message.
  if (!parsed.error.empty()) parsed.error = parsed.error.substr(0, parsed.error.find('\n'));
  return parsed;
}

ReadDocument readDocument(const LibraryGetter &library, const std::string &text) {
  const JsonText json = parseJsonText(text);
  if (!json.error.empty()) return refused("not a JSON document: " + json.error);
  const picojson::value &document = json.value;
  if (!document.is<JsonObject>() || !document.contains("format") ||
      !document.get("format").is<std::string>() ||
      document.get("format").get<std::string>() != kDocumentFormat)
    return refused(std::string("not a settings document (\"format\" is not \"") + kDocumentFormat +
                   "\")");
  const picojson::value &version = document.get("version");
  // Versions are compared as doubles, so 1.0 counts as 1; a number above kDocumentVersion gets its
  // own message.
  if (!version.is<double>() || (version.get<double>() != 1 && version.get<double>() != 2)) {
    if (version.is<double>() && version.get<double>() > kDocumentVersion)
      return refused("made by a newer version (format version " + version.serialize() +
                     "; this one reads up to " + std::to_string(kDocumentVersion) + ")");
    return refused("the format version is not 1 or 2");
  }
  if (!document.contains("settings") || !document.get("settings").is<JsonObject>())
    return refused("the document has no \"settings\" object");
  const JsonObject &settings = document.get("settings").get<JsonObject>();
  ReadDocument read;
  if (version.get<double>() == 1) {
    read = readKeys(settings);
  } else {
    // The library is fetched only for version 2, so a version 1 document reads without it.
    const Library *lib = library();
    if (lib == nullptr) return refused("the settings library is not available");
    read = NameReader(*lib).read(settings);
  }
  // On success, counts the entries of the settings object, the reports entry included.
  if (read.error.empty()) read.settings = settings.size();
  return read;
}

picojson::value writeDocument(const Library &lib, bool withReports, bool reportsOff) {
  JsonObject values;
  for (const Setting &s : allSettings()) {
    const Read stored = readStored(lib, s);
    // Settings the library cannot read are left out of the document.
    if (!stored.ok()) continue;
    // Beat and parameter are formatted in the domain of the slot's stored effect, the same source
    // NameReader falls back to.
    const Domain domain = domainOf(lib, s, isSlotSlider(s) ? storedEffect(lib, s) : EffectOf());
    // A slider the slot's effect does not have holds nothing to keep.
    if (domain.none) continue;
    values[s.name] = picojson::value(formatValue(domain, stored.value));
  }
  // The reports entry is added only when asked for, as "off" when reports are turned off.
  if (withReports) values[kReportsName] = picojson::value(reportsOff ? "off" : "on");
  JsonObject document;
  document["format"] = picojson::value(kDocumentFormat);
  document["version"] = picojson::value(static_cast<double>(kDocumentVersion));
  document["settings"] = picojson::value(values);
  return picojson::value(document);
}

bool storeValues(const std::string &settingsFile, const std::vector<StoredValue> &values) {
  // Starts from the existing file's contents, or an empty dictionary when it cannot be read, so
  // keys not in the list are kept.
  platform::PlistDict settings =
      common::readSettingsDictionary(settingsFile).value_or(platform::PlistDict());
  for (const StoredValue &v : values) {
    if (v.boolean)
      settings.setBool(v.key, v.value != 0);
    else
      settings.setInteger(v.key, v.value);
  }
  return common::writeSettings(settingsFile, settings);
}

}  // namespace luma::cli
