// The BMP reader: every supported kind, the refused kinds, and inputs that
// must not make it leave its buffers.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <optional>
#include <tuple>

#include "common/picture/BmpReader.h"

namespace luma::imagetool {
namespace {

// One BMP file described for makeBmp. The defaults make an uncompressed 24-bit, 3 x 2, bottom-up
// picture with a 40-byte info header, no palette and the true pixel offset.
struct BmpSpec {
  int bits = 24;
  std::int32_t width = 3;
  std::int32_t height = 2;  // negative: rows stored top-down
  // Stored in the colours-used field only; makeBmp writes the whole palette vector whatever this
  // says.
  std::uint32_t coloursUsed = 0;
  // Stored as the header-size field. The header bytes are padded out to it only when it exceeds
  // 40; smaller values such as 12 still leave 40 bytes written.
  std::uint32_t infoSize = 40;
  // The compression code as stored. Here 0 is none, 1 and 2 are 8- and 4-bit run lengths, and 3
  // and 6 are bitfields.
  std::uint32_t compression = 0;
  std::vector<std::uint32_t> palette{};            // 0xRRGGBB
  std::function<std::uint32_t(int, int)> pixel{};  // index, 0xRRGGBB or the raw value, row 0 on top
  std::vector<std::uint32_t> masks{};          // in the info header from 52 bytes, else after it
  std::size_t gap = 0;                         // bytes between the palette and the pixels
  std::optional<std::uint32_t> pixelOffset{};  // the offset field, when not the true one
  std::vector<std::uint8_t> data{};            // the pixel data, when not made from `pixel`
};

// Appends the low `bytes` bytes of v, least significant first, as BMP stores its fields: put(out,
// 0x0102, 2) appends 02 then 01.
void put(std::vector<std::uint8_t> &out, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// Rows pad to a multiple of 4 bytes. At 24 bits, width 3 gives (72 + 31) / 32 * 4 = 12 and width 4
// gives (96 + 31) / 32 * 4 = 12. At 1 bit, width 3 gives 4.
std::size_t rowBytes(int bits, std::size_t width) {
  if (bits == 0) return width;  // refused kinds: any row length will do
  return (static_cast<std::size_t>(bits) * width + 31) / 32 * 4;
}

// Builds uncompressed rows from s.pixel and returns nothing when no pixel function is set. A
// positive height stores rows bottom-up.
std::vector<std::uint8_t> pixelData(const BmpSpec &s) {
  std::vector<std::uint8_t> out;
  const int h = std::abs(s.height);
  for (int r = 0; r < h && s.pixel; ++r) {
    // For height 3, file rows 0, 1, 2 carry picture rows 2, 1, 0. A negative height keeps picture
    // order.
    const int y = s.height > 0 ? h - 1 - r : r;
    std::vector<std::uint8_t> row(rowBytes(s.bits, static_cast<std::size_t>(s.width)));
    for (int x = 0; x < s.width; ++x) {
      const std::uint32_t v = s.pixel(x, y);
      // Direct values go in little-endian, bits / 8 bytes per pixel. Bit counts that match neither
      // branch, such as 2 or 0, leave the row zero-filled.
      if (s.bits >= 16) {
        const auto bytes = static_cast<std::size_t>(s.bits / 8);
        for (std::size_t i = 0; i < bytes; ++i)
          row[static_cast<std::size_t>(x) * bytes + i] = static_cast<std::uint8_t>(v >> (8 * i));
        // Uncompressed 32-bit pixels get 0x12 in their fourth byte. The expectations want these
        // pixels opaque, so a reader that took that byte as alpha would fail.
        if (s.bits == 32 && s.compression == 0) row[static_cast<std::size_t>(x) * 4 + 3] = 0x12;
      } else if (s.bits == 1 || s.bits == 4 || s.bits == 8) {
        // Indexes fill each byte from its high bits. At 4 bits, x = 0 shifts by 4 and x = 1 by 0;
        // at 1 bit, x = 0 shifts by 7 and x = 7 by 0.
        const int perByte = 8 / s.bits;
        const int shift = 8 - s.bits * (x % perByte + 1);
        row[static_cast<std::size_t>(x / perByte)] |= static_cast<std::uint8_t>(v << shift);
      }
    }
    out.insert(out.end(), row.begin(), row.end());
  }
  return out;
}

// Assembles the 14-byte file header, then the info header, masks, palette and gap, then the
// pixels. By default the offset field points right past everything before the pixels.
std::vector<std::uint8_t> makeBmp(const BmpSpec &s) {
  std::vector<std::uint8_t> info;
  put(info, s.infoSize, 4);
  put(info, static_cast<std::uint32_t>(s.width), 4);
  put(info, static_cast<std::uint32_t>(s.height), 4);
  // Planes is always 1. The three zero fields before colours-used and the one after it are never
  // set by a spec.
  put(info, 1, 2);
  put(info, static_cast<std::uint32_t>(s.bits), 2);
  put(info, s.compression, 4);
  put(info, 0, 4);
  put(info, 0, 4);
  put(info, 0, 4);
  put(info, s.coloursUsed, 4);
  put(info, 0, 4);
  // Headers longer than 40 bytes hold the masks from their byte 40 on and are zero-padded to
  // infoSize. A 40-byte header gets them appended as separate entries.
  if (s.infoSize > 40) {
    for (std::uint32_t m : s.masks) put(info, m, 4);
    info.resize(s.infoSize, 0);
  } else {
    for (std::uint32_t m : s.masks) put(info, m, 4);  // after the header
  }
  // Each palette entry takes 4 bytes, blue first, with a zero fourth byte.
  for (std::uint32_t c : s.palette) put(info, c & 0xFFFFFF, 4);
  // The 0x55 filler differs from the real pixels, so a reader that skipped the offset field would
  // decode wrong colours.
  info.resize(info.size() + s.gap, 0x55);
  std::vector<std::uint8_t> out{'B', 'M'};
  put(out, 0, 4);  // file size: not read
  put(out, 0, 4);
  // For the default 24-bit file this is 14 + 40 = 54.
  put(out, s.pixelOffset.value_or(static_cast<std::uint32_t>(14 + info.size())), 4);
  out.insert(out.end(), info.begin(), info.end());
  // An explicit data vector replaces the generated rows, as the run-length cases need.
  const auto data = s.data.empty() ? pixelData(s) : s.data;
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

// Gives each index its own colour: entry 0 is 0x204060 and entry 1 is 0x214263.
std::vector<std::uint32_t> palette(int entries) {
  std::vector<std::uint32_t> p;
  for (int i = 0; i < entries; ++i)
    p.push_back(static_cast<std::uint32_t>(i * 0x010203 + 0x204060) & 0xFFFFFF);
  return p;
}

struct KindCase {
  int bits;
  int width;
  bool topDown;
  std::uint32_t infoSize = 40;  // 108 and 124: the V4 and V5 headers
};

class BmpKinds : public testing::TestWithParam<KindCase> {};

// Three rows of the given width. Indexed kinds get a full palette of 2^bits entries and an index
// pattern; direct kinds get a colour made from x and y. Every decoded pixel must be opaque.
TEST_P(BmpKinds, DecodesEveryPixel) {
  const auto [bits, width, topDown, infoSize] = GetParam();
  BmpSpec s;
  s.infoSize = infoSize;
  s.bits = bits;
  s.width = width;
  s.height = topDown ? -3 : 3;
  const int entries = bits <= 8 ? (1 << bits) : 0;
  s.palette = palette(entries);
  // The pattern wraps at the palette size. At 1 bit, (x + 2y + 1) % 2 makes every row alternate,
  // starting from index 1.
  const auto index = [entries](int x, int y) {
    return static_cast<std::uint32_t>((x + 2 * y + 1) % entries);
  };
  // The low 24 bits are the colour: x = 1, y = 2 gives 0x204060 + 0x141618 = 0x345678.
  const auto direct = [](int x, int y) {
    return static_cast<std::uint32_t>(0x102030 * (x + 1) + 0x0A0B0C * y);
  };
  s.pixel = bits <= 8 ? std::function<std::uint32_t(int, int)>(index) : direct;
  const auto image = readBmp(makeBmp(s));
  ASSERT_TRUE(image);
  ASSERT_EQ(image->width, width);
  ASSERT_EQ(image->height, 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < width; ++x) {
      const std::uint32_t rgb = bits <= 8 ? s.palette[index(x, y)] : direct(x, y) & 0xFFFFFF;
      EXPECT_EQ(image->at(x, y), 0xFF000000u | rgb) << x << "," << y;
    }
}

// Widths 3 and 4 change how each row is packed and padded. Each bit count runs in both row orders,
// and several also run with the 108- and 124-byte headers.
INSTANTIATE_TEST_SUITE_P(BitsWidthsAndRowOrder, BmpKinds,
                         testing::Values(KindCase{1, 3, false}, KindCase{1, 4, true},
                                         KindCase{4, 3, true}, KindCase{4, 4, false},
                                         KindCase{8, 3, false}, KindCase{8, 4, true},
                                         KindCase{24, 3, false}, KindCase{24, 3, true},
                                         KindCase{24, 4, false}, KindCase{32, 3, true},
                                         KindCase{32, 4, false}, KindCase{1, 3, false, 124},
                                         KindCase{8, 3, true, 108}, KindCase{8, 4, false, 124},
                                         KindCase{24, 3, false, 108}, KindCase{24, 3, true, 124},
                                         KindCase{32, 4, false, 124}));

// The same picture stored with the height's sign flipped, and its rows in the other order, must
// give identical pixels.
TEST(BmpReader, TopDownAndBottomUpDecodeIdentically) {
  BmpSpec s;
  s.pixel = [](int x, int y) { return static_cast<std::uint32_t>(0x112233 * (x + 3 * y + 1)); };
  const auto bottomUp = readBmp(makeBmp(s));
  s.height = -s.height;
  const auto topDown = readBmp(makeBmp(s));
  ASSERT_TRUE(bottomUp && topDown);
  EXPECT_EQ(bottomUp->argb, topDown->argb);
}

// Rows of 9 and 12 pixel bytes both pad to 12, so each file is 54 header bytes plus 24. Cutting
// one byte must be refused, so the last row's padding counts as required.
TEST(BmpReader, TwentyFourBitRowsOfThreeAndFourPixelsTakeTwelveBytes) {
  for (int width : {3, 4}) {
    BmpSpec s;
    s.width = width;
    s.height = 2;
    s.pixel = [](int, int) { return 0xABCDEFu; };
    auto file = makeBmp(s);
    EXPECT_EQ(file.size(), 54u + 2 * 12);
    EXPECT_TRUE(readBmp(file));
    file.pop_back();  // one byte short of the last row
    EXPECT_FALSE(readBmp(file)) << width;
  }
}

// 16- and 32-bit pixels through their masks: the defaults without
// bitfields, masks after a 40-byte header or inside a longer one, and alpha
// only where a mask names it.
TEST(BmpReader, MaskedPixels) {
  // R, G, B and A masks for pixels stored as R, G, B, A from the high byte down.
  constexpr std::uint32_t kRgba[] = {0xFF000000, 0x00FF0000, 0x0000FF00, 0x000000FF};
  struct Case {
    const char *name;
    BmpSpec spec;
    std::vector<std::uint32_t> raw;       // stored values of the 2 x 1 picture
    std::vector<std::uint32_t> expected;  // 0xAARRGGBB
  };
  // The expected levels match value x 255 / max rounded down: 5-bit green 16 becomes 0x83, 4-bit
  // alpha 8 becomes 0x88 and 10-bit blue 512 becomes 0x7F. An alpha mask is honoured only if some
  // pixel has nonzero alpha. The compression-6 case keeps its second pixel's alpha at 0, while the
  // case where every pixel has alpha 0 comes out opaque.
  const std::vector<Case> cases = {
      {"16 bits, 5-5-5 without bitfields",
       {.bits = 16},
       {0x7C00, 0x0200},
       {0xFFFF0000, 0xFF008300}},
      {"16 bits, 5-6-5 bitfields after a 40-byte header",
       {.bits = 16, .compression = 3, .masks = {0xF800, 0x07E0, 0x001F}},
       {0x07E0, 0xF81F},
       {0xFF00FF00, 0xFFFF00FF}},
      {"16 bits, 4-4-4-4 in a V5 header",
       {.bits = 16, .infoSize = 124, .compression = 3, .masks = {0x0F00, 0x00F0, 0x000F, 0xF000}},
       {0x8F00, 0xF0F0},
       {0x88FF0000, 0xFF00FF00}},
      {"32 bits without bitfields: the fourth byte ignored",
       {.bits = 32},
       {0x00102030, 0x00A0B0C0},
       {0xFF102030, 0xFFA0B0C0}},
      {"32 bits, RGBA order in a V4 header",
       {.bits = 32,
        .infoSize = 108,
        .compression = 3,
        .masks = {kRgba[0], kRgba[1], kRgba[2], kRgba[3]}},
       {0x11223380, 0xAABBCCFF},
       {0x80112233, 0xFFAABBCC}},
      {"32 bits, alpha bitfields after a 40-byte header",
       {.bits = 32, .compression = 6, .masks = {0xFF0000, 0xFF00, 0xFF, 0xFF000000}},
       {0x40102030, 0x00A0B0C0},
       {0x40102030, 0x00A0B0C0}},
      {"32 bits, an alpha mask over alpha that is 0 everywhere: opaque",
       {.bits = 32,
        .infoSize = 124,
        .compression = 3,
        .masks = {0xFF0000, 0xFF00, 0xFF, 0xFF000000}},
       {0x00102030, 0x00A0B0C0},
       {0xFF102030, 0xFFA0B0C0}},
      {"32 bits, plain bitfields in a 52-byte header: no alpha",
       {.bits = 32, .infoSize = 52, .compression = 3, .masks = {0xFF, 0xFF00, 0xFF0000}},
       {0x00102030, 0x55A0B0C0},
       {0xFF302010, 0xFFC0B0A0}},
      {"32 bits, 10-10-10 masks",
       {.bits = 32, .compression = 3, .masks = {0x3FF00000, 0x000FFC00, 0x000003FF}},
       {0x3FF00000, 0x00000200},
       {0xFFFF0000, 0xFF00007F}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    BmpSpec spec = c.spec;
    spec.width = 2;
    spec.height = 1;
    spec.pixel = [&c](int x, int) { return c.raw[static_cast<std::size_t>(x)]; };
    if (spec.bits == 32 && spec.compression == 0)
      spec.pixel = [&c](int x, int) { return c.raw[static_cast<std::size_t>(x)] & 0xFFFFFF; };
    const auto image = readBmp(makeBmp(spec));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->argb, c.expected);
  }
}

// The pixels start where the file header says, as in a file with bytes
// between its palette and its pixels, or with fewer palette entries than
// its bit count asks for.
TEST(BmpReader, PixelsStartAtTheOffsetTheHeaderGives) {
  // 100 filler bytes follow a full 256-entry palette, and the offset field still points past them.
  // Pixel (3, 1) must therefore read index 3 + 4 x 1 = 7.
  BmpSpec gap{.bits = 8, .width = 4, .height = 2, .palette = palette(256), .gap = 100};
  gap.pixel = [](int x, int y) { return static_cast<std::uint32_t>(x + 4 * y); };
  const auto image = readBmp(makeBmp(gap));
  ASSERT_TRUE(image);
  EXPECT_EQ(image->at(0, 0), 0xFF000000u | gap.palette[0]);
  EXPECT_EQ(image->at(3, 1), 0xFF000000u | gap.palette[7]);

  // A 4-bit file whose colours-used field is 0 but holds 2 entries.
  BmpSpec shortPalette{.bits = 4, .width = 3, .height = 1, .palette = {0x112233, 0x445566}};
  // Only two entries follow the header, so the pixels start 8 bytes after it rather than 64. Index
  // 2 has no entry and shows black.
  shortPalette.pixel = [](int x, int) { return static_cast<std::uint32_t>(x); };
  const auto shortened = readBmp(makeBmp(shortPalette));
  ASSERT_TRUE(shortened);
  EXPECT_EQ(shortened->argb, (std::vector<std::uint32_t>{0xFF112233, 0xFF445566, 0xFF000000}));

  // An offset of 0: straight after the palette.
  BmpSpec zero{.pixelOffset = 0};
  // With an offset field of 0, the pixels must be found right after the header, at byte 54 in this
  // file.
  zero.pixel = [](int, int) { return 0x123456u; };
  const auto atZero = readBmp(makeBmp(zero));
  ASSERT_TRUE(atZero);
  EXPECT_EQ(atZero->at(2, 1), 0xFF123456u);
}

TEST(BmpReader, OffsetOutsideTheFileOrInsideTheHeaderIsDamaged) {
  // Offset 40 lies inside the headers, and 77 leaves 1 of the 24 pixel bytes. 78 is the end of the
  // file, and the last two lie far beyond it.
  for (const std::uint32_t offset : {40u, 54u + 24u - 1u, 54u + 24u, 1u << 20, 0xFFFFFFFFu}) {
    BmpSpec s{.pixelOffset = offset};
    s.pixel = [](int, int) { return 0x123456u; };
    const auto image = readBmp(makeBmp(s));
    EXPECT_FALSE(image) << offset;
    EXPECT_EQ(image.failure(), DecodeFailure::Damaged) << offset;
  }
}

// Run-length data: runs, absolute runs with their padding, line ends,
// moves, clipping and the end of the picture. Pixels it skips stay
// transparent.
TEST(BmpReader, RunLengthEncodedPixels) {
  // Expected colours are opaque palette entries; `_` is 0, the transparent value of pixels the
  // data never paints.
  constexpr std::uint32_t A = 0xFF111111, B = 0xFF222222, C = 0xFF333333, D = 0xFF444444, _ = 0;
  const std::vector<std::uint32_t> colours = {0x111111, 0x222222, 0x333333, 0x444444};
  // `expected` lists the top row first, so in bottom-up cases the data's first line fills its
  // second half.
  struct Case {
    const char *name;
    int bits;
    std::int32_t height;
    std::vector<std::uint8_t> data;
    std::vector<std::uint32_t> expected;  // 4 x |height|, top row first
  };
  // First case, bottom row first. The run 2,0 paints A A. Absolute run 0,3 brings indexes 1, 2, 3:
  // B and C fit the row, 3 falls past its end, and one pad byte follows. Then 0,0 ends the line,
  // 4,2 fills the top row with C, and 0,1 ends the picture.
  const std::vector<Case> cases = {
      {"8 bits: a run, an absolute run with padding past the row's end, a line end",
       8,
       2,
       {2, 0, 0, 3, 1, 2, 3, 0, 0, 0, 4, 2, 0, 1},
       {C, C, C, C, A, A, B, C}},
      {"8 bits: a move, a run past the row's end",
       8,
       2,
       {0, 2, 1, 1, 9, 3, 0, 1},
       {_, D, D, D, _, _, _, _}},
      {"8 bits: top-down rows", 8, -2, {4, 1, 0, 0, 4, 2, 0, 1}, {B, B, B, B, C, C, C, C}},
      {"8 bits: an index past the palette shows black", 8, 1, {1, 9, 0, 1}, {0xFF000000, _, _, _}},
      {"4 bits: alternating nibbles, an odd absolute run",
       4,
       2,
       {3, 0x01, 0, 0, 0, 3, 0x23, 0x10, 0, 1},
       {C, D, B, _, A, B, A, _}},
      {"4 bits: the last line ends without an end mark", 4, 1, {4, 0x32, 0, 0}, {D, C, D, C}},
  };
  // Second case: 0,2 followed by 1,1 moves one right and one row up, so the run of 9 D's starts at
  // x = 1 of the top row and is cut at x = 3. In the 4-bit odd run, 0x23 and 0x10 give C, D, B in
  // two bytes, which need no pad.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    BmpSpec s{.bits = c.bits,
              .width = 4,
              .height = c.height,
              .compression = c.bits == 8 ? 1u : 2u,
              .palette = colours,
              .data = c.data};
    // Declares the four written colours as the palette size.
    s.coloursUsed = 4;
    const auto image = readBmp(makeBmp(s));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->argb, c.expected);
  }
}

TEST(BmpReader, RunLengthDataEndingEarlyIsDamaged) {
  // Each stream stops before the picture is complete, or partway through a command, with no end
  // mark. Each must fail as Damaged rather than decode.
  const std::vector<std::vector<std::uint8_t>> cut = {
      {4, 1, 0, 0},     // one row of two
      {4, 1, 0},        // inside a command
      {0, 5, 1, 2, 3},  // inside an absolute run
      {0, 2, 1},        // inside a move
  };
  for (const auto &data : cut) {
    BmpSpec s{
        .bits = 8, .width = 4, .height = 2, .compression = 1, .palette = palette(4), .data = data};
    s.coloursUsed = 4;
    const auto image = readBmp(makeBmp(s));
    EXPECT_FALSE(image) << data.size();
    EXPECT_EQ(image.failure(), DecodeFailure::Damaged);
  }
}

// Valid files of kinds the reader does not take say so; files that make
// no sense are damaged.
TEST(BmpReader, UnsupportedKindsAndDamagedFilesAreToldApart) {
  const auto pixel = [](int, int) { return 0u; };
  // Header sizes 12 and 64, compressions 4 and 5 and depths 2 and 64 are valid kinds the reader
  // refuses. Depth 0 without compression, 33 bits, run lengths at the wrong depth, bitfields at 8
  // bits, compression 9 and header size 44 make no sense and count as damage.
  std::vector<std::tuple<const char *, BmpSpec, DecodeFailure>> cases = {
      {"OS/2 1.x header", BmpSpec{.infoSize = 12}, DecodeFailure::UnsupportedKind},
      {"OS/2 2.x header", BmpSpec{.infoSize = 64}, DecodeFailure::UnsupportedKind},
      {"a JPEG inside", BmpSpec{.bits = 0, .compression = 4}, DecodeFailure::UnsupportedKind},
      {"a PNG inside", BmpSpec{.bits = 0, .compression = 5}, DecodeFailure::UnsupportedKind},
      {"2 bits", BmpSpec{.bits = 2}, DecodeFailure::UnsupportedKind},
      {"64 bits", BmpSpec{.bits = 64}, DecodeFailure::UnsupportedKind},
      {"0 bits, not compressed", BmpSpec{.bits = 0}, DecodeFailure::Damaged},
      {"33 bits", BmpSpec{.bits = 33}, DecodeFailure::Damaged},
      {"8-bit run lengths at 24 bits", BmpSpec{.compression = 1}, DecodeFailure::Damaged},
      {"4-bit run lengths at 8 bits", BmpSpec{.bits = 8, .compression = 2}, DecodeFailure::Damaged},
      {"bitfields at 8 bits", BmpSpec{.bits = 8, .compression = 3}, DecodeFailure::Damaged},
      {"an unknown compression", BmpSpec{.compression = 9}, DecodeFailure::Damaged},
      {"an unknown header size", BmpSpec{.infoSize = 44}, DecodeFailure::Damaged},
  };
  for (auto &[name, spec, failure] : cases) {
    spec.pixel = pixel;
    const auto image = readBmp(makeBmp(spec));
    EXPECT_FALSE(image) << name;
    EXPECT_EQ(image.failure(), failure) << name;
  }
  // Changing the second byte to 'A' gives the bitmap-array signature the variable is named for, an
  // unsupported kind. With the first byte changed to 'X', the file is no BMP at all.
  auto os2Array = makeBmp(BmpSpec{.pixel = pixel});
  os2Array[1] = 'A';
  EXPECT_EQ(readBmp(os2Array).failure(), DecodeFailure::UnsupportedKind);
  auto notBm = os2Array;
  notBm[0] = 'X';
  EXPECT_EQ(readBmp(notBm).failure(), DecodeFailure::Damaged);
  // 53 bytes are one short of the 14-byte file header plus the 40-byte info header.
  EXPECT_EQ(readBmp(std::vector<std::uint8_t>(53, 'B')).failure(), DecodeFailure::Damaged);
  // A colour table in a 24-bit file is allowed; the pixels follow it.
  BmpSpec withTable{.coloursUsed = 2, .palette = {0xFFFFFF, 0xFFFFFF}};
  // The pixels start after the two table entries, at byte 62, and the entries go unused at 24
  // bits.
  withTable.pixel = [](int, int) { return 0x0A0B0Cu; };
  const auto image = readBmp(makeBmp(withTable));
  ASSERT_TRUE(image);
  EXPECT_EQ(image->at(0, 0), 0xFF0A0B0Cu);
}

// With no pixel function set, each file holds only its headers and 64 stray bytes. Sizes such as
// 100000 x 100000, which at 24 bits would need 30 GB, must be refused without a buffer of that
// size. Zero, a negative width and an INT_MIN height must be refused too.
TEST(BmpReader, RefusesImpossibleDimensionsWithoutAllocating) {
  const struct {
    std::int32_t width, height;
  } cases[] = {{0, 3},       {3, 0},       {-3, 3},          {INT_MAX, INT_MAX},
               {INT_MAX, 1}, {1, INT_MIN}, {100000, 100000}, {60000, -4000}};
  for (const auto &c : cases) {
    // Only a header and a few bytes of pixels.
    auto file = makeBmp(BmpSpec{.width = c.width, .height = c.height});
    // Far fewer bytes than any nonzero case here needs.
    file.resize(file.size() + 64, 0x7F);
    EXPECT_FALSE(readBmp(file)) << c.width << " x " << c.height;
  }
}

TEST(BmpReader, PaletteIndexesBeyondThePaletteStayInside) {
  // Two palette entries read, pixels pointing at entries 2 to 255.
  BmpSpec s{.bits = 8, .width = 4, .height = 2, .coloursUsed = 2};
  s.palette = {0x00FF00, 0x0000FF};
  // Column 0 uses index 0 or 1 by row. Columns 1 to 3 use 201 to 203, beyond the two entries, and
  // must come out black.
  s.pixel = [](int x, int y) { return static_cast<std::uint32_t>(x == 0 ? y : 200 + x); };
  const auto image = readBmp(makeBmp(s));
  ASSERT_TRUE(image);
  EXPECT_EQ(image->at(0, 0), 0xFF00FF00u);
  EXPECT_EQ(image->at(0, 1), 0xFF0000FFu);
  EXPECT_EQ(image->at(3, 1), 0xFF000000u);
}

TEST(BmpReader, ColoursUsedSetsThePaletteSize) {
  // With 3 colours used, the pixel data starts after 12 palette bytes.
  BmpSpec s{.bits = 4, .width = 2, .height = 1, .coloursUsed = 3};
  s.palette = {0x111111, 0x222222, 0x333333};
  // Indexes 1 and 2 must reach the second and third entries, which only works if the pixels start
  // 12 bytes after the header.
  s.pixel = [](int x, int) { return static_cast<std::uint32_t>(x + 1); };
  const auto image = readBmp(makeBmp(s));
  ASSERT_TRUE(image);
  EXPECT_EQ(image->at(0, 0), 0xFF222222u);
  EXPECT_EQ(image->at(1, 0), 0xFF333333u);
}

}  // namespace
}  // namespace luma::imagetool
