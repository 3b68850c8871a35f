// fx recall A|B and fx save A|B, as the buttons of the effect page: a
// stored bank written into the live bank, or the live bank written into a
// stored one. Both go to the controller when one is connected.
#include <cctype>
#include <memory>

#include "tools/luma-k90/commands.h"
#include "tools/luma-k90/output.h"
#include "tools/luma-k90/setting_values.h"

namespace luma::cli {
namespace {

// Every setter gets a null device interface and addresses the library through pid.
constexpr VLTDeviceInterfaceRef kController0 = nullptr;
// A stored filter value of 255 reads as unset.
constexpr uint32_t kUnset = 255;
// A recalled filter that reads as unset becomes this one, as on the page.
constexpr uint32_t kRecallFilterType = 0;
constexpr uint32_t kRecallFilterParam = 8;

struct SlotValues {
  uint32_t items[4] = {};  // effect, beat code, parameter, depth
  uint32_t smoothing = 0;
  uint32_t q5 = 0;
};

struct BankValues {
  uint32_t filterType = 0;
  uint32_t filterParam = 0;
  SlotValues slots[kSlots];
};

// Getter results are ignored, so a failed read leaves its value at 0.
BankValues storedBank(const Library &lib, uint32_t bank) {
  BankValues v;
  call(lib.VLT_GetFXBANKFILTERModeIndex, lib.pid, bank, &v.filterType, &v.filterParam);
  for (uint32_t slot = 0; slot < kSlots; ++slot) {
    SlotValues &s = v.slots[slot];
    for (uint32_t item = 0; item < 4; ++item)
      call(lib.VLT_GetFXBANKBFXModeIndex, lib.pid, bank, slot, item, &s.items[item]);
    call(lib.VLT_GetFXBANKBFXTAILIndex, lib.pid, bank, slot, &s.smoothing);
    call(lib.VLT_GetCurrentFxBankBFXQ5Mode, lib.pid, bank, slot, &s.q5);
  }
  return v;
}

// Record layout: 0 filter type, 1 filter parameter, items at 2 + 4 * slot + item, smoothing at 26
// + slot, Q5 at 32 + slot; slot 1, item 3 is at 9.
BankValues bankOfRecord(const StatusRecord &r) {
  BankValues v;
  v.filterType = r[0];
  v.filterParam = r[1];
  for (uint32_t slot = 0; slot < kSlots; ++slot) {
    for (uint32_t item = 0; item < 4; ++item) v.slots[slot].items[item] = r[2 + 4 * slot + item];
    v.slots[slot].smoothing = r[26 + slot];
    v.slots[slot].q5 = r[32 + slot];
  }
  return v;
}

// Writes a whole bank; answers the first result that was not success.
uint32_t writeBank(const Library &lib, uint32_t bank, const BankValues &v, uint32_t send) {
  // `first` changes only on the first failure; later failures do not overwrite it.
  uint32_t first = VLT_RESULT_SUCCESS;
  auto keep = [&](uint32_t r) {
    if (first == VLT_RESULT_SUCCESS && r != VLT_RESULT_SUCCESS) first = r;
  };
  keep(call(lib.VLT_SetFXBANKFILTERModeIndex, lib.pid, kController0, bank, v.filterType,
            v.filterParam, send));
  for (uint32_t slot = 0; slot < kSlots; ++slot) {
    const SlotValues &s = v.slots[slot];
    keep(call(lib.VLT_SetFXBANKBFXModeIndexAll, lib.pid, kController0, bank, slot, s.items[0],
              s.items[1], s.items[2], s.items[3], send));
    // Only 0 counts as success for the Q5 setter; any other value is kept as the result.
    const uint32_t q5 =
        call(lib.VLT_SetFxBankBFXQ5Mode, lib.pid, kController0, bank, slot, s.q5, send);
    keep(q5 == 0 ? VLT_RESULT_SUCCESS : q5);
    keep(call(lib.VLT_SetFXBANKBFXTAILIndex, lib.pid, kController0, bank, slot, s.smoothing, send));
  }
  return first;
}

// Accepts only a single letter in either case; anything else gives an empty optional, which runFx
// turns into a usage error.
std::optional<uint32_t> bankOfLetter(const std::string &letter) {
  if (letter == "A" || letter == "a") return 0;
  if (letter == "B" || letter == "b") return 1;
  return {};
}

int runFx(Context &ctx, const std::string &letter, bool save) {
  const std::optional<uint32_t> bank = bankOfLetter(letter);
  if (!bank) return fail(kExitUsage, "the bank is A or B, not '" + letter + "'");
  const Library *lib = ctx.library();
  if (lib == nullptr) return kExitRefused;
  const bool connected = call(lib->VLT_IsUSBConnection, lib->pid) == VLT_RESULT_CONNECTED;
  // With send 0 the setters change only the settings file.
  const uint32_t send = connected ? 1 : 0;
  uint32_t result = VLT_RESULT_SUCCESS;
  if (save) {
    // What the controller plays now, or what was stored of it.
    const std::optional<StatusRecord> live =
        connected ? readBankStatus(*lib, kLiveBank) : std::nullopt;
    result = writeBank(*lib, *bank, live ? bankOfRecord(*live) : storedBank(*lib, kLiveBank), send);
  } else {
    BankValues v = storedBank(*lib, *bank);
    // Either half unset replaces both halves with type 0 and parameter 8.
    if (v.filterType == kUnset || v.filterParam == kUnset) {
      v.filterType = kRecallFilterType;
      v.filterParam = kRecallFilterParam;
    }
    result = writeBank(*lib, kLiveBank, v, send);
  }
  const std::string what = save ? "live bank saved into bank " + letter
                                : "bank " + letter + " recalled into the live bank";
  // Checked before the write result, so a vanished controller gets its own message rather than a
  // failed-result one.
  if (connected && controllerWentAway(*lib))
    return fail(kExitRefused, "fx: " + what +
                                  " in the settings file; the controller went away during the "
                                  "request");
  if (result != VLT_RESULT_SUCCESS)
    return fail(kExitRefused, "fx: " + what +
                                  " in the settings file, but the controller did not "
                                  "take it (" +
                                  resultText(result) + ")");
  // Without a controller the run still succeeds, with a warning that only the file changed.
  if (!connected) warn("no controller is connected: " + what + " in the settings file only");
  if (ctx.json) {
    JsonObject o;
    o["done"] = picojson::value(what);
    o["sent"] = picojson::value(connected);
    printJson(picojson::value(o));
  } else {
    std::string line = what + ".";
    // Capitalises the first letter: "bank A recalled…" prints as "Bank A recalled…".
    line[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(line[0])));
    std::printf("%s\n", line.c_str());
  }
  return kExitDone;
}

}  // namespace

void addFxCommands(CLI::App &app, Context &ctx, int &exitCode) {
  CLI::App *fx = app.add_subcommand("fx", "Effect banks A and B");
  fx->require_subcommand(1);
  // One string is shared by both subcommands and kept alive by the callbacks;
  // require_subcommand(1) means only one of them fills and reads it.
  auto letter = std::make_shared<std::string>();
  CLI::App *recall = fx->add_subcommand("recall", "Bank A or B into the live bank");
  recall->add_option("BANK", *letter, "A or B")->required();
  // ctx and exitCode are captured by reference, the shared string by value.
  recall->callback([&, letter] { exitCode = runFx(ctx, *letter, false); });
  CLI::App *save = fx->add_subcommand("save", "The live bank into bank A or B");
  save->add_option("BANK", *letter, "A or B")->required();
  save->callback([&, letter] { exitCode = runFx(ctx, *letter, true); });
}

}  // namespace luma::cli
