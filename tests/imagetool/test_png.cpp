/*
 * Builds PNG files in memory with libpng. A write callback appends each block libpng produces to
 * the vector given as its io pointer, so both writers return the whole file once png_write_end has
 * run. writePng builds one row with flatRow and writes it for every line, which gives a single
 * flat colour at any bit depth; writeRgbaPng reorders each 0xAARRGGBB pixel to R, G, B, A bytes
 * and hands libpng all rows at once, as Adam7 interlacing needs.
 */
#include "tests/imagetool/test_png.h"

#include <png.h>

namespace luma::imagetool::test {
namespace {

// Called by libpng with each block of output; blocks arrive in file order.
void appendBytes(png_structp png, png_bytep data, png_size_t length) {
  auto *out = static_cast<std::vector<std::uint8_t> *>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

// Nothing is buffered outside the vector, so flushing has nothing to do.
void noFlush(png_structp) {}

// Every colour type not listed here, RGBA among them, counts as four samples per pixel.
int channels(int colourType) {
  switch (colourType) {
    case PNG_COLOR_TYPE_GRAY:
      return 1;
    case PNG_COLOR_TYPE_GRAY_ALPHA:
      return 2;
    case PNG_COLOR_TYPE_RGB:
      return 3;
    default:
      return 4;
  }
}

// One row in the file's byte order: 16-bit samples big-endian, samples of
// fewer than 8 bits packed from the most significant bit.
std::vector<png_byte> flatRow(const FlatPng &picture) {
  // Only samples[0] is used. Example: bit depth 2 gives perByte 4, so width 5 needs (5 + 3) / 4 =
  // 2 bytes; x = 0 shifts by 6, x = 3 by 0, and x = 4 starts the second byte at shift 6.
  if (picture.bitDepth < 8) {
    const int perByte = 8 / picture.bitDepth;
    std::vector<png_byte> row(static_cast<std::size_t>((picture.width + perByte - 1) / perByte));
    const unsigned sample = picture.samples.at(0);
    for (int x = 0; x < picture.width; ++x)
      row[static_cast<std::size_t>(x / perByte)] |=
          static_cast<png_byte>(sample << (8 - picture.bitDepth * (x % perByte + 1)));
    return row;
  }
  const int count = channels(picture.colourType);
  std::vector<png_byte> row;
  for (int x = 0; x < picture.width; ++x) {
    for (int c = 0; c < count; ++c) {
      const std::uint16_t sample = picture.samples.at(static_cast<std::size_t>(c));
      // At 16 bits the high byte comes first, big-endian; at 8 bits only the low byte is pushed.
      if (picture.bitDepth == 16) row.push_back(static_cast<png_byte>(sample >> 8));
      row.push_back(static_cast<png_byte>(sample));
    }
  }
  return row;
}

}  // namespace

std::vector<std::uint8_t> writePng(const FlatPng &picture) {
  std::vector<std::uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(png, &out, appendBytes, noFlush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width),
               static_cast<png_uint_32>(picture.height), picture.bitDepth, picture.colourType,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (picture.gamma) png_set_gAMA_fixed(png, info, static_cast<png_fixed_point>(*picture.gamma));
  png_write_info(png, info);
  std::vector<png_byte> row = flatRow(picture);
  // Every row is identical, so the single buffer serves all of them.
  for (int y = 0; y < picture.height; ++y) png_write_row(png, row.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

std::vector<std::uint8_t> writeRgbaPng(const PixelImage &pixels, bool interlaced) {
  std::vector<std::uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(png, &out, appendBytes, noFlush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(pixels.width),
               static_cast<png_uint_32>(pixels.height), 8, PNG_COLOR_TYPE_RGBA,
               interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<png_byte> rgba;
  for (std::uint32_t argb : pixels.argb)
    for (int shift : {16, 8, 0, 24}) rgba.push_back(static_cast<png_byte>(argb >> shift));
  std::vector<png_bytep> rows;
  for (int y = 0; y < pixels.height; ++y)
    rows.push_back(&rgba[static_cast<std::size_t>(y) * static_cast<std::size_t>(pixels.width) * 4]);
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

}  // namespace luma::imagetool::test
