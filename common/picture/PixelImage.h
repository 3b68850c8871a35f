// A decoded picture as plain 32-bit ARGB pixels, top row first.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace luma::imagetool {

// Upper bound on width x height of a decoded picture; keeps a forged header
// from asking for an allocation no real picture of the accepted file sizes
// needs.
inline constexpr std::uint64_t kMaxDecodedPixels = std::uint64_t{1} << 28;

struct PixelImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> argb;

  std::uint32_t at(int x, int y) const {
    return argb[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                static_cast<std::size_t>(x)];
  }
};

// Why a reader gave no picture: the file is broken, or it is a valid file of
// a kind the reader does not take.
enum class DecodeFailure { Damaged, UnsupportedKind };

// A reader's result: the value, or why there is none. Read like an optional;
// std::nullopt stands for a damaged file.
template <typename T>
class DecodeResult {
 public:
  DecodeResult(T value) : value_(std::move(value)) {}
  DecodeResult(DecodeFailure failure) : failure_(failure) {}
  DecodeResult(std::nullopt_t) {}

  bool has_value() const { return value_.has_value(); }
  explicit operator bool() const { return has_value(); }
  const T &operator*() const { return *value_; }
  T &operator*() { return *value_; }
  const T *operator->() const { return &*value_; }
  T *operator->() { return &*value_; }
  // Meaningful only without a value.
  DecodeFailure failure() const { return failure_; }

 private:
  std::optional<T> value_;
  DecodeFailure failure_ = DecodeFailure::Damaged;
};

using DecodedImage = DecodeResult<PixelImage>;

}  // namespace luma::imagetool
