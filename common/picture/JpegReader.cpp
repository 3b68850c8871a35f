#include "common/picture/JpegReader.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jerror.h>
#include <jpeglib.h>

#include "common/picture/Fitting.h"

namespace luma::imagetool {
namespace {

struct ErrorManager {
  jpeg_error_mgr base;
  std::jmp_buf jump;
};

[[noreturn]] void jumpOut(j_common_ptr info) {
  auto *errors = reinterpret_cast<ErrorManager *>(info->err);
  std::longjmp(errors->jump, 1);
}

void ignoreMessage(j_common_ptr) {}

bool isExifApp1(const jpeg_saved_marker_ptr m) {
  return m->marker == JPEG_APP0 + 1 && m->data_length > 13 && std::memcmp(m->data, "Exif", 4) == 0;
}

void copyExif(const jpeg_decompress_struct &info, std::vector<std::uint8_t> &out) {
  for (auto m = info.marker_list; m != nullptr; m = m->next) {
    if (isExifApp1(m)) {
      out.assign(m->data, m->data + m->data_length);
      return;
    }
  }
}

bool isCmyk(const jpeg_decompress_struct &info) {
  return info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
}

// One CMYK pixel as opaque 0xAARRGGBB. Adobe's programs store the samples
// inverted (0 is full ink) and mark their files with the APP14 marker;
// other writers store the amounts of ink.
std::uint32_t cmykToArgb(const JSAMPLE *cmyk, bool inverted) {
  const auto ink = [&](int i) { return inverted ? 255 - cmyk[i] : int{cmyk[i]}; };
  const int unblack = 255 - ink(3);
  const auto channel = [&](int i) {
    return static_cast<std::uint32_t>(((255 - ink(i)) * unblack + 127) / 255);
  };
  return 0xFF000000u | channel(0) << 16 | channel(1) << 8 | channel(2);
}

// A CMYK row takes four bytes a pixel like the finished one, so it is
// decoded in place and converted there.
void convertCmykRow(std::uint32_t *row, JDIMENSION width, bool inverted) {
  const auto *samples = reinterpret_cast<const JSAMPLE *>(row);
  for (JDIMENSION x = 0; x < width; ++x) row[x] = cmykToArgb(samples + 4 * x, inverted);
}

// A complete Huffman-coded file spends at least one bit on every 8 x 8 block
// of its sharpest component, so it cannot hold more than 512 pixels a byte;
// a header that claims more belongs to a cut-off or forged file, which
// libjpeg would decode in full as grey. Arithmetic coding can spend less, but
// not this little.
constexpr std::uint64_t kMostPixelsPerHuffmanByte = 64 * 8;
constexpr std::uint64_t kMostPixelsPerArithmeticByte = 64 * kMostPixelsPerHuffmanByte;

bool plausibleSize(const jpeg_decompress_struct &info, std::size_t fileBytes) {
  const std::uint64_t pixels = std::uint64_t{info.image_width} * info.image_height;
  const std::uint64_t perByte =
      info.arith_code ? kMostPixelsPerArithmeticByte : kMostPixelsPerHuffmanByte;
  return pixels != 0 && pixels <= perByte * fileBytes;
}

// libjpeg's own working memory: progressive and multi-scan files keep every
// coefficient of the picture. A real photo takes a few bytes of file a
// pixel, so 64 bytes of memory for each byte of file is ample; a small file
// gets a floor that any picture of its size stays under, and beyond the
// limit libjpeg fails instead of allocating.
long workingMemoryLimit(std::size_t fileBytes) {
  constexpr std::uint64_t kFloor = 96u << 20, kCeiling = 1u << 30;
  return static_cast<long>(
      std::clamp<std::uint64_t>(64 * std::uint64_t{fileBytes}, kFloor, kCeiling));
}

// Sets the smallest of libjpeg's DCT scales (eighths) at which the picture
// still covers what fitting it into `fitBox` fills: decoding a big photo at
// 1/8 skips most of the work and memory. Full size without a box.
void chooseScale(jpeg_decompress_struct &info, Size fitBox) {
  info.scale_num = 8;
  info.scale_denom = 8;
  if (fitBox.width <= 0 || fitBox.height <= 0) return;
  const Placement needed =
      fitIntoBox(static_cast<int>(info.image_width), static_cast<int>(info.image_height),
                 fitBox.width, fitBox.height);
  for (unsigned int eighths = 1; eighths < 8; ++eighths) {
    info.scale_num = eighths;
    jpeg_calc_output_dimensions(&info);
    if (info.output_width >= static_cast<JDIMENSION>(needed.width) &&
        info.output_height >= static_cast<JDIMENSION>(needed.height))
      return;
  }
  info.scale_num = 8;
}

// Decodes into `out` (blue, green, red, alpha per pixel: 0xAARRGGBB as a
// 32-bit number). Returns false for a file libjpeg cannot read or a
// picture over the size limit.
bool decodePixels(jpeg_decompress_struct &info, std::size_t fileBytes, Size fitBox,
                  PixelImage &out) {
  if (!plausibleSize(info, fileBytes)) return false;
  const bool cmyk = isCmyk(info);
  info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRA;
  chooseScale(info, fitBox);
  jpeg_calc_output_dimensions(&info);
  const std::uint64_t pixels = std::uint64_t{info.output_width} * info.output_height;
  if (pixels == 0 || pixels > kMaxDecodedPixels) return false;
  out.width = static_cast<int>(info.output_width);
  out.height = static_cast<int>(info.output_height);
  out.argb.assign(static_cast<std::size_t>(pixels), 0xFF000000u);
  jpeg_start_decompress(&info);
  while (info.output_scanline < info.output_height) {
    std::uint32_t *rowPixels =
        &out.argb[static_cast<std::size_t>(info.output_scanline) * info.output_width];
    JSAMPROW row = reinterpret_cast<JSAMPROW>(rowPixels);
    if (jpeg_read_scanlines(&info, &row, 1) != 1) return false;
    if (cmyk) convertCmykRow(rowPixels, info.output_width, info.saw_Adobe_marker);
  }
  jpeg_finish_decompress(&info);
  return true;
}

// Errors libjpeg raises for valid files it was built without: 12- and
// 16-bit samples, lossless and hierarchical coding.
DecodeFailure failureOf(int messageCode) {
  switch (messageCode) {
    case JERR_BAD_PRECISION:
    case JERR_SOF_UNSUPPORTED:
    case JERR_ARITH_NOTIMPL:
    case JERR_NOT_COMPILED:
      return DecodeFailure::UnsupportedKind;
    default:
      return DecodeFailure::Damaged;
  }
}

// Reads the header and, when `pixels` is given, the whole picture; no value
// when it succeeds. Every output lives in the caller's frame: longjmp must
// not skip destructors or leave changed locals behind.
std::optional<DecodeFailure> read(std::span<const std::uint8_t> jpeg,
                                  std::vector<std::uint8_t> &exif, Size fitBox,
                                  PixelImage *pixels) {
  jpeg_decompress_struct info{};
  ErrorManager errors{};
  info.err = jpeg_std_error(&errors.base);
  errors.base.error_exit = jumpOut;
  errors.base.output_message = ignoreMessage;
  if (setjmp(errors.jump)) {
    jpeg_destroy_decompress(&info);
    return failureOf(errors.base.msg_code);
  }
  jpeg_create_decompress(&info);
  info.mem->max_memory_to_use = workingMemoryLimit(jpeg.size());
  jpeg_mem_src(&info, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
  for (int m = 0; m < 16; ++m) jpeg_save_markers(&info, JPEG_APP0 + m, 0xFFFF);
  jpeg_save_markers(&info, JPEG_COM, 0xFFFF);
  jpeg_read_header(&info, TRUE);
  copyExif(info, exif);
  const bool ok = pixels == nullptr || decodePixels(info, jpeg.size(), fitBox, *pixels);
  jpeg_destroy_decompress(&info);
  return ok ? std::nullopt : std::optional(DecodeFailure::Damaged);
}

}  // namespace

bool hasJpegSignature(std::span<const std::uint8_t> bytes) {
  return bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

std::optional<std::vector<std::uint8_t>> findExifMarker(std::span<const std::uint8_t> jpeg) {
  std::vector<std::uint8_t> exif;
  if (jpeg.empty() || read(jpeg, exif, {}, nullptr)) return std::nullopt;
  return exif;
}

DecodeResult<JpegPicture> readJpeg(std::span<const std::uint8_t> jpeg, Size fitBox) {
  JpegPicture picture;
  if (jpeg.empty()) return std::nullopt;
  if (const auto failure = read(jpeg, picture.exif, fitBox, &picture.pixels)) return *failure;
  return picture;
}

}  // namespace luma::imagetool
