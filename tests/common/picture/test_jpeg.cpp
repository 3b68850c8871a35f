/*
 * Produces small in-memory JPEG files with libjpeg for the picture tests and edits them byte by
 * byte, either splicing an APP1 block in after the start-of-image marker or relabelling the first
 * baseline frame header. encode and cmykJpeg each run one compress cycle into a buffer that
 * libjpeg allocates, copy the result into a vector and free the buffer. TiffBuilder grows a TIFF
 * byte stream in one chosen byte order: directories are appended at the end, the header's
 * first-directory offset is patched in afterwards, and app1 wraps the result as an Exif payload
 * for withApp1.
 */
#include "tests/common/picture/test_jpeg.h"

#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace luma::imagetool::test {

namespace {

// Only Photo is in colour; FlatGray and ProgressiveGray leave every sample at the row's starting
// value of 128, and GrayNoise overwrites every sample on every row.
enum class Content { FlatGray, GrayNoise, Photo, ProgressiveGray };

// A photo-like colour picture: smooth gradients with a little grain.
void photoRow(std::vector<JSAMPLE> &row, int width, int height, JDIMENSION y, std::uint32_t &seed) {
  for (int x = 0; x < width; ++x) {
    // The seed is advanced in place and belongs to the caller, so the grain carries on from row to
    // row; its top four bits give 0 to 15, which puts blue between 96 and 216.
    const int grain = static_cast<int>((seed = seed * 1103515245u + 12345u) >> 28);
    // Red rises across the row and green rises down the picture; with width 4, x = 0 to 3 gives
    // red 0, 63, 127, 191.
    row[static_cast<std::size_t>(3 * x)] = static_cast<JSAMPLE>(255 * x / width);
    row[static_cast<std::size_t>(3 * x + 1)] =
        static_cast<JSAMPLE>(255 * static_cast<int>(y) / height);
    row[static_cast<std::size_t>(3 * x + 2)] = static_cast<JSAMPLE>(96 + grain * 8);
  }
}

std::vector<std::uint8_t> encode(int width, int height, Content content) {
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char *buffer = nullptr;
  unsigned long size = 0;
  // libjpeg allocates the output buffer and sets buffer and size, which are only final after
  // jpeg_finish_compress; the buffer is released with free once it has been copied.
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  const bool colour = content == Content::Photo;
  info.input_components = colour ? 3 : 1;
  // in_color_space must be set before jpeg_set_defaults, which picks its defaults from it;
  // progression is requested afterwards because jpeg_set_defaults also sets the scan parameters.
  info.in_color_space = colour ? JCS_RGB : JCS_GRAYSCALE;
  jpeg_set_defaults(&info);
  if (content == Content::ProgressiveGray) jpeg_simple_progression(&info);
  jpeg_start_compress(&info, TRUE);
  // One row buffer serves every scanline, and its starting value of 128 is the whole picture for
  // the flat kinds.
  std::vector<JSAMPLE> row(static_cast<std::size_t>(width * info.input_components), 128);
  std::uint32_t seed = 12345;
  while (info.next_scanline < info.image_height) {
    if (colour) photoRow(row, width, height, info.next_scanline, seed);
    for (auto &sample : row)
      if (content == Content::GrayNoise)
        sample = static_cast<JSAMPLE>((seed = seed * 1103515245u + 12345u) >> 24);
    JSAMPROW rows[] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::vector<std::uint8_t> out(buffer, buffer + size);
  std::free(buffer);
  return out;
}

}  // namespace

std::vector<std::uint8_t> grayJpeg(int width, int height) {
  return encode(width, height, Content::FlatGray);
}

std::vector<std::uint8_t> progressiveGrayJpeg(int width, int height) {
  return encode(width, height, Content::ProgressiveGray);
}

std::vector<std::uint8_t> noisyJpeg(int width, int height) {
  return encode(width, height, Content::GrayNoise);
}

std::vector<std::uint8_t> photoJpeg(int width, int height) {
  return encode(width, height, Content::Photo);
}

std::vector<std::uint8_t> cmykJpeg(int width, int height, std::array<std::uint8_t, 4> ink,
                                   CmykForm form) {
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char *buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = 4;
  info.in_color_space = JCS_CMYK;
  jpeg_set_defaults(&info);
  // libjpeg writes the marker for CMYK and YCCK unless told otherwise.
  jpeg_set_colorspace(&info, form == CmykForm::AdobeYcck ? JCS_YCCK : JCS_CMYK);
  // Set after jpeg_set_colorspace so this choice is the one kept; PlainCmyk leaves the marker out.
  info.write_Adobe_marker = form == CmykForm::PlainCmyk ? FALSE : TRUE;
  // Adobe forms store 255 minus the ink, so ink {0, 255, 255, 0} is written as {255, 0, 0, 255};
  // the same row is written for every scanline.
  const bool inverted = form != CmykForm::PlainCmyk;
  std::vector<JSAMPLE> row;
  for (int x = 0; x < width; ++x)
    for (std::uint8_t amount : ink)
      row.push_back(static_cast<JSAMPLE>(inverted ? 255 - amount : amount));
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    JSAMPROW rows[] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::vector<std::uint8_t> out(buffer, buffer + size);
  std::free(buffer);
  return out;
}

std::vector<std::uint8_t> withApp1(std::vector<std::uint8_t> jpeg,
                                   const std::vector<std::uint8_t> &app1) {
  // A segment length counts its own two bytes and the payload but not the marker, so a 100-byte
  // payload gives 102, written high byte first.
  const std::size_t length = app1.size() + 2;
  std::vector<std::uint8_t> marker{0xFF, 0xE1, static_cast<std::uint8_t>(length >> 8),
                                   static_cast<std::uint8_t>(length & 0xFF)};
  marker.insert(marker.end(), app1.begin(), app1.end());
  // Offset 2 is just past the start-of-image marker, so the new APP1 comes before every other
  // segment.
  jpeg.insert(jpeg.begin() + 2, marker.begin(), marker.end());
  return jpeg;
}

std::vector<std::uint8_t> withFrameKind(std::vector<std::uint8_t> jpeg, std::uint8_t marker,
                                        std::uint8_t precision) {
  // Only the first 0xFF 0xC0 is changed; the precision byte sits at i + 4, after the two length
  // bytes, and the loop bound keeps that index inside the vector. A file without that marker comes
  // back unchanged.
  for (std::size_t i = 2; i + 4 < jpeg.size(); ++i) {
    if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
      jpeg[i + 1] = marker;
      jpeg[i + 4] = precision;
      break;
    }
  }
  return jpeg;
}

TiffBuilder::TiffBuilder(bool bigEndian) : big_(bigEndian) {
  // The header is the byte-order mark and 42 in that order, then a 4-byte first-directory offset;
  // 8 points just past the header, and setFirstDirectory can overwrite it later.
  data_ = bigEndian ? std::vector<std::uint8_t>{'M', 'M', 0, 42}
                    : std::vector<std::uint8_t>{'I', 'I', 42, 0};
  put32(8);
}

void TiffBuilder::put16(std::uint16_t v) {
  if (big_) {
    data_.push_back(static_cast<std::uint8_t>(v >> 8));
    data_.push_back(static_cast<std::uint8_t>(v));
  } else {
    data_.push_back(static_cast<std::uint8_t>(v));
    data_.push_back(static_cast<std::uint8_t>(v >> 8));
  }
}

void TiffBuilder::put32(std::uint32_t v) {
  if (big_) {
    put16(static_cast<std::uint16_t>(v >> 16));
    put16(static_cast<std::uint16_t>(v));
  } else {
    put16(static_cast<std::uint16_t>(v));
    put16(static_cast<std::uint16_t>(v >> 16));
  }
}

std::uint32_t TiffBuilder::directory(const std::vector<Entry> &entries, std::uint32_t next) {
  // Each entry takes 12 bytes after the 2-byte count, and a 4-byte next-directory offset follows;
  // offsets count from the start of the TIFF data, which app1 preserves by putting the Exif prefix
  // in front.
  const std::uint32_t at = size();
  put16(static_cast<std::uint16_t>(entries.size()));
  for (const Entry &e : entries) {
    put16(e.tag);
    put16(e.type);
    put32(e.count);
    // A SHORT value sits in the first two bytes of the value field.
    if (e.type == 3 && e.count == 1) {
      put16(static_cast<std::uint16_t>(e.value));
      put16(0);
    } else if (e.type == 2 && e.count <= 4) {
      for (int i = 0; i < 4; ++i)
        data_.push_back(static_cast<std::uint8_t>(e.value >> (24 - 8 * i)));
    } else {
      // Any other value, or an offset to it, is written in the builder's byte order.
      put32(e.value);
    }
  }
  put32(next);
  return at;
}

void TiffBuilder::setFirstDirectory(std::uint32_t offset) {
  patch32(4, offset);
}

void TiffBuilder::patch32(std::uint32_t at, std::uint32_t value) {
  // put32 only appends, so data_ is set aside, the value is encoded into an empty vector to get
  // its bytes in the chosen order, and those four bytes are copied over position at, which must be
  // at least four bytes before the end.
  const auto saved = std::move(data_);
  data_.clear();
  put32(value);
  std::vector<std::uint8_t> bytes = data_;
  data_ = saved;
  for (std::size_t i = 0; i < 4; ++i) data_[at + i] = bytes[i];
}

std::vector<std::uint8_t> TiffBuilder::app1() const {
  std::vector<std::uint8_t> out{'E', 'x', 'i', 'f', 0, 0};
  out.insert(out.end(), data_.begin(), data_.end());
  return out;
}

}  // namespace luma::imagetool::test
