// Cost of one broadcast setter call with 1 and 8 emulated controllers
// (lock, enumeration, write requests, settings file rewrite) next to one
// atomic rewrite of the same settings file alone, one control request on
// one controller and a stored getter; and of counting 1 and 8 emulated
// controllers. After the run it prints the setter's and the getter's cost
// as ratios to the rewrite and the request, the terms the library's speed
// goals are stated in.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "Framework/Class/call_frame.h"
#include "Framework/Class/settings_file.h"
#include "Framework/USB/device_interface.h"
#include "Framework/include/LUMA-K90Setup.h"
#include "emulator/testbed/test_bed.h"
#include "platform/usb.h"
#include "tests/support/recording_reporter.h"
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

// A test bed with `count` controllers; the library's USB context, which
// lists the bus of the test bed it was set up on, ends with it.
struct EmulatedBus {
  luma::emulator::TestBed bed;
  explicit EmulatedBus(int64_t count) {
    for (int64_t i = 0; bed.valid() && i < count; ++i) bed.plug();
  }
  ~EmulatedBus() { luma::platform::releaseKeptUsbContext(); }
  bool ready(benchmark::State &state, int64_t count) {
    if (bed.valid() && bed.plugged().size() == static_cast<size_t>(count)) return true;
    state.SkipWithError("no emulated bus (run with the umockdev preload)");
    return false;
  }
};

void BM_BroadcastSetter(benchmark::State &state) {
  EmulatedBus bus(state.range(0));
  if (!bus.ready(state, state.range(0))) return;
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
BENCHMARK(BM_BroadcastSetter)
    ->ArgName("controllers")
    ->Arg(1)
    ->Arg(8)
    ->Unit(benchmark::kMicrosecond);

// One control request on a controller found beforehand, as a setter makes
// it on each controller it reaches: open (connect and claim), transfer,
// close (release and disconnect); on a bus of 1 and of 8 controllers, since
// the emulated bus answers a little more slowly the more controllers it
// serves.
void BM_ControlRequest(benchmark::State &state) {
  EmulatedBus bus(state.range(0));
  if (!bus.ready(state, state.range(0))) return;
  USBPipes pipes{nullptr, VLT_PRODUCT_ID};
  if (open_pipes(&pipes, 0) != VLT_IO_SUCCESS) {
    state.SkipWithError("controller not found");
    return;
  }
  for (auto _ : state) {
    open_device(pipes.device);
    benchmark::DoNotOptimize(SetPADModeSetting(pipes.device, 0x0100));
    close_device(pipes.device);
    if (luma::platform::UsbDeviceRef device = platformDeviceOf(pipes.device))
      device->closeConnection();
  }
  closeUSB(&pipes);
}
BENCHMARK(BM_ControlRequest)->ArgName("controllers")->Arg(1)->Arg(8)->Unit(benchmark::kMicrosecond);

// A getter of a stored value (VLT_GetPADModeIndex's frame) with one
// controller plugged.
void BM_StoredGetter(benchmark::State &state) {
  EmulatedBus bus(1);
  if (!bus.ready(state, 1)) return;
  SettingsHome home;
  uint32_t value = 0;
  for (auto _ : state) benchmark::DoNotOptimize(storedLowByte("PADMode", 0, &value));
}
BENCHMARK(BM_StoredGetter)->Unit(benchmark::kMicrosecond);

// The parts of a setter call, to see where its time goes.
void BM_SetterParts(benchmark::State &state) {
  EmulatedBus bus(1);
  if (!bus.ready(state, 1)) return;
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
  EmulatedBus bus(state.range(0));
  if (!bus.ready(state, state.range(0))) return;
  for (auto _ : state) {
    const uint32_t count = CheckUSBAudio(20);
    if (count != static_cast<uint32_t>(state.range(0))) {
      state.SkipWithError("wrong controller count");
      break;
    }
  }
}
BENCHMARK(BM_CheckUSBAudio)->Arg(1)->Arg(8)->Unit(benchmark::kMicrosecond);

void printGoals(const luma::test::RecordingReporter &r) {
  const double rewrite = r.of("BM_SettingsFileRewrite");
  const double request = r.of("BM_ControlRequest/controllers:1");
  const double request8 = r.of("BM_ControlRequest/controllers:8");
  const double setter1 = r.of("BM_BroadcastSetter/controllers:1");
  const double setter8 = r.of("BM_BroadcastSetter/controllers:8");
  const double getter = r.of("BM_StoredGetter");
  if (rewrite <= 0 || request <= 0 || request8 <= 0 || setter1 <= 0 || setter8 <= 0 ||
      getter <= 0) {
    std::printf("goals: not all of their benchmarks ran\n");
    return;
  }
  const double budget1 = 2 * rewrite + request;
  const double perFurther = (setter8 - setter1) / 7;
  std::printf("rewrite %.0f us, one request %.0f us\n", rewrite, request);
  std::printf(
      "setter, 1 controller: %.0f us = %.2f x rewrite = %.2f x (2 x rewrite + request)"
      " [goal <= 1]\n",
      setter1, setter1 / rewrite, setter1 / budget1);
  std::printf(
      "setter, 8 controllers: %.0f us = %.2f x rewrite; each further controller adds"
      " %.0f us = %.2f x request [goal <= 1]\n",
      setter8, setter8 / rewrite, perFurther, perFurther / request);
  std::printf("  one request on the bus of 8: %.0f us; each further controller = %.2f x that\n",
              request8, perFurther / request8);
  std::printf("stored getter: %.0f us = %.2f x rewrite [goal <= 0.3]\n", getter, getter / rewrite);
}

}  // namespace

int main(int argc, char **argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  luma::test::RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  printGoals(reporter);
  benchmark::Shutdown();
  return 0;
}
