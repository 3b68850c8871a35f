/*
 * Builds what the HID tests feed the emulated peer: JPEG files encoded into memory with libjpeg,
 * and the tool's start, delete, commit and data reports. Multi-byte fields are written low byte
 * first by put16 and put24. Data reports split a picture using hidPacketCount and the payload
 * constants shared with the peer model. withReportId turns any report into the bytes hidapi
 * writes.
 */
#include "tests/emulator/picture_fixture.h"

#include <jpeglib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace luma::test {

using emulator::HidReport;
using emulator::kFirstPacketPayload;
using emulator::kPacketPayload;

// jpeg_mem_dest allocates the output buffer with malloc and sets out and outSize when compression
// finishes. That is why the bytes are copied into a vector and the buffer is freed after the
// compressor is destroyed.
std::vector<uint8_t> encodeJpeg(int width, int height, int quality) {
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char *out = nullptr;
  unsigned long outSize = 0;
  jpeg_mem_dest(&info, &out, &outSize);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  jpeg_start_compress(&info, TRUE);
  // One RGB scanline is reused for every row. Red rises across x, green rises down y, and blue
  // takes x xor y, which gives the encoder detail so the file is not trivially small. For width
  // 240, x = 120 gives red 127.
  std::vector<JSAMPLE> line(static_cast<size_t>(width) * 3);
  while (info.next_scanline < info.image_height) {
    const int y = static_cast<int>(info.next_scanline);
    for (int x = 0; x < width; ++x) {
      line[x * 3 + 0] = static_cast<JSAMPLE>(x * 255 / width);
      line[x * 3 + 1] = static_cast<JSAMPLE>(y * 255 / height);
      line[x * 3 + 2] = static_cast<JSAMPLE>((x ^ y) & 0xFF);
    }
    JSAMPROW row = line.data();
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::vector<uint8_t> jpeg(out, out + outSize);
  std::free(out);
  return jpeg;
}

namespace {

// Keeps only the low 24 bits, so sizes of 2^24 and above wrap.
void put24(HidReport &r, size_t at, uint32_t value) {
  r[at] = value & 0xFF;
  r[at + 1] = (value >> 8) & 0xFF;
  r[at + 2] = (value >> 16) & 0xFF;
}

void put16(HidReport &r, size_t at, uint32_t value) {
  r[at] = value & 0xFF;
  r[at + 1] = (value >> 8) & 0xFF;
}

}  // namespace

HidReport startTransferReport(uint32_t size) {
  HidReport r = emulator::makeHidReport(emulator::hid_code::kStart);
  // Byte 2 set to 1, with the size after it, marks a transfer start; startDeleteReport sends the
  // same code without them.
  r[2] = 0x01;
  put24(r, 3, size);
  return r;
}

HidReport startDeleteReport() {
  return emulator::makeHidReport(emulator::hid_code::kStart);
}

HidReport deleteCommitReport() {
  return emulator::makeHidReport(emulator::hid_code::kDeleteCommit);
}

std::vector<HidReport> dataReports(const std::vector<uint8_t> &picture) {
  const auto size = static_cast<uint32_t>(picture.size());
  const uint32_t count = emulator::hidPacketCount(size);
  std::vector<HidReport> reports;
  size_t offset = 0;
  for (uint32_t number = 1; number <= count; ++number) {
    HidReport r = emulator::makeHidReport(emulator::hid_code::kData);
    put16(r, 2, number);
    put16(r, 4, count);
    // Later packets carry only the number and count, so their payload starts at byte 6. Packet 1
    // also holds the total size in bytes 6 to 8, so its payload starts at 9 with the smaller room.
    size_t at = 6;
    size_t room = kPacketPayload;
    if (number == 1) {
      put24(r, 6, size);
      at = 9;
      room = kFirstPacketPayload;
    }
    // The last packet takes only what remains; an empty picture still yields one packet with n =
    // 0.
    const size_t n = std::min(room, picture.size() - offset);
    std::copy_n(picture.begin() + static_cast<long>(offset), n, r.begin() + static_cast<long>(at));
    offset += n;
    reports.push_back(r);
  }
  return reports;
}

std::vector<uint8_t> withReportId(const HidReport &report) {
  // Byte 0 stays zero as the report ID, and the report follows from byte 1.
  std::vector<uint8_t> bytes(report.size() + 1, 0);
  std::copy(report.begin(), report.end(), bytes.begin() + 1);
  return bytes;
}

}  // namespace luma::test
