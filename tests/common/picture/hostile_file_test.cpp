// Small hostile files: whatever their headers claim, reading one must stay
// within 256 MB of memory and be refused within 2 s. Each file is read in a
// child process whose peak resident memory and processor time are measured
// (processor time, as other work on the machine stretches the clock's).
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <vector>

#include <png.h>

#include "common/picture/BmpReader.h"
#include "common/picture/JpegReader.h"
#include "common/picture/PngReader.h"
#include "tests/common/picture/test_jpeg.h"
#include "tests/common/picture/test_png.h"

namespace luma::imagetool {
namespace {

constexpr long kMemoryLimitKb = 256 * 1024;
constexpr double kTimeLimitSeconds = 2.0;
constexpr Size kFitBox{240, 240};

struct Measured {
  bool accepted = false;
  long peakKb = 0;
  double seconds = 0;
};

double seconds(const timeval &t) {
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
}

// Runs `attempt` in a child process; the child reports whether the file was
// accepted, its peak resident memory and the processor time it took.
Measured measureInChild(const std::function<bool()> &attempt) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return {};
  const pid_t child = fork();
  if (child == 0) {
    close(pipeEnds[0]);
    rusage before{}, after{};
    getrusage(RUSAGE_SELF, &before);
    Measured m;
    m.accepted = attempt();
    getrusage(RUSAGE_SELF, &after);
    m.seconds = seconds(after.ru_utime) + seconds(after.ru_stime) - seconds(before.ru_utime) -
                seconds(before.ru_stime);
    m.peakKb = after.ru_maxrss;
    const bool written = write(pipeEnds[1], &m, sizeof m) == static_cast<ssize_t>(sizeof m);
    _exit(written ? 0 : 1);
  }
  close(pipeEnds[1]);
  Measured m{.accepted = false, .peakKb = -1, .seconds = -1};
  const bool got = read(pipeEnds[0], &m, sizeof m) == static_cast<ssize_t>(sizeof m);
  close(pipeEnds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (!got) m.peakKb = -1;
  return m;
}

void put32(std::vector<std::uint8_t> &bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i)
    bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
}

// 66 bytes: a 1 x 1 picture's header, then a text chunk that claims 2 GB.
std::vector<std::uint8_t> pngWithHugeTextChunk() {
  const auto small = test::writePng({.width = 1, .height = 1, .samples = {0, 0, 0}, .gamma = {}});
  std::vector<std::uint8_t> file(small.begin(), small.begin() + 33);  // signature and IHDR
  file.resize(41);
  put32(file, 33, 0x7FFFFFF0u);
  const char type[] = "tEXt";
  std::copy(type, type + 4, file.begin() + 37);
  const char text[] = "Comment\0AAAAAAAAAAAAAAAA";
  file.insert(file.end(), text, text + 25);
  return file;
}

// The start-of-frame marker's height and width set to the given ones.
std::vector<std::uint8_t> withClaimedSize(std::vector<std::uint8_t> jpeg, std::uint16_t width,
                                          std::uint16_t height) {
  for (std::size_t i = 2; i + 9 < jpeg.size(); ++i) {
    if (jpeg[i] == 0xFF && (jpeg[i + 1] == 0xC0 || jpeg[i + 1] == 0xC2)) {
      jpeg[i + 5] = static_cast<std::uint8_t>(height >> 8);
      jpeg[i + 6] = static_cast<std::uint8_t>(height);
      jpeg[i + 7] = static_cast<std::uint8_t>(width >> 8);
      jpeg[i + 8] = static_cast<std::uint8_t>(width);
      break;
    }
  }
  return jpeg;
}

// Comment markers right after the start of the file: bytes that make a
// forged header look plausible for the file's size.
std::vector<std::uint8_t> paddedWithComments(std::vector<std::uint8_t> jpeg, int markers) {
  std::vector<std::uint8_t> comment = {0xFF, 0xFE, 0xFF, 0xFF};
  comment.resize(2 + 0xFFFF, 'x');
  for (int i = 0; i < markers; ++i) jpeg.insert(jpeg.begin() + 2, comment.begin(), comment.end());
  return jpeg;
}

// A bitmap header claiming 16384 x 16384 pixels of 24 bits, with no pixels.
std::vector<std::uint8_t> bmpClaimingHugeSize() {
  std::vector<std::uint8_t> bmp(54, 0);
  bmp[0] = 'B';
  bmp[1] = 'M';
  bmp[14] = 40;
  bmp[19] = 0x40;  // width 16384, little-endian
  bmp[23] = 0x40;  // height 16384
  bmp[26] = 1;
  bmp[28] = 24;
  return bmp;
}

// The same header with 8-bit run-length data that is only an end mark:
// run-length data may skip pixels, but not a quarter of a billion of them
// in 2 bytes.
std::vector<std::uint8_t> rleBmpClaimingHugeSize() {
  auto bmp = bmpClaimingHugeSize();
  bmp[28] = 8;
  bmp[30] = 1;               // RLE8
  bmp.resize(54 + 1024, 0);  // palette
  bmp[10] = static_cast<std::uint8_t>((54 + 1024) & 0xFF);
  bmp[11] = static_cast<std::uint8_t>((54 + 1024) >> 8);
  bmp.insert(bmp.end(), {0, 1});
  return bmp;
}

TEST(HostileFiles, RefusedQuicklyWithinTheMemoryLimit) {
  struct Case {
    const char *name;
    std::vector<std::uint8_t> bytes;
    std::function<bool(const std::vector<std::uint8_t> &)> read;
  };
  const auto png = [](const std::vector<std::uint8_t> &b) {
    return readPng(b, kFitBox).has_value();
  };
  const auto jpeg = [](const std::vector<std::uint8_t> &b) {
    return readJpeg(b, kFitBox).has_value();
  };
  const auto bmp = [](const std::vector<std::uint8_t> &b) { return readBmp(b).has_value(); };
  auto truncated = withClaimedSize(test::noisyJpeg(64, 64), 16000, 16000);
  truncated.resize(813);
  const std::vector<Case> cases = {
      {"66-byte PNG whose text chunk claims 2 GB", pngWithHugeTextChunk(), png},
      {"813-byte cut-off JPEG claiming 16000 x 16000", truncated, jpeg},
      {"progressive JPEG claiming 16000 x 16000, padded to look plausible",
       paddedWithComments(withClaimedSize(test::progressiveGrayJpeg(64, 64), 16000, 16000), 8),
       jpeg},
      {"BMP header claiming 16384 x 16384", bmpClaimingHugeSize(), bmp},
      {"run-length BMP claiming 16384 x 16384", rleBmpClaimingHugeSize(), bmp},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_LE(c.bytes.size(), 1u << 20);
    const Measured m = measureInChild([&] { return c.read(c.bytes); });
    ASSERT_GT(m.peakKb, 0) << "the child did not report";
    EXPECT_FALSE(m.accepted);
    EXPECT_LT(m.peakKb, kMemoryLimitKb);
    EXPECT_LT(m.seconds, kTimeLimitSeconds);
  }
}

// A real 32 KB PNG of 16000 x 16000 one-bit pixels (a quarter of a billion)
// is a valid picture: it is read, reduced while its rows arrive, without
// ever holding the whole picture.
TEST(HostileFiles, HugeButValidPngIsReadInLittleMemory) {
  const auto file = test::writePng({.width = 16000,
                                    .height = 16000,
                                    .bitDepth = 1,
                                    .colourType = PNG_COLOR_TYPE_GRAY,
                                    .samples = {1},
                                    .gamma = {}});
  ASSERT_LT(file.size(), 64u * 1024);
  const Measured m = measureInChild([&] {
    const auto image = readPng(file, kFitBox);
    return image && image->width >= 240 && image->width < 480 && image->at(100, 100) == 0xFFFFFFFFu;
  });
  ASSERT_GT(m.peakKb, 0) << "the child did not report";
  EXPECT_TRUE(m.accepted);
  EXPECT_LT(m.peakKb, kMemoryLimitKb);
  std::printf("16000 x 16000 PNG read in %.2f s, peak %ld MB\n", m.seconds, m.peakKb / 1024);
}

}  // namespace
}  // namespace luma::imagetool
