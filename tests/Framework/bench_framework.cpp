// Cost of one broadcast setter call with one emulated controller (lock,
// enumeration, write request, settings file rewrite) next to one atomic
// rewrite of the same settings file alone, and of counting 1 and 8
// emulated controllers.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "Framework/Class/call_frame.h"
#include "Framework/Class/settings_file.h"
#include "Framework/include/LUMA-K90Setup.h"
#include "emulator/testbed/test_bed.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_folder.h"

using namespace luma::framework;

namespace {

// A HOME with a settings file holding a typical number of keys.
struct SettingsHome {
  luma::test::TempFolder home;
  luma::test::ScopedEnv env{"HOME", home.path()};
  SettingsHome() {
    std::filesystem::create_directories(home / "Library/Preferences");
    luma::platform::PlistDict settings;
    for (int slot = 0; slot < 6; ++slot) {
      for (const char *item : {"Type", "SliderH", "SliderM", "SliderL"}) {
        settings.setInteger("TEMP_BFX" + std::to_string(slot) + "_" + item, slot);
      }
    }
    writeSettings(settings);
  }
};

void BM_BroadcastSetter(benchmark::State &state) {
  luma::emulator::TestBed bed;
  if (!bed.valid() || bed.plug() < 0) {
    state.SkipWithError("no emulated bus (run with the umockdev preload)");
    return;
  }
  SettingsHome home;
  uint32_t index = 0;
  for (auto _ : state) {
    index ^= 1;
    const uint32_t result = runCallFrame(
        {.deviceStep = broadcastWrite({{SetPADModeSetting, static_cast<uint16_t>(index << 8)}}),
         .store = {{"PADMode", index}}});
    benchmark::DoNotOptimize(result);
  }
}
BENCHMARK(BM_BroadcastSetter)->Unit(benchmark::kMicrosecond);

// The parts of a setter call, to see where its time goes.
void BM_SetterParts(benchmark::State &state) {
  luma::emulator::TestBed bed;
  if (!bed.valid() || bed.plug() < 0) {
    state.SkipWithError("no emulated bus (run with the umockdev preload)");
    return;
  }
  SettingsHome home;
  USBPipes pipes{nullptr, 20};
  if (state.range(0) == 2) open_pipes(&pipes, 0);
  for (auto _ : state) {
    switch (state.range(0)) {
      case 0:
        runCallFrame({});
        break;   // lock and unlock only
      case 1: {  // find and release controller 0
        USBPipes found{nullptr, 20};
        open_pipes(&found, 0);
        closeUSB(&found);
        break;
      }
      case 2:
        SetPADModeSetting(pipes.device, 0x0100);
        break;  // one request
    }
  }
  if (pipes.device != nullptr) closeUSB(&pipes);
}
BENCHMARK(BM_SetterParts)
    ->ArgName("lock0_find1_request2")
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMicrosecond);

void BM_SettingsFileRewrite(benchmark::State &state) {
  SettingsHome home;
  luma::platform::PlistDict settings = readSettings();
  uint32_t index = 0;
  for (auto _ : state) {
    index ^= 1;
    settings.setInteger("PADMode", index);
    benchmark::DoNotOptimize(writeSettings(settings));
  }
}
BENCHMARK(BM_SettingsFileRewrite)->Unit(benchmark::kMicrosecond);

void BM_CheckUSBAudio(benchmark::State &state) {
  luma::emulator::TestBed bed;
  if (!bed.valid()) {
    state.SkipWithError("no emulated bus (run with the umockdev preload)");
    return;
  }
  for (int64_t i = 0; i < state.range(0); ++i) bed.plug();
  for (auto _ : state) {
    const uint32_t count = CheckUSBAudio(20);
    if (count != static_cast<uint32_t>(state.range(0))) {
      state.SkipWithError("wrong controller count");
      break;
    }
  }
}
BENCHMARK(BM_CheckUSBAudio)->Arg(1)->Arg(8)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
