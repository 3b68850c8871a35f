// Cost of the setting families on a settings file of about 160 keys with
// one emulated controller: a stored getter, a broadcast setter (with and
// without the controller), an effect setter that sends, and the auto-setup
// tool's whole restore pass, also from the controller's plug-in with the
// library's USB context not yet set up (as in a freshly started tool).
#include <string>

#include <benchmark/benchmark.h>

#include "Framework/include/LUMA-K90Setup.h"
#include "common/restore/restore_settings.h"
#include "emulator/testbed/test_bed.h"
#include "platform/usb.h"
#include "tests/Framework/settings_test_env.h"

namespace {

constexpr uint32_t kPid = VLT_PRODUCT_ID;
constexpr size_t kFileKeys = 160;

// Every key the library writes (128) and the keys of the other programs,
// then filler keys up to kFileKeys.
void fillSettingsFile(const luma::test::TempHome &home) {
  for (uint32_t bank = 0; bank < 3; ++bank) {
    VLT_SetFXBANKFILTERModeIndex(kPid, nullptr, bank, 1, 2, 0);
    for (uint32_t slot = 0; slot < 6; ++slot) {
      VLT_SetFXBANKBFXModeIndexAll(kPid, nullptr, bank, slot, slot, 10, 4, 64, 0);
      VLT_SetFXBANKBFXTAILIndex(kPid, nullptr, bank, slot, 1, 0);
      VLT_SetFxBankBFXQ5Mode(kPid, nullptr, bank, slot, 0, 0);
    }
  }
  for (uint32_t channel = 0; channel < 3; ++channel) VLT_SetUSBInputAudio(kPid, channel, 3);
  VLT_SetBoostLevelIndex(kPid, 1);
  VLT_SetControlToneSignalLevel(kPid, 0, 3);
  VLT_SetControlToneSignalLevel(kPid, 1, 4);
  VLT_Set4BEATLOOPBUTTONTypeIndex(kPid, 1);
  VLT_Set4BeatLoopButtonLengthIndex(kPid, 4);
  VLT_SetPADModeIndex(kPid, 0);
  VLT_SetFaderStartModeIndex(kPid, 1, 1);
  VLT_SetCROSSFADERCUTLAGIndex(kPid, 20);
  VLT_SetCROSSFADERCUTLAGModeIndex(kPid, 2);
  VLT_SetTimeModeIndex(kPid, 0);
  VLT_SetHotCueCntDwnIndex(kPid, 1);
  VLT_SetRpmButtonModeIndex(kPid, 1);
  VLT_SetSlowSpeedStabilizerModeIndex(kPid, 0);
  luma::platform::PlistDict settings = home.settings();
  settings.setInteger("currentTab", 2);
  settings.setInteger("posx", 240);
  settings.setInteger("posy", 180);
  settings.setBool("launch", false);
  settings.setInteger("loginitem", 1);
  settings.setString("deviceVersion", "1.02");
  settings.setString("deviceSerial", "0123456789AB");
  settings.setString("appConnected", "a DJ application");
  settings.setString("dateConnected", "2026-12-12 10:00:00");
  settings.setInteger("doesSend", 0);
  for (int i = 0; settings.size() < kFileKeys; ++i)
    settings.setString("other_" + std::to_string(i), "a value of some length");
  home.writeSettings(settings);
}

luma::restore::RestoreFunctions restoreFunctions() {
  luma::restore::RestoreFunctions fn;
  fn.initializeFramework = VLT_InitializeFramework;
  fn.getProductId = VLT_GetProductId;
  fn.resendRouting = VLT_SetCurrentUSBInputAudio;
  fn.resendOutputLevel = VLT_SetCurrentBoostLevelIndex;
  fn.resendMidiChannel = VLT_SetCurrentMidiChannelIndex;
  fn.getFilter = VLT_GetFXBANKFILTERModeIndex;
  fn.setFilter = VLT_SetFXBANKFILTERModeIndex;
  fn.getSlotItem = VLT_GetFXBANKBFXModeIndex;
  fn.setSlot = VLT_SetFXBANKBFXModeIndexAll;
  fn.getSmoothing = VLT_GetFXBANKBFXTAILIndex;
  fn.setSmoothing = VLT_SetFXBANKBFXTAILIndex;
  fn.getQ5Mode = VLT_GetCurrentFxBankBFXQ5Mode;
  fn.setQ5Mode = VLT_SetFxBankBFXQ5Mode;
  const luma::restore::DeckSettingFunctions deck[] = {
      {VLT_Get4BEATLOOPBUTTONTypeIndex, VLT_Set4BEATLOOPBUTTONTypeIndex},
      {VLT_GetCurrent4BeatLoopButtonLengthIndex, VLT_Set4BeatLoopButtonLengthIndex},
      {VLT_GetPADModeIndex, VLT_SetPADModeIndex},
      {VLT_GetCROSSFADERCUTLAGIndex, VLT_SetCROSSFADERCUTLAGIndex},
      {VLT_GetCROSSFADERCUTLAGModeIndex, VLT_SetCROSSFADERCUTLAGModeIndex},
      {VLT_GetTimeModeIndex, VLT_SetTimeModeIndex},
      {VLT_GetHotCueCntDwnIndex, VLT_SetHotCueCntDwnIndex},
      {VLT_GetRpmButtonModeIndex, VLT_SetRpmButtonModeIndex},
      {VLT_GetSlowSpeedStabilizerModeIndex, VLT_SetSlowSpeedStabilizerModeIndex},
  };
  for (int i = 0; i < luma::restore::kDeckSettingCount; ++i) fn.deck[i] = deck[i];
  fn.postAutoSetup = VLT_PostAutoSetupNotification;
  return fn;
}

void BM_StoredGetter(benchmark::State &state) {
  uint32_t value = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(VLT_GetFXBANKBFXModeIndex(kPid, 2, 3, 1, &value));
  }
}
BENCHMARK(BM_StoredGetter)->Unit(benchmark::kMicrosecond);

void BM_BroadcastSetter(benchmark::State &state) {
  uint32_t index = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(VLT_SetPADModeIndex(kPid, index ^= 1));
  }
}
BENCHMARK(BM_BroadcastSetter)->Unit(benchmark::kMicrosecond);

// The same setter with the controller out of sight: lock and file only.
void BM_BroadcastSetterWithoutController(benchmark::State &state) {
  luma::test::NoControllers none;
  uint32_t index = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(VLT_SetPADModeIndex(kPid, index ^= 1));
  }
}
BENCHMARK(BM_BroadcastSetterWithoutController)->Unit(benchmark::kMicrosecond);

void BM_EffectSetterThatSends(benchmark::State &state) {
  uint32_t depth = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(VLT_SetFXBANKBFXModeIndex(kPid, nullptr, 2, 1, 3, depth++ & 0x7F, 1));
  }
}
BENCHMARK(BM_EffectSetterThatSends)->Unit(benchmark::kMicrosecond);

void BM_AutoSetupRestorePass(benchmark::State &state) {
  const luma::restore::RestoreFunctions fn = restoreFunctions();
  for (auto _ : state) {
    benchmark::DoNotOptimize(luma::restore::restoreSettings(fn, "LUMA-K90"));
  }
}
BENCHMARK(BM_AutoSetupRestorePass)->Unit(benchmark::kMillisecond);

luma::emulator::TestBed *gBed = nullptr;
int gController = 0;

// From plugging the controller to the end of the restore pass, the
// library's USB context set up afresh; the controller is unplugged before.
void BM_AutoSetupPassFromPlugIn(benchmark::State &state) {
  const luma::restore::RestoreFunctions fn = restoreFunctions();
  for (auto _ : state) {
    state.PauseTiming();
    gBed->unplug(gController);
    luma::platform::releaseKeptUsbContext();
    state.ResumeTiming();
    gController = gBed->plug();
    benchmark::DoNotOptimize(luma::restore::restoreSettings(fn, "LUMA-K90"));
  }
  if (gController <= 0) state.SkipWithError("plug failed");
}
BENCHMARK(BM_AutoSetupPassFromPlugIn)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char **argv) {
  luma::test::TempHome home;
  luma::emulator::TestBed bed;  // before the library's first USB use
  gBed = &bed;
  gController = bed.plug();
  if (!bed.valid() || gController <= 0) return 1;
  fillSettingsFile(home);
  if (home.settings().size() < kFileKeys) return 1;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
