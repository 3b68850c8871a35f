// The bank item calls against a recording stand-in for the settings
// library: what reaches the library in which order, the refusals that must
// not reach it, the retry without a device handle, and the log lines.
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "common/fx_catalogue/fx_catalogue.h"
#include "platform/log.h"

namespace luma::fx {
namespace {

// Product identifier passed to every call; the recorder keeps it as the first argument, which is
// why every expected argument list starts with 20.
constexpr uint32_t kPid = 20;

// One captured library call. The defaulted equality compares the function name, the handle and the
// whole argument list, so a test can compare complete call sequences with EXPECT_EQ.
struct LibraryCall {
  std::string function;
  // nullptr for the getters, which take no handle, and for the retried call that drops the handle.
  VLTDeviceInterfaceRef device;
  std::vector<uint32_t> arguments;  // after the device handle, product identifier first
  bool operator==(const LibraryCall &) const = default;
};

// The recording library: every call is kept; results come from `answers`
// in order (100 once they run out); getters output `storedValue`.
struct Recorder {
  // Kept in arrival order. Tests compare the whole vector, so an extra, missing or reordered call
  // fails.
  std::vector<LibraryCall> calls;
  // Consumed front first. For example, {106, 107} gives 106 to the first call and 107 to the
  // retry; any later call gets 100.
  std::deque<uint32_t> answers;
  // Written to a getter's output before the call is recorded. Tests override it with 35 or 0x23 so
  // the value is recognisable.
  uint32_t storedValue = 0x2A;

  // Each call is recorded before its answer is chosen, so calls that get 100 still appear in
  // `calls`.
  uint32_t record(const char *function, VLTDeviceInterfaceRef device,
                  std::vector<uint32_t> arguments) {
    calls.push_back({function, device, std::move(arguments)});
    // 100 is the answer the tests treat as success; a test that sets no answers sees every call
    // succeed.
    if (answers.empty()) return 100;
    const uint32_t answer = answers.front();
    answers.pop_front();
    return answer;
  }
};
// The library slots are filled with free functions that cannot reach a fixture member, so they
// share this global. SetUp and several tests reset it with Recorder{} so that neither calls nor
// answers carry over.
Recorder recorder;

// `send` arrives as a number, so a `true` from the caller is recorded as 1. Argument order matches
// the expected lists in bankCases.
VLTResult SetItem(uint32_t pid, VLTDeviceInterfaceRef device, uint32_t bank, uint32_t slot,
                  uint32_t item, uint32_t value, uint32_t send) {
  return recorder.record("SetFXBANKBFXModeIndex", device, {pid, bank, slot, item, value, send});
}
VLTResult SetAll(uint32_t pid, VLTDeviceInterfaceRef device, uint32_t bank, uint32_t slot,
                 uint32_t effect, uint32_t beat, uint32_t parameter, uint32_t depth,
                 uint32_t send) {
  return recorder.record("SetFXBANKBFXModeIndexAll", device,
                         {pid, bank, slot, effect, beat, parameter, depth, send});
}
// The output is written only when the pointer is non-null. The recorded device is always nullptr
// because the getter has no handle parameter.
VLTResult GetItem(uint32_t pid, uint32_t bank, uint32_t slot, uint32_t item, uint32_t *value) {
  if (value) *value = recorder.storedValue;
  return recorder.record("GetFXBANKBFXModeIndex", nullptr, {pid, bank, slot, item});
}
VLTResult SetTail(uint32_t pid, VLTDeviceInterfaceRef device, uint32_t bank, uint32_t slot,
                  uint32_t smoothing, uint32_t send) {
  return recorder.record("SetFXBANKBFXTAILIndex", device, {pid, bank, slot, smoothing, send});
}
VLTResult GetTail(uint32_t pid, uint32_t bank, uint32_t slot, uint32_t *smoothing) {
  if (smoothing) *smoothing = recorder.storedValue;
  return recorder.record("GetFXBANKBFXTAILIndex", nullptr, {pid, bank, slot});
}
VLTResult SetQ5(uint32_t pid, VLTDeviceInterfaceRef device, uint32_t bank, uint32_t slot,
                uint32_t mode, uint32_t send) {
  return recorder.record("SetFxBankBFXQ5Mode", device, {pid, bank, slot, mode, send});
}
VLTResult GetQ5(uint32_t pid, uint32_t bank, uint32_t slot, uint32_t *mode) {
  if (mode) *mode = recorder.storedValue;
  return recorder.record("GetCurrentFxBankBFXQ5Mode", nullptr, {pid, bank, slot});
}
// Byte i of the record is set to i, so StatusRecordIsReadInItsLayout can tell which byte each
// decoded field came from. Only pid and bank are recorded: no kind or slot reaches this function.
VLTResult GetStatus(uint32_t pid, VLTDeviceInterfaceRef device, uint32_t bank,
                    uint8_t record[VLT_FX_STATUS_SIZE]) {
  for (int i = 0; i < VLT_FX_STATUS_SIZE; ++i) record[i] = static_cast<uint8_t>(i);
  return recorder.record("GetFXBankBFXStatus", device, {pid, bank});
}
// The resend functions return a plain uint32_t rather than VLTResult, but they are recorded and
// answered like the others.
uint32_t ResendSmoothing(uint32_t pid, VLTDeviceInterfaceRef device, uint32_t bank, uint32_t slot) {
  return recorder.record("SetCurrentFxBankBFXSmoothingMode", device, {pid, bank, slot});
}
uint32_t ResendQ5(uint32_t pid, VLTDeviceInterfaceRef device, uint32_t bank, uint32_t slot) {
  return recorder.record("SetCurrentFxBankBFXQ5Mode", device, {pid, bank, slot});
}

// debugLevelFrk points here, so a test switches logging on or off by writing this variable after
// installing the library.
uint32_t debugLevel = 0;

// Binds every slot of FxBankLibrary to a recording function. NothingIsLoggedWithoutDebugging takes
// a copy and clears one field before installing it.
FxBankLibrary recordingLibrary() {
  FxBankLibrary library;
  library.SetFXBANKBFXModeIndex = SetItem;
  library.SetFXBANKBFXModeIndexAll = SetAll;
  library.GetFXBANKBFXModeIndex = GetItem;
  library.SetFXBANKBFXTAILIndex = SetTail;
  library.GetFXBANKBFXTAILIndex = GetTail;
  library.SetFxBankBFXQ5Mode = SetQ5;
  library.GetCurrentFxBankBFXQ5Mode = GetQ5;
  library.GetFXBankBFXStatus = GetStatus;
  library.SetCurrentFxBankBFXSmoothingMode = ResendSmoothing;
  library.SetCurrentFxBankBFXQ5Mode = ResendQ5;
  library.debugLevelFrk = &debugLevel;
  return library;
}

// A handle is only passed along, never used.
const auto kHandle = reinterpret_cast<VLTDeviceInterfaceRef>(0x1000);

class FxBankCalls : public ::testing::Test {
 protected:
  void SetUp() override {
    // Reset before installing the library so no calls or queued answers from an earlier test
    // remain.
    recorder = Recorder{};
    debugLevel = 0;
    installFxBankLibrary(recordingLibrary());
    // The sink lambda captures `this`, so TearDown must clear the sink before the fixture is
    // destroyed.
    platform::setLogSink([this](const std::string &line) { logLines.push_back(line); });
  }
  void TearDown() override {
    platform::setLogSink(nullptr);
    // Installing an empty library leaves every function unbound; as AnUnboundFunctionAnswers102
    // shows, unbound calls answer 102.
    installFxBankLibrary(FxBankLibrary{});
  }

  std::vector<std::string> logLines;
  // Shared output buffers handed to every case's call; getters write into `value` and the status
  // call into `status`.
  uint32_t value = 0;
  FxStatusRecord status{};
};

// One bank call made with the given kind and slot, and the library call it
// must turn into when both are valid.
struct BankCase {
  const char *name;
  // Kind and slot are parameters so one case can be run both with valid values (0, 3) and with
  // refused ones. Each lambda ignores the outputs it does not use.
  std::function<uint32_t(uint32_t kind, uint32_t slot, uint32_t *value, FxStatusRecord *)> call;
  LibraryCall expected;  // for kind 0, slot 3
};

// Each case fixes its own bank and other arguments. For example, VLT_SetFxBankFx(kPid, kHandle, 2,
// kind, slot, 1, 0x0A, true) must become {20, 2, 3, 1, 0x0A, 1}: the kind is checked but not
// forwarded, and `true` becomes 1.
std::vector<BankCase> bankCases() {
  return {
      {"SetFxBankFx",
       [](uint32_t kind, uint32_t slot, uint32_t *, FxStatusRecord *) {
         return VLT_SetFxBankFx(kPid, kHandle, 2, kind, slot, 1, 0x0A, true);
       },
       {"SetFXBANKBFXModeIndex", kHandle, {20, 2, 3, 1, 0x0A, 1}}},
      {"SetFxBankFxAll",
       [](uint32_t kind, uint32_t slot, uint32_t *, FxStatusRecord *) {
         return VLT_SetFxBankFxAll(kPid, kHandle, 1, kind, slot, 13, 12, 8, 100, false);
       },
       {"SetFXBANKBFXModeIndexAll", kHandle, {20, 1, 3, 13, 12, 8, 100, 0}}},
      {"GetFxBankFx",
       [](uint32_t kind, uint32_t slot, uint32_t *value, FxStatusRecord *) {
         return VLT_GetFxBankFx(kPid, 0, kind, slot, 2, value);
       },
       {"GetFXBANKBFXModeIndex", nullptr, {20, 0, 3, 2}}},
      {"SetFxBankFxSmoothingMode",
       [](uint32_t kind, uint32_t slot, uint32_t *, FxStatusRecord *) {
         return VLT_SetFxBankFxSmoothingMode(kPid, kHandle, 2, kind, slot, 1, true);
       },
       {"SetFXBANKBFXTAILIndex", kHandle, {20, 2, 3, 1, 1}}},
      {"GetCurrentFxBankFxSmoothingMode",
       [](uint32_t kind, uint32_t slot, uint32_t *value, FxStatusRecord *) {
         return VLT_GetCurrentFxBankFxSmoothingMode(kPid, 1, kind, slot, value);
       },
       {"GetFXBANKBFXTAILIndex", nullptr, {20, 1, 3}}},
      {"SetCurrentFxBankFxSmoothingMode",
       [](uint32_t kind, uint32_t slot, uint32_t *, FxStatusRecord *) {
         return VLT_SetCurrentFxBankFxSmoothingMode(kPid, kHandle, 0, kind, slot);
       },
       {"SetCurrentFxBankBFXSmoothingMode", kHandle, {20, 0, 3}}},
      {"SetFxBankFXQ5Mode",
       [](uint32_t kind, uint32_t slot, uint32_t *, FxStatusRecord *) {
         return VLT_SetFxBankFXQ5Mode(kPid, kHandle, 2, kind, slot, 1, false);
       },
       {"SetFxBankBFXQ5Mode", kHandle, {20, 2, 3, 1, 0}}},
      {"GetCurrentFxBankFXQ5Mode",
       [](uint32_t kind, uint32_t slot, uint32_t *value, FxStatusRecord *) {
         return VLT_GetCurrentFxBankFXQ5Mode(kPid, 2, kind, slot, value);
       },
       {"GetCurrentFxBankBFXQ5Mode", nullptr, {20, 2, 3}}},
      {"SetCurrentFxBankFXQ5Mode",
       [](uint32_t kind, uint32_t slot, uint32_t *, FxStatusRecord *) {
         return VLT_SetCurrentFxBankFXQ5Mode(kPid, kHandle, 1, kind, slot);
       },
       {"SetCurrentFxBankBFXQ5Mode", kHandle, {20, 1, 3}}},
      {"GetFXBankFxStatus",
       [](uint32_t kind, uint32_t, uint32_t *, FxStatusRecord *status) {
         // The status call has no slot, so the second lambda parameter is unnamed and the slot
         // argument of the case is ignored.
         return VLT_GetFXBankFxStatus(kPid, kHandle, 2, kind, status);
       },
       {"GetFXBankBFXStatus", kHandle, {20, 2}}},
  };
}

// Each case gets the answer 107 and must return it unchanged, which proves results are passed
// through and not remapped. Exactly one library call must be recorded.
TEST_F(FxBankCalls, EachCallReachesItsLibraryFunctionWithItsArgumentsInOrder) {
  for (const BankCase &bankCase : bankCases()) {
    // Reset per case; without it, calls from earlier cases would pile up and break the
    // whole-vector comparison.
    recorder = Recorder{};
    recorder.answers = {107};
    EXPECT_EQ(bankCase.call(0, 3, &value, &status), 107u) << bankCase.name;
    EXPECT_EQ(recorder.calls, std::vector<LibraryCall>{bankCase.expected}) << bankCase.name;
  }
}

// No answers are queued, so each getter gets 100 and must copy the library's 35 into its output.
TEST_F(FxBankCalls, GettersHandBackWhatTheLibraryFound) {
  recorder.storedValue = 35;
  EXPECT_EQ(VLT_GetFxBankFx(kPid, 2, 0, 3, 1, &value), 100u);
  EXPECT_EQ(value, 35u);
  value = 0;
  EXPECT_EQ(VLT_GetCurrentFxBankFxSmoothingMode(kPid, 2, 0, 3, &value), 100u);
  EXPECT_EQ(value, 35u);
  value = 0;
  EXPECT_EQ(VLT_GetCurrentFxBankFXQ5Mode(kPid, 2, 0, 3, &value), 100u);
  EXPECT_EQ(value, 35u);
}

// Kinds 1, 2 and 0xFFFFFFFF, and slot 6, are refused with 102 and leave the output at 5. The final
// check covers every refusal at once: none of them may reach the library.
TEST_F(FxBankCalls, AnotherKindOrASlotAbove5NeverReachesTheLibrary) {
  for (const BankCase &bankCase : bankCases()) {
    for (uint32_t kind : {1u, 2u, 0xFFFFFFFFu}) {
      value = 5;
      EXPECT_EQ(bankCase.call(kind, 3, &value, &status), 102u) << bankCase.name;
      EXPECT_EQ(value, 5u) << bankCase.name;
    }
    if (bankCase.expected.function != "GetFXBankBFXStatus") {  // the status has no slot
      EXPECT_EQ(bankCase.call(0, 6, &value, &status), 102u) << bankCase.name;
    }
  }
  EXPECT_TRUE(recorder.calls.empty());
}

TEST_F(FxBankCalls, AnUnboundFunctionAnswers102) {
  // Replaces the recording library installed by SetUp, so every slot is unbound for this test
  // only.
  installFxBankLibrary(FxBankLibrary{});
  for (const BankCase &bankCase : bankCases()) {
    EXPECT_EQ(bankCase.call(0, 3, &value, &status), 102u) << bankCase.name;
  }
}

// The first answer 106 makes the call repeat with the same arguments but with a null device; the
// retry's 107 is what the caller gets. Cases without a handle are skipped.
TEST_F(FxBankCalls, HeldControllerIsRetriedOnceWithoutTheHandle) {
  for (const BankCase &bankCase : bankCases()) {
    if (bankCase.expected.device == nullptr) continue;  // getters of stored values
    recorder = Recorder{};
    recorder.answers = {106, 107};
    const uint32_t result = bankCase.call(0, 3, &value, &status);
    LibraryCall retry = bankCase.expected;
    retry.device = nullptr;
    // Three functions are excluded: for them 106 is returned as is, after a single recorded call.
    const bool retries = bankCase.expected.function != "SetFxBankBFXQ5Mode" &&
                         bankCase.expected.function != "SetCurrentFxBankBFXSmoothingMode" &&
                         bankCase.expected.function != "SetCurrentFxBankBFXQ5Mode";
    if (retries) {
      EXPECT_EQ(result, 107u) << bankCase.name;  // the second answer
      EXPECT_EQ(recorder.calls, (std::vector<LibraryCall>{bankCase.expected, retry}))
          << bankCase.name;
    } else {
      // The Q5 writer has no retry; the resend functions retry on their own.
      EXPECT_EQ(result, 106u) << bankCase.name;
      EXPECT_EQ(recorder.calls.size(), 1u) << bankCase.name;
    }
  }
}

// Only 106 triggers the retry. Each of 100, 107 and 102 must be returned unchanged after exactly
// one call.
TEST_F(FxBankCalls, SuccessOrOtherFailuresAreNotRetried) {
  for (uint32_t answer : {100u, 107u, 102u}) {
    recorder = Recorder{};
    recorder.answers = {answer};
    EXPECT_EQ(VLT_SetFxBankFx(kPid, kHandle, 2, 0, 0, 3, 64, true), answer);
    EXPECT_EQ(recorder.calls.size(), 1u);
  }
}

TEST_F(FxBankCalls, ItemCallsLogALineEachWhileDebugging) {
  debugLevel = 1;
  recorder.storedValue = 0x23;
  // Trace: the first SetFxBankFx takes 100; SetFxBankFxAll takes 106, then its retry takes 107,
  // giving one log line that shows 107; GetFxBankFx finds the queue empty and gets 100, logging
  // the stored 0x23. The refused calls take no answer and log 102.
  recorder.answers = {100, 106, 107};
  VLT_SetFxBankFx(kPid, kHandle, 2, 0, 3, 1, 0x0A, true);
  VLT_SetFxBankFxAll(kPid, kHandle, 1, 0, 5, 13, 0xF0, 8, 100, false);
  VLT_GetFxBankFx(kPid, 0, 0, 4, 1, &value);
  VLT_SetFxBankFx(kPid, kHandle, 2, 1, 3, 2, 4, true);  // refused kind: logged too
  value = 0x11;
  VLT_GetFxBankFx(kPid, 0, 7, 4, 1, &value);                      // refused: the output as it was
  VLT_SetFxBankFxSmoothingMode(kPid, kHandle, 2, 0, 3, 1, true);  // not an item call
  // Numbers after param and beat print in lowercase hexadecimal with 0x, and send prints as 0 or
  // 1. The smoothing call adds no line.
  EXPECT_EQ(logLines,
            (std::vector<std::string>{
                "VLT_SetFxBankFx(bank=2, type=0, pos=3, item=1, param=0xa, send=1) returns 100",
                "VLT_SetFxBankFxAll(bank=1, type=0, pos=5, type=13, beat=0xf0, param=0x8, "
                "send=0) returns 107",
                "VLT_GetFxBankFx(bank=0, type=0, pos=4, item=1, param=0x23) returns 100",
                "VLT_SetFxBankFx(bank=2, type=1, pos=3, item=2, param=0x4, send=1) returns 102",
                "VLT_GetFxBankFx(bank=0, type=7, pos=4, item=1, param=0x11) returns 102",
            }));
}

// Logging stays off while debugLevel is 0. It also stays off when debugLevelFrk is null, even
// after debugLevel is set to 1.
TEST_F(FxBankCalls, NothingIsLoggedWithoutDebugging) {
  VLT_SetFxBankFx(kPid, kHandle, 2, 0, 3, 1, 0x0A, true);
  VLT_SetFxBankFxAll(kPid, kHandle, 1, 0, 5, 13, 0xF0, 8, 100, false);
  VLT_GetFxBankFx(kPid, 0, 0, 4, 1, &value);
  installFxBankLibrary([] {
    FxBankLibrary library = recordingLibrary();
    library.debugLevelFrk = nullptr;  // no flag reads as 0
    return library;
  }());
  debugLevel = 1;
  VLT_GetFxBankFx(kPid, 0, 0, 4, 1, &value);
  EXPECT_TRUE(logLines.empty());
}

TEST_F(FxBankCalls, StatusRecordIsReadInItsLayout) {
  // With byte i set to i, the expected fields follow: filterType is byte 0, filterParameter byte
  // 1, items[slot][item] byte 2 + 4*slot + item (slot 5, item 3 is byte 25), smoothing bytes 26 to
  // 31 and q5Mode bytes 32 to 37.
  ASSERT_EQ(VLT_GetFXBankFxStatus(kPid, kHandle, 2, 0, &status), 100u);
  const FxBankStatus read = readFxBankStatus(status);  // the stand-in sets byte i to i
  EXPECT_EQ(read.filterType, 0);
  EXPECT_EQ(read.filterParameter, 1);
  for (int slot = 0; slot < 6; ++slot) {
    for (int item = 0; item < 4; ++item) {
      EXPECT_EQ(read.items[slot][item], 2 + 4 * slot + item) << slot << "/" << item;
    }
    EXPECT_EQ(read.smoothing[slot], 26 + slot);
    EXPECT_EQ(read.q5Mode[slot], 32 + slot);
  }
  // A null record is refused with 102.
  EXPECT_EQ(VLT_GetFXBankFxStatus(kPid, kHandle, 2, 0, nullptr), 102u);
}

}  // namespace
}  // namespace luma::fx
