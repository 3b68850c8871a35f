// The conversion of a 12- and a 48-megapixel JPEG into the controller's
// picture, the way the tool does it (decoded at a reduced scale), against
// ImageMagick doing the same job (fit into 240 x 240 on black, JPEG at the
// highest quality), timed in the same run and reported as a ratio. Where
// libvips' vipsthumbnail is installed, the same photos are also timed
// against it (fit into 240 x 240, JPEG at the highest quality).
#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <spawn.h>
#include <sys/wait.h>
#include <chrono>
#include <cstdlib>
#include <string>

#include "common/picture/ImageConversion.h"
#include "common/picture/ImageLoader.h"
#include "tests/common/picture/test_jpeg.h"
#include "tests/support/headless_display.h"

extern char **environ;

namespace luma::imagetool {
namespace {

using Clock = std::chrono::steady_clock;

juce::File writePhoto(int width, int height) {
  const auto bytes = test::photoJpeg(width, height);
  juce::File file = juce::File::createTempFile(".jpg");
  file.replaceWithData(bytes.data(), bytes.size());
  return file;
}

std::size_t convertOurs(const juce::File &in) {
  Orientation orientation;
  const juce::Image source = decodePictureFile(in, "jpg", orientation, {240, 240});
  return encodeJpeg(makeDevicePicture(source, 240, 0.7f, orientation)).getSize();
}

bool runToEnd(const char *const argv[]) {
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, const_cast<char **>(argv), environ) != 0)
    return false;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool convertWithImageMagick(const juce::File &in, const juce::File &out) {
  const std::string input = in.getFullPathName().toStdString();
  const std::string output = "jpeg:" + out.getFullPathName().toStdString();
  const char *argv[] = {LUMA_IMAGEMAGICK_CONVERT,
                        input.c_str(),
                        "-resize",
                        "240x240",
                        "-background",
                        "black",
                        "-gravity",
                        "center",
                        "-extent",
                        "240x240",
                        "-quality",
                        "100",
                        output.c_str(),
                        nullptr};
  return runToEnd(argv);
}

#ifdef LUMA_VIPSTHUMBNAIL
bool convertWithVips(const juce::File &in, const juce::File &out) {
  const std::string input = in.getFullPathName().toStdString();
  const std::string output = out.getFullPathName().toStdString() + "[Q=100]";
  const char *argv[] = {LUMA_VIPSTHUMBNAIL, input.c_str(), "--size", "240x240", "-o",
                        output.c_str(),     nullptr};
  return runToEnd(argv);
}
#endif

using Converter = bool (*)(const juce::File &in, const juce::File &out);

// Ours and the other tool alternately on the same photo; the counters give
// both mean times and their ratio.
void timeAgainst(benchmark::State &state, Converter theirConversion, const std::string &them) {
  const juce::File photo =
      writePhoto(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  const juce::File out = juce::File::createTempFile(".jpg");
  double ours = 0, theirs = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    benchmark::DoNotOptimize(convertOurs(photo));
    ours += std::chrono::duration<double>(Clock::now() - start).count();
    start = Clock::now();
    if (!theirConversion(photo, out)) {
      state.SkipWithError((them + " failed").c_str());
      break;
    }
    theirs += std::chrono::duration<double>(Clock::now() - start).count();
  }
  out.deleteFile();
  photo.deleteFile();
  const double n = static_cast<double>(state.iterations());
  state.counters["ours_ms"] = 1000 * ours / n;
  state.counters[them + "_ms"] = 1000 * theirs / n;
  state.counters["ratio_ours_to_" + them] = theirs > 0 ? ours / theirs : 0;
}

void ConversionAgainstImageMagick(benchmark::State &state) {
  timeAgainst(state, convertWithImageMagick, "imagemagick");
}
BENCHMARK(ConversionAgainstImageMagick)
    ->Args({4000, 3000})
    ->Args({8000, 6000})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

#ifdef LUMA_VIPSTHUMBNAIL
void ConversionAgainstVips(benchmark::State &state) {
  timeAgainst(state, convertWithVips, "vips");
}
BENCHMARK(ConversionAgainstVips)
    ->Args({4000, 3000})
    ->Args({8000, 6000})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
#endif

}  // namespace
}  // namespace luma::imagetool

int main(int argc, char **argv) {
  luma::test::useAbsentDisplay();
  juce::ScopedJuceInitialiser_GUI juce;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
