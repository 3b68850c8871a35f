/*
 * Maps each named setting to its value domain, converts between typed text and stored numbers, and
 * reads and writes values through the Library's function members. domainOf picks a domain per
 * Kind: a fixed range, fixed names, or texts fetched from the library or the effect catalogue. The
 * beat and parameter domains depend on the slot's effect, which callers supply from storedEffect
 * or liveEffect; parseValue, formatValue and describeDomain then work only on the Domain. Live
 * values come from per-bank status records that readControllerState fills only over a USB
 * connection, and liveValueIn picks bytes out of them by fixed offsets. writeValue dispatches on
 * Kind, reading first where two settings share one setter.
 */
#include "tools/luma-k90/setting_values.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "common/fx_catalogue/fx_catalogue.h"
#include "tools/luma-k90/suggest.h"

namespace luma::cli {
namespace {

// Passed as the device argument of the bank setters and the status getter.
constexpr VLTDeviceInterfaceRef kController0 = nullptr;
// Item numbers for the slot getters and setters; slotItemOf maps each slot Kind onto one of them,
// and liveValueIn uses them as offsets within a slot's four bytes.
constexpr uint32_t kTypeItem = 0;
constexpr uint32_t kBeatItem = 1;
constexpr uint32_t kParamItem = 2;
constexpr uint32_t kLevelItem = 3;

// Record offsets of the effect status: filter type and parameter, four
// items per slot, the smoothing and the Q5 flags.
constexpr size_t kFilterTypeByte = 0;
constexpr size_t kFilterParamByte = 1;
// Slot n's four items start at byte 2 + 4n, so slot 5's level is byte 2 + 20 + 3 = 25. This is
// just before the smoothing bytes at 26-31 and the Q5 bytes at 32-37, which together fill the
// 38-byte record.
constexpr size_t kFirstSlotByte = 2;
constexpr size_t kSmoothingByte = 26;
constexpr size_t kQ5Byte = 32;

using TextFunction = uint32_t (*)(uint32_t index, const char **text);

// An empty choices list means the numbers min to max, both included.
Domain range(uint32_t min, uint32_t max) {
  return Domain{{}, min, max, false};
}

// Stored values follow the order of the texts from 0: named({"off", "on"}) maps "off" to 0 and
// "on" to 1.
Domain named(std::initializer_list<const char *> texts) {
  Domain domain;
  uint32_t stored = 0;
  for (const char *text : texts) domain.choices.push_back({stored++, text});
  return domain;
}

const Domain &onOff() {
  // Built once and shared by every on/off setting.
  static const Domain domain = named({"off", "on"});
  return domain;
}

// Texts of stored values 0 to count - 1 from a library text function.
template <typename Text>
Domain libraryTexts(uint32_t count, Text text) {
  Domain domain;
  for (uint32_t i = 0; i < count; ++i) {
    const char *found = nullptr;
    // Indexes the library rejects or leaves without text are skipped, so the stored values may
    // have gaps.
    if (text(i, &found) == VLT_RESULT_SUCCESS && found != nullptr)
      domain.choices.push_back({i, found});
  }
  return domain;
}

// The catalogue's two-line slider texts on one line: "JAPA-\nNESE" reads
// "JAPANESE", "AUTO\nSCALE" "AUTO SCALE", "\n1" "1".
std::string oneLine(const std::string &text) {
  const size_t brk = text.find('\n');
  // Only the first line break is handled; any later ones stay in the result.
  if (brk == std::string::npos) return text;
  std::string first = text.substr(0, brk);
  const std::string second = text.substr(brk + 1);
  if (first.empty()) return second;
  if (first.back() == '-') return first.substr(0, first.size() - 1) + second;
  return first + " " + second;
}

Domain beatDomain(const Library &lib, uint32_t slot, uint32_t effect) {
  // For effects where VLT_IsFxBankAppFx answers true, the domain is marked none, so parseValue
  // refuses every value and writeDocument leaves the setting out.
  if (fx::VLT_IsFxBankAppFx(lib.pid, effect, slot)) return Domain{{}, 0, 0, true};
  int32_t min = 0, max = 0;
  uint32_t ticks = 0;
  uint8_t ticksOnly = 0;
  // Without a catalogue config for the beat item, any byte value 0-255 is accepted.
  if (fx::VLT_GetFxBankFxParamConfig(lib.pid, effect, slot, kBeatItem, &min, &max, &ticks,
                                     &ticksOnly) != VLT_RESULT_SUCCESS)
    return range(0, 255);
  Domain domain;
  // Each slider position from min to max is mapped to its beat code, which is what gets stored,
  // while its text names the position. Positions whose code or text cannot be read are left out.
  for (int32_t position = min; position <= max; ++position) {
    uint32_t code = 0;
    fx::OptionalText text;
    if (fx::VLT_GetFxBankFxBeatValue(lib.pid, effect, slot, position, &code) ==
            VLT_RESULT_SUCCESS &&
        fx::VLT_GetFxBankFxParamValueText(lib.pid, effect, slot, kBeatItem, position, kUserLanguage,
                                          &text) == VLT_RESULT_SUCCESS &&
        text)
      domain.choices.push_back({code, oneLine(*text)});
  }
  return domain;
}

Domain paramDomain(const Library &lib, uint32_t slot, uint32_t effect) {
  int32_t min = 0, max = 0;
  uint32_t ticks = 0;
  uint8_t ticksOnly = 0;
  if (fx::VLT_GetFxBankFxParamConfig(lib.pid, effect, slot, kParamItem, &min, &max, &ticks,
                                     &ticksOnly) != VLT_RESULT_SUCCESS)
    return range(0, 8);
  // A parameter item with no ticks counts as a slider this effect lacks.
  if (ticks == 0) return Domain{{}, 0, 0, true};
  Domain domain;
  for (int32_t value = min; value <= max; ++value) {
    fx::OptionalText text;
    if (fx::VLT_GetFxBankFxParamValueText(lib.pid, effect, slot, kParamItem, value, kUserLanguage,
                                          &text) == VLT_RESULT_SUCCESS &&
        text)
      domain.choices.push_back({static_cast<uint32_t>(value), oneLine(*text)});
  }
  return domain;
}

Domain filterParamDomain(const Library &lib) {
  Domain domain;
  // Filter parameter texts for values 0 to 8; values without a text are skipped.
  for (int32_t value = 0; value <= 8; ++value) {
    fx::OptionalText text;
    if (fx::VLT_GetFxBankFilterParamValueText(lib.pid, 0, value, kUserLanguage, &text) ==
            VLT_RESULT_SUCCESS &&
        text)
      domain.choices.push_back({static_cast<uint32_t>(value), *text});
  }
  return domain;
}

Domain loopLengthDomain(const Library &lib) {
  Domain domain;
  // Loop lengths 0 to 6 are stored as their index.
  for (uint32_t index = 0; index <= 6; ++index) {
    fx::OptionalText text;
    if (fx::VLT_Get4BeatLoopButtonLengthText(lib.pid, index, kUserLanguage, &text) ==
            VLT_RESULT_SUCCESS &&
        text)
      domain.choices.push_back({index, *text});
  }
  return domain;
}

Domain deckDomain(const Library &lib, DeckValues values) {
  switch (values) {
    case DeckValues::OnOff:
      return onOff();
    case DeckValues::LoopLength:
      return loopLengthDomain(lib);
    case DeckValues::CutLag:
      return range(0, 255);
    case DeckValues::CrossfaderCurve:
      // Four crossfader-curve texts from the library, each stored as its index.
      return libraryTexts(4, [&](uint32_t i, const char **t) {
        return call(lib.VLT_GetCROSSFADERModeText, lib.pid, i, kUserLanguage, t);
      });
    case DeckValues::TimeMode:
      return named({"elapsed", "remaining"});
    case DeckValues::RpmButton:
      return named({"instant", "long-press"});
  }
  return range(0, 0);
}

// Accepts a decimal number or a hexadecimal number with a "0x" or "0X" prefix that fits in uint32.
// Signs, spaces, trailing text and overflow all fail: "0x1F" gives 31, while "12a" fails because
// parsing stops before "a".
std::optional<uint32_t> number(std::string_view text) {
  uint32_t value = 0;
  int base = 10;
  // "0x" alone is not taken as hex because the size must exceed 2; it is then read as decimal and
  // fails at the 'x'.
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    text.remove_prefix(2);
    base = 16;
  }
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return {};
  return value;
}

// Every caller passes one of the four slot item kinds; any other kind maps to the type item.
uint32_t slotItemOf(Kind kind) {
  switch (kind) {
    case Kind::SlotBeat:
      return kBeatItem;
    case Kind::SlotParam:
      return kParamItem;
    case Kind::SlotLevel:
      return kLevelItem;
    default:
      return kTypeItem;
  }
}

// The page's defaults of a newly chosen effect: the beat code and the
// parameter of the default slider positions, level 0.
uint32_t writeEffect(const Library &lib, const Setting &s, uint32_t effect, uint32_t send) {
  uint32_t result = VLT_RESULT_SUCCESS;
  // An effect without sliders gets only its type written; any other effect gets type, default beat
  // code, default parameter and level 0 in one call.
  if (fx::VLT_IsFxBankAppFx(lib.pid, effect, s.slot)) {
    result = call(lib.VLT_SetFXBANKBFXModeIndex, lib.pid, kController0, s.index, s.slot, kTypeItem,
                  effect, send);
  } else {
    int32_t beatPosition = 0, param = 0;
    uint32_t beatCode = 0;
    fx::VLT_GetFxBankFxDefaultParamIndex(lib.pid, effect, s.slot, kBeatItem, &beatPosition);
    fx::VLT_GetFxBankFxDefaultParamIndex(lib.pid, effect, s.slot, kParamItem, &param);
    // The default slider position is turned into the beat code the setter stores, as beatDomain
    // does for each position.
    fx::VLT_GetFxBankFxBeatValue(lib.pid, effect, s.slot, beatPosition, &beatCode);
    result = call(lib.VLT_SetFXBANKBFXModeIndexAll, lib.pid, kController0, s.index, s.slot, effect,
                  beatCode, static_cast<uint32_t>(param), 0u, send);
  }
  // A new effect starts with smoothing and Q5 off, as on the effect page.
  const uint32_t smoothing =
      call(lib.VLT_SetFXBANKBFXTAILIndex, lib.pid, kController0, s.index, s.slot, 0u, send);
  uint32_t q5 = call(lib.VLT_SetFxBankBFXQ5Mode, lib.pid, kController0, s.index, s.slot, 0u, send);
  // The Q5 setter answers 0 for success, which is folded into VLT_RESULT_SUCCESS before the
  // results are compared.
  if (q5 == 0) q5 = VLT_RESULT_SUCCESS;
  // All three writes have already been made; the first failing result is answered in the order
  // type, smoothing, Q5.
  for (uint32_t r : {result, smoothing, q5})
    if (r != VLT_RESULT_SUCCESS) return r;
  return VLT_RESULT_SUCCESS;
}

}  // namespace

Domain domainOf(const Library &lib, const Setting &s, EffectOf effect) {
  switch (s.kind) {
    case Kind::Routing:
      // Eight source texts per routing channel, each channel asked separately through s.index.
      return libraryTexts(8, [&](uint32_t i, const char **t) {
        return call(lib.VLT_GetUSBInputAudioText, lib.pid, s.index, i, kUserLanguage, t);
      });
    case Kind::OutputLevel:
      return libraryTexts(4, [&](uint32_t i, const char **t) {
        return call(lib.VLT_GetBoostLevelText, lib.pid, i, kUserLanguage, t);
      });
    case Kind::ControlTone:
      return range(0, 6);
    case Kind::FilterType:
      return libraryTexts(5, [&](uint32_t i, const char **t) {
        return call(lib.VLT_GetFXBANKFILTERModeText, lib.pid, i, kUserLanguage, t);
      });
    case Kind::FilterParam:
      return filterParamDomain(lib);
    case Kind::SlotType:
      // The effect menu is fetched per slot, so the same stored number may read differently in
      // different slots.
      return libraryTexts(23, [&](uint32_t i, const char **t) {
        return call(lib.VLT_GetFXBANKBEATEFFECTModeText, lib.pid, s.slot, i, kUserLanguage, t);
      });
    case Kind::SlotBeat:
      // Without a known effect, the beat and parameter domains fall back to plain ranges 0-255 and
      // 0-8, so only numbers are parsed for them.
      return effect ? beatDomain(lib, s.slot, *effect) : range(0, 255);
    case Kind::SlotParam:
      return effect ? paramDomain(lib, s.slot, *effect) : range(0, 8);
    case Kind::SlotLevel:
      return range(0, 127);
    case Kind::SlotSmoothing:
    case Kind::SlotQ5:
    case Kind::FaderStartSync:
      return onOff();
    case Kind::FaderStart:
      return libraryTexts(3, [&](uint32_t i, const char **t) {
        return call(lib.VLT_GetFaderStartModeText, lib.pid, i, kUserLanguage, t);
      });
    case Kind::Deck:
      // deckRow throws for an index past the deck table.
      return deckDomain(lib, deckRow(s.index).values);
  }
  return range(0, 0);
}

std::optional<uint32_t> parseValue(const Domain &domain, std::string_view text) {
  if (domain.none) return {};
  // A text match is tried before any number, so in an on/off domain "ON" gives 1.
  const std::string wanted = folded(text);
  for (const Choice &choice : domain.choices) {
    if (folded(choice.text) == wanted) return choice.stored;
  }
  const std::optional<uint32_t> n = number(text);
  if (!n) return {};
  // Where the texts are numbers themselves ("1" to "9" for 0 to 8), a
  // number is read as a text only.
  for (const Choice &choice : domain.choices) {
    if (number(choice.text)) return {};
  }
  // A plain range accepts only min to max: with 0-127, "128" is refused.
  if (domain.choices.empty()) {
    if (*n >= domain.min && *n <= domain.max) return n;
    return {};
  }
  // In a text domain a number must be one of the stored values, so in the on/off domain "1" gives
  // on and "2" is refused.
  for (const Choice &choice : domain.choices) {
    if (choice.stored == *n) return n;
  }
  return {};
}

std::string formatValue(const Domain &domain, uint32_t stored) {
  for (const Choice &choice : domain.choices) {
    // The first choice with that stored value wins; a plain range or an unlisted value prints the
    // number itself.
    if (choice.stored == stored) return choice.text;
  }
  return std::to_string(stored);
}

std::string describeDomain(const Domain &domain) {
  // Tested first because a none domain also has no choices and would otherwise print as the range
  // "0-0".
  if (domain.none) return "nothing (this effect has no such slider)";
  if (domain.choices.empty()) return std::to_string(domain.min) + "-" + std::to_string(domain.max);
  std::string text;
  for (const Choice &choice : domain.choices) text += (text.empty() ? "" : ", ") + choice.text;
  return text;
}

Read readStored(const Library &lib, const Setting &s) {
  // result starts as VLT_RESULT_INVALID_ARGUMENT, so ok() is false unless a getter answered
  // success.
  Read r;
  uint32_t other = 0;
  switch (s.kind) {
    case Kind::Routing:
      r.result = call(lib.VLT_GetCurrentUSBInputAudioIndex, lib.pid, s.index, &r.value);
      break;
    case Kind::OutputLevel:
      r.result = call(lib.VLT_GetCurrentBoostLevelIndex, lib.pid, &r.value);
      break;
    case Kind::ControlTone:
      r.result = call(lib.VLT_GetCurrentControlToneSignalLevel, lib.pid, s.index, &r.value);
      break;
    case Kind::FilterType:
      // The filter getter answers type and parameter together; `other` takes the half not wanted,
      // and FilterParam reads the second output instead.
      r.result = call(lib.VLT_GetFXBANKFILTERModeIndex, lib.pid, s.index, &r.value, &other);
      break;
    case Kind::FilterParam:
      r.result = call(lib.VLT_GetFXBANKFILTERModeIndex, lib.pid, s.index, &other, &r.value);
      break;
    case Kind::SlotType:
    case Kind::SlotBeat:
    case Kind::SlotParam:
    case Kind::SlotLevel:
      r.result = call(lib.VLT_GetFXBANKBFXModeIndex, lib.pid, s.index, s.slot, slotItemOf(s.kind),
                      &r.value);
      break;
    case Kind::SlotSmoothing:
      r.result = call(lib.VLT_GetFXBANKBFXTAILIndex, lib.pid, s.index, s.slot, &r.value);
      break;
    case Kind::SlotQ5:
      r.result = call(lib.VLT_GetCurrentFxBankBFXQ5Mode, lib.pid, s.index, s.slot, &r.value);
      break;
    case Kind::FaderStart:
      // Fader start and its sync come from one getter, split the same way as the filter.
      r.result = call(lib.VLT_GetCurrentFaderStartModeIndex, lib.pid, &r.value, &other);
      break;
    case Kind::FaderStartSync:
      r.result = call(lib.VLT_GetCurrentFaderStartModeIndex, lib.pid, &other, &r.value);
      break;
    case Kind::Deck:
      // Calls the Library member function named by the deck row's getter pointer.
      r.result = call(lib.*deckRow(s.index).get, lib.pid, &r.value);
      break;
  }
  return r;
}

EffectOf storedEffect(const Library &lib, const Setting &s) {
  uint32_t effect = 0;
  if (call(lib.VLT_GetFXBANKBFXModeIndex, lib.pid, s.index, s.slot, kTypeItem, &effect) !=
      VLT_RESULT_SUCCESS)
    return {};
  return effect;
}

std::optional<StatusRecord> readBankStatus(const Library &lib, uint32_t bank) {
  StatusRecord record{};
  if (call(lib.VLT_GetFXBankBFXStatus, lib.pid, kController0, bank, record.data()) !=
      VLT_RESULT_SUCCESS)
    return {};
  return record;
}

ControllerState readControllerState(const Library &lib) {
  ControllerState state;
  // Without a USB connection every bank stays empty, so liveValue answers empty for every setting.
  if (call(lib.VLT_IsUSBConnection, lib.pid) != VLT_RESULT_CONNECTED) return state;
  for (uint32_t bank = 0; bank < kBanks; ++bank) state.banks[bank] = readBankStatus(lib, bank);
  return state;
}

std::optional<uint32_t> liveValueIn(const StatusRecord &record, const Setting &s) {
  // For slot 2, the type is at byte 2 + 8 = 10 and the level at byte 13.
  const size_t slotByte = kFirstSlotByte + 4 * s.slot;
  switch (s.kind) {
    case Kind::FilterType:
      return record[kFilterTypeByte];
    case Kind::FilterParam:
      return record[kFilterParamByte];
    case Kind::SlotType:
    case Kind::SlotBeat:
    case Kind::SlotParam:
    case Kind::SlotLevel:
      return record[slotByte + slotItemOf(s.kind)];
    case Kind::SlotSmoothing:
      // Smoothing and Q5 keep one byte per slot in blocks of their own: slot 0's Q5 is byte 32.
      return record[kSmoothingByte + s.slot];
    case Kind::SlotQ5:
      return record[kQ5Byte + s.slot];
    // Settings outside the bank effects have no place in the record.
    default:
      return {};
  }
}

std::optional<uint32_t> liveValue(const ControllerState &state, const Setting &s) {
  switch (s.kind) {
    case Kind::FilterType:
    case Kind::FilterParam:
    case Kind::SlotType:
    case Kind::SlotBeat:
    case Kind::SlotParam:
    case Kind::SlotLevel:
    case Kind::SlotSmoothing:
    case Kind::SlotQ5:
      // The bank index is checked before indexing the array; an unread bank gives empty.
      if (s.index < kBanks && state.banks[s.index]) return liveValueIn(*state.banks[s.index], s);
      return {};
    default:
      return {};
  }
}

EffectOf liveEffect(const ControllerState &state, const Setting &s) {
  // Copies the setting with the kind changed to the type, so a beat or parameter setting finds the
  // live effect of its own bank and slot.
  Setting type = s;
  type.kind = Kind::SlotType;
  return liveValue(state, type);
}

// True exactly for the bank effect settings, whose setters take the send argument.
bool canStoreWithoutSending(const Setting &s) {
  switch (s.kind) {
    case Kind::FilterType:
    case Kind::FilterParam:
    case Kind::SlotType:
    case Kind::SlotBeat:
    case Kind::SlotParam:
    case Kind::SlotLevel:
    case Kind::SlotSmoothing:
    case Kind::SlotQ5:
      return true;
    default:
      return false;
  }
}

uint32_t writeValue(const Library &lib, const Setting &s, uint32_t value, bool sendFlag) {
  const uint32_t send = sendFlag ? 1 : 0;
  uint32_t type = 0, param = 0, mode = 0, sync = 0;
  switch (s.kind) {
    case Kind::Routing:
      return call(lib.VLT_SetUSBInputAudio, lib.pid, s.index, value);
    case Kind::OutputLevel:
      return call(lib.VLT_SetBoostLevelIndex, lib.pid, value);
    case Kind::ControlTone:
      return call(lib.VLT_SetControlToneSignalLevel, lib.pid, s.index, value);
    case Kind::FilterType:
    case Kind::FilterParam:
      // The filter setter writes type and parameter together, so the current pair is read first
      // and only the half this setting names is replaced.
      call(lib.VLT_GetFXBANKFILTERModeIndex, lib.pid, s.index, &type, &param);
      (s.kind == Kind::FilterType ? type : param) = value;
      return call(lib.VLT_SetFXBANKFILTERModeIndex, lib.pid, kController0, s.index, type, param,
                  send);
    case Kind::SlotType:
      // Choosing an effect also resets its sliders, smoothing and Q5 through writeEffect.
      return writeEffect(lib, s, value, send);
    case Kind::SlotBeat:
    case Kind::SlotParam:
    case Kind::SlotLevel:
      return call(lib.VLT_SetFXBANKBFXModeIndex, lib.pid, kController0, s.index, s.slot,
                  slotItemOf(s.kind), value, send);
    case Kind::SlotSmoothing:
      return call(lib.VLT_SetFXBANKBFXTAILIndex, lib.pid, kController0, s.index, s.slot, value,
                  send);
    case Kind::SlotQ5: {
      // This setter answers the write's own status when it sent: 0 is success.
      const uint32_t r =
          call(lib.VLT_SetFxBankBFXQ5Mode, lib.pid, kController0, s.index, s.slot, value, send);
      return r == 0 ? VLT_RESULT_SUCCESS : r;
    }
    case Kind::FaderStart:
    case Kind::FaderStartSync:
      // As with the filter, the current mode and sync are read and only the named half is
      // replaced.
      call(lib.VLT_GetCurrentFaderStartModeIndex, lib.pid, &mode, &sync);
      (s.kind == Kind::FaderStart ? mode : sync) = value;
      return call(lib.VLT_SetFaderStartModeIndex, lib.pid, mode, sync);
    case Kind::Deck:
      // Calls the Library member function named by the deck row's setter pointer.
      return call(lib.*deckRow(s.index).set, lib.pid, value);
  }
  // Reached only for a Kind value outside the enumerators.
  return VLT_RESULT_INVALID_ARGUMENT;
}

}  // namespace luma::cli
