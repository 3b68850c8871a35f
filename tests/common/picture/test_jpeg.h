// Small JPEG files for the tests, made with libjpeg, with an optional APP1
// block placed right after the start-of-image marker.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace luma::imagetool::test {

std::vector<std::uint8_t> grayJpeg(int width, int height);
// Gray noise: a picture that stays large when encoded.
std::vector<std::uint8_t> noisyJpeg(int width, int height);
// Flat gray, written progressively: libjpeg keeps the whole picture's
// coefficients while reading it.
std::vector<std::uint8_t> progressiveGrayJpeg(int width, int height);
// A colour picture with gradients and a little grain, like a photo.
std::vector<std::uint8_t> photoJpeg(int width, int height);
// How a CMYK picture is stored: ink amounts without Adobe's APP14 marker,
// or behind the marker inverted (0 is full ink) as CMYK or as YCCK, the way
// Adobe's programs write them.
enum class CmykForm { PlainCmyk, AdobeCmyk, AdobeYcck };
// A flat picture of these ink amounts (cyan, magenta, yellow, black; 0 is
// no ink).
std::vector<std::uint8_t> cmykJpeg(int width, int height, std::array<std::uint8_t, 4> ink,
                                   CmykForm form);
std::vector<std::uint8_t> withApp1(std::vector<std::uint8_t> jpeg,
                                   const std::vector<std::uint8_t> &app1);
// A baseline file's start-of-frame marker changed to another (0xC1 to
// 0xCF) and sample precision: a file of that kind as far as its header goes.
std::vector<std::uint8_t> withFrameKind(std::vector<std::uint8_t> jpeg, std::uint8_t marker,
                                        std::uint8_t precision);

// Builds the TIFF part of an Exif block in either byte order.
class TiffBuilder {
 public:
  explicit TiffBuilder(bool bigEndian);
  struct Entry {
    std::uint16_t tag, type;
    std::uint32_t count, value;
  };
  // Appends a directory at the current end; returns its offset.
  std::uint32_t directory(const std::vector<Entry> &entries, std::uint32_t next = 0);
  void setFirstDirectory(std::uint32_t offset);
  void patch32(std::uint32_t at, std::uint32_t value);
  std::uint32_t size() const { return static_cast<std::uint32_t>(data_.size()); }
  // "Exif\0\0" followed by the TIFF data.
  std::vector<std::uint8_t> app1() const;

 private:
  void put16(std::uint16_t v);
  void put32(std::uint32_t v);
  bool big_;
  std::vector<std::uint8_t> data_;
};

}  // namespace luma::imagetool::test
