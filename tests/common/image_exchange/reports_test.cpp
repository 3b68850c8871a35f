// Packet arithmetic and report bytes of the picture exchange.
#include <gtest/gtest.h>

#include <vector>

#include "common/image_exchange/Command.h"
#include "common/image_exchange/Reports.h"

namespace luma::imagetool {
namespace {

// Bytes i*7+3, wrapping at 256, so a shifted or misplaced byte shows up in comparisons.
std::vector<std::uint8_t> picture(std::size_t size) {
  std::vector<std::uint8_t> bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + 3);
  return bytes;
}

struct PacketCase {
  std::uint64_t size;
  std::size_t count;
  std::size_t lastBytes;
};

class PacketArithmetic : public testing::TestWithParam<PacketCase> {};

// Layout: byte 0 is 0, byte 1 is 0xD1, bytes 2-3 the 1-based packet number and 4-5 the packet
// count, both little-endian; the first packet adds a 24-bit size in bytes 6-8 and holds 55 bytes,
// every later one holds 58 from byte 6.
TEST_P(PacketArithmetic, CountLastPacketAndReassembledPicture) {
  const auto [size, count, lastBytes] = GetParam();
  EXPECT_EQ(packetCount(size), count);
  EXPECT_EQ(lastPacketBytes(size), lastBytes);

  const auto image = picture(size);
  std::vector<std::uint8_t> received;
  for (std::size_t k = 1; k <= count; ++k) {
    const Report r = dataReport(image, size, k);
    ASSERT_EQ(r[0], 0x00);
    ASSERT_EQ(r[1], 0xD1);
    ASSERT_EQ(r[2] | r[3] << 8, static_cast<int>(k));
    ASSERT_EQ(r[4] | r[5] << 8, static_cast<int>(count));
    if (k == 1) {
      ASSERT_EQ(static_cast<std::uint64_t>(r[6] | r[7] << 8 | r[8] << 16), size);
      received.insert(received.end(), r.begin() + 9, r.end());
    } else {
      received.insert(received.end(), r.begin() + 6, r.end());
    }
  }
  // The picture in order, then zero padding to the end of the last report.
  ASSERT_GE(received.size(), size);
  EXPECT_TRUE(std::equal(image.begin(), image.end(), received.begin()));
  EXPECT_TRUE(std::all_of(received.begin() + static_cast<std::ptrdiff_t>(size), received.end(),
                          [](std::uint8_t b) { return b == 0; }));
  // The padding is what the last packet can hold minus what it carries; it holds only 55 when it
  // is also the first.
  const std::size_t payloadOfLast = count == 1 ? 55 : 58;
  EXPECT_EQ(received.size() - size, payloadOfLast - lastBytes);
}

// The sizes sit on the boundaries: 55 fills the first packet and 56 spills one byte, 113 = 55+58
// fills two. For 74565: 74565-55 = 74510 = 1284*58 + 38, so 1285 packets follow the first (1286 in
// all), the last with 38 bytes.
INSTANTIATE_TEST_SUITE_P(Sizes, PacketArithmetic,
                         testing::Values(PacketCase{0, 1, 0}, PacketCase{55, 1, 55},
                                         PacketCase{56, 2, 1}, PacketCase{113, 2, 58},
                                         PacketCase{114, 3, 1}, PacketCase{74565, 1286, 38},
                                         PacketCase{100000, 1725, 11},
                                         PacketCase{173056, 2984, 45}));

// 74565 is 0x012345, written little-endian as 45 23 01, and 1286 is 0x0506, written as 06 05; the
// last packet starts at 55 + 1284*58 = 74527, so its 38 bytes fill 6..43 and zeros start at 44.
TEST(Reports, ExactBytesOfA74565BytePicture) {
  const auto image = picture(74565);
  const Report start = transferStartReport(74565);
  const std::vector<std::uint8_t> startHead{0x00, 0xD0, 0x01, 0x45, 0x23, 0x01};
  EXPECT_TRUE(std::equal(startHead.begin(), startHead.end(), start.begin()));
  EXPECT_TRUE(std::all_of(start.begin() + 6, start.end(), [](auto b) { return b == 0; }));

  const Report first = dataReport(image, 74565, 1);
  const std::vector<std::uint8_t> firstHead{0x00, 0xD1, 0x01, 0x00, 0x06, 0x05, 0x45, 0x23, 0x01};
  EXPECT_TRUE(std::equal(firstHead.begin(), firstHead.end(), first.begin()));
  EXPECT_TRUE(std::equal(image.begin(), image.begin() + 55, first.begin() + 9));

  const Report second = dataReport(image, 74565, 2);
  const std::vector<std::uint8_t> secondHead{0x00, 0xD1, 0x02, 0x00, 0x06, 0x05};
  EXPECT_TRUE(std::equal(secondHead.begin(), secondHead.end(), second.begin()));
  EXPECT_TRUE(std::equal(image.begin() + 55, image.begin() + 113, second.begin() + 6));

  const Report last = dataReport(image, 74565, 1286);
  const std::vector<std::uint8_t> lastHead{0x00, 0xD1, 0x06, 0x05, 0x06, 0x05};
  EXPECT_TRUE(std::equal(lastHead.begin(), lastHead.end(), last.begin()));
  EXPECT_TRUE(std::equal(image.begin() + 74527, image.end(), last.begin() + 6));
  EXPECT_TRUE(std::all_of(last.begin() + 44, last.end(), [](auto b) { return b == 0; }));
}

// Both delete reports carry only their code in byte 1, with byte 0 and everything after it zero.
TEST(Reports, DeleteStartAndCommit) {
  Report expectedStart{};
  expectedStart[1] = 0xD0;
  Report expectedCommit{};
  expectedCommit[1] = 0xD7;
  EXPECT_EQ(deleteStartReport(), expectedStart);
  EXPECT_EQ(deleteCommitReport(), expectedCommit);
}

// Packet 2 covers picture bytes 55..112, but the buffer ends at 100, so 45 real bytes are followed
// by zeros; packet 80 starts at 55 + 78*58 = 4579, wholly past the buffer, so it is all zero.
TEST(Reports, DataReportNeverReadsPastTheGivenBuffer) {
  // A size beyond the buffer (as a too-large encoding would announce) only
  // yields zero bytes past the buffer's end.
  const auto image = picture(100);
  const Report r = dataReport(std::span(image).first(100), 5000, 2);
  EXPECT_TRUE(std::equal(image.begin() + 55, image.end(), r.begin() + 6));
  EXPECT_TRUE(std::all_of(r.begin() + 6 + 45, r.end(), [](auto b) { return b == 0; }));
  const Report far = dataReport(image, 5000, 80);
  EXPECT_TRUE(std::all_of(far.begin() + 6, far.end(), [](auto b) { return b == 0; }));
}

// A picture up to kMaxImageBytes is taken and the rest of the buffer is zeroed; a larger one is
// refused and leaves the previous picture and its size as they were.
TEST(Command, TakesAPictureUpToTheBufferAndRefusesALargerOne) {
  Command command;
  const auto largest = picture(kMaxImageBytes);
  ASSERT_TRUE(command.setImage(largest));
  EXPECT_EQ(command.imageSize(), kMaxImageBytes);

  const auto small = picture(10);
  ASSERT_TRUE(command.setImage(small));
  EXPECT_EQ(command.imageSize(), 10u);
  // The rest of the buffer is zero again.
  EXPECT_TRUE(std::all_of(command.imageData().begin() + 10, command.imageData().end(),
                          [](auto b) { return b == 0; }));

  EXPECT_FALSE(command.setImage(picture(kMaxImageBytes + 1)));
  EXPECT_EQ(command.imageSize(), 10u);
  EXPECT_TRUE(std::equal(small.begin(), small.end(), command.imageData().begin()));
}

}  // namespace
}  // namespace luma::imagetool
