// Cost of the setting families on a settings file of about 160 keys with
// one emulated controller: a stored getter, a broadcast setter (with and
// without the controller), an effect setter that sends, and the auto-setup
// tool's whole restore pass, also from the controller's plug-in with the
// library's USB context not yet set up (as in a freshly started tool).
// The pass from plug-in is compared with the same control requests sent
// alone on the same bus, on a quiet disk and while another writer keeps
// the disk busy; the ratios are printed after the run.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>

#include "Framework/USB/device_interface.h"
#include "Framework/include/LUMA-K90Setup.h"
#include "common/restore/restore_settings.h"
#include "emulator/testbed/test_bed.h"
#include "platform/file_io.h"
#include "platform/usb.h"
#include "tests/Framework/settings_test_env.h"
#include "tests/support/recording_reporter.h"
#include "tests/support/temp_folder.h"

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
void closeConnection(VLTDeviceInterfaceRef ref) {
  if (luma::platform::UsbDeviceRef device = luma::framework::platformDeviceOf(ref))
    device->closeConnection();
}

// The control requests of one restore pass, as the controller received them.
std::vector<luma::emulator::LoggedRequest> gPassRequests;

// Another program writing to the same disk: 4 MB written and synced, again
// and again, into one file of its own temporary folder (so the disk use
// stays bounded) until the object ends.
class DiskWriter {
 public:
  explicit DiskWriter(bool on) {
    if (on) thread_ = std::thread([this] { run(); });
  }
  ~DiskWriter() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
  }
  DiskWriter(const DiskWriter &) = delete;
  DiskWriter &operator=(const DiskWriter &) = delete;

 private:
  void run() {
    const std::string path = folder_ / "disk-writer.bin";
    const std::string block(4 << 20, 'w');
    while (!stop_) {
      const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
      if (fd < 0) return;
      luma::platform::writeAll(fd, block.data(), block.size());
      fsync(fd);
      close(fd);
    }
  }
  luma::test::TempFolder folder_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// From plugging the controller to the end of the restore pass, the
// library's USB context set up afresh; the controller is unplugged before.
void BM_AutoSetupPassFromPlugIn(benchmark::State &state) {
  const luma::restore::RestoreFunctions fn = restoreFunctions();
  DiskWriter writer(state.range(0) != 0);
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
BENCHMARK(BM_AutoSetupPassFromPlugIn)
    ->ArgName("disk_writer")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The restore pass's control requests sent alone to the controller found
// beforehand: each as a setter makes it (open, request, close), or, the
// stricter yardstick, as bare transfers on a device opened once.
void BM_PassRequestsAlone(benchmark::State &state) {
  DiskWriter writer(state.range(0) != 0);
  const bool whole = state.range(1) != 0;
  USBPipes pipes{nullptr, kPid};
  if (gPassRequests.empty() || open_pipes(&pipes, 0) != VLT_IO_SUCCESS) {
    state.SkipWithError("no requests recorded or controller not found");
    return;
  }
  uint8_t data[256] = {};
  for (auto _ : state) {
    if (!whole) open_device(pipes.device);
    for (const luma::emulator::LoggedRequest &r : gPassRequests) {
      if (whole) open_device(pipes.device);
      uint16_t length = std::min<uint16_t>(r.wLength, sizeof data);
      luma::framework::controlRequest(pipes.device, r.bmRequestType, r.bRequest, r.wValue,
                                      r.wIndex, data, &length);
      if (whole) close_device(pipes.device);
      if (whole) closeConnection(pipes.device);
    }
    if (!whole) {
      close_device(pipes.device);
      closeConnection(pipes.device);
    }
  }
  closeUSB(&pipes);
}
BENCHMARK(BM_PassRequestsAlone)
    ->ArgNames({"disk_writer", "whole"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void recordPassRequests() {
  gBed->log().clear();
  luma::restore::restoreSettings(restoreFunctions(), "LUMA-K90");
  gPassRequests = gBed->log().entriesOf(gController);
}

void printRestoreRatios(const luma::test::RecordingReporter &r) {
  for (const char *writer : {"0", "1"}) {
    const std::string busy = std::string("/disk_writer:") + writer;
    const double pass = r.of("BM_AutoSetupPassFromPlugIn" + busy + "/real_time");
    const double whole = r.of("BM_PassRequestsAlone" + busy + "/whole:1/real_time");
    const double bare = r.of("BM_PassRequestsAlone" + busy + "/whole:0/real_time");
    if (pass <= 0 || whole <= 0 || bare <= 0) continue;
    std::printf(
        "restore from plug-in, %s: %.1f ms = %.2f x its %zu control requests alone, each"
        " opened and closed as a setter does (%.1f ms) [goal <= 1.5]; = %.2f x the bare"
        " transfers (%.1f ms)\n",
        *writer == '1' ? "disk busy" : "disk quiet", pass / 1000, pass / whole,
        gPassRequests.size(), whole / 1000, pass / bare, bare / 1000);
  }
}

}  // namespace

int main(int argc, char **argv) {
  luma::test::TempHome home;
  luma::emulator::TestBed bed;  // before the library's first USB use
  gBed = &bed;
  gController = bed.plug();
  if (!bed.valid() || gController <= 0) return 1;
  fillSettingsFile(home);
  if (home.settings().size() < kFileKeys) return 1;
  recordPassRequests();
  benchmark::Initialize(&argc, argv);
  luma::test::RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  printRestoreRatios(reporter);
  benchmark::Shutdown();
  return 0;
}
