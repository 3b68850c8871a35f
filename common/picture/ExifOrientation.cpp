/*
 * Finds the orientation recorded in an Exif block. It walks the TIFF directories breadth first
 * from the first one, following the Exif, GPS and interop sub-directory tags and each directory's
 * next-directory link, and keeps every other entry's raw value bytes along with the tag of the
 * directory that led to it. `Tiff` reads integers in the byte order set by an opening "MM" and
 * reads zeros past the end, so offsets taken from the data are clamped rather than rejected. The
 * first orientation entry outside the GPS directory is turned into text and then mapped to a turn
 * and a mirror.
 */
#include "common/picture/ExifOrientation.h"

#include <algorithm>
#include <deque>
#include <set>
#include <string>

#include "common/picture/JpegReader.h"

namespace luma::imagetool {
namespace {

// ---- TIFF directory walk ----------------------------------------------

constexpr std::uint16_t kTagOrientation = 274;
constexpr std::uint16_t kTagExifIfd = 34665;
constexpr std::uint16_t kTagGpsIfd = 34853;
constexpr std::uint16_t kTagInteropIfd = 40965;
// Together with the visited set, this caps the walk, so links that loop or fan out still end.
constexpr std::size_t kMaxDirectories = 64;

struct Entry {
  std::uint16_t directoryTag;
  std::uint16_t tag;
  std::uint16_t type;
  std::vector<std::uint8_t> value;
};

class Tiff {
 public:
  // Only data starting with "MM" is read big-endian; anything else, including data too short to
  // check, is read little-endian.
  explicit Tiff(std::span<const std::uint8_t> data)
      : data_(data), bigEndian_(data.size() >= 2 && data[0] == 'M' && data[1] == 'M') {}

  std::size_t size() const { return data_.size(); }
  std::size_t clamp(std::uint64_t offset) const {
    return static_cast<std::size_t>(std::min<std::uint64_t>(offset, data_.size()));
  }
  std::uint16_t u16(std::size_t at) const {
    const std::uint8_t a = byte(at), b = byte(at + 1);
    return static_cast<std::uint16_t>(bigEndian_ ? (a << 8 | b) : (b << 8 | a));
  }
  std::uint32_t u32(std::size_t at) const {
    // Two halves are combined in file order: little-endian bytes 01 02 03 04 give halves 0x0201
    // and 0x0403, and the result is 0x04030201.
    const std::uint32_t hi = u16(at), lo = u16(at + 2);
    return bigEndian_ ? (hi << 16 | lo) : (lo << 16 | hi);
  }
  // Unlike the offset forms, these read the span directly, so it must hold at least 2 or 4 bytes;
  // valueText checks the size first.
  std::uint16_t u16(std::span<const std::uint8_t> b) const {
    return static_cast<std::uint16_t>(bigEndian_ ? (b[0] << 8 | b[1]) : (b[1] << 8 | b[0]));
  }
  std::uint32_t u32(std::span<const std::uint8_t> b) const {
    const std::uint32_t hi = u16(b.subspan(0, 2)), lo = u16(b.subspan(2, 2));
    return bigEndian_ ? (hi << 16 | lo) : (lo << 16 | hi);
  }
  // Bytes [at, at + n), cut at the end of the data.
  std::vector<std::uint8_t> bytes(std::size_t at, std::uint64_t n) const {
    // Both ends are clamped, so a range running past the end is shortened: with 14 bytes of data,
    // at 10 and n 8 give bytes [10, 14).
    const std::size_t from = clamp(at);
    const std::size_t to = clamp(from + n);
    return {data_.begin() + static_cast<std::ptrdiff_t>(from),
            data_.begin() + static_cast<std::ptrdiff_t>(to)};
  }

 private:
  std::uint8_t byte(std::size_t at) const { return at < data_.size() ? data_[at] : 0; }
  std::span<const std::uint8_t> data_;
  bool bigEndian_;
};

// Byte size of one element of each type; unknown types give 0, so their values come out empty.
std::uint64_t typeSize(std::uint16_t type) {
  switch (type) {
    case 1:
    case 2:
    case 7:
      return 1;
    case 3:
      return 2;
    case 4:
    case 9:
      return 4;
    case 5:
    case 10:
      return 8;
    default:
      return 0;
  }
}

bool isDirectoryTag(std::uint16_t tag) {
  return tag == kTagExifIfd || tag == kTagGpsIfd || tag == kTagInteropIfd;
}

bool isSkippedTag(std::uint16_t tag) {
  return tag == 513 || tag == 514 || tag == 37500;
}

std::vector<Entry> collectEntries(const Tiff &tiff, std::size_t firstIfd) {
  std::vector<Entry> entries;
  // Each queued item is a directory offset and the tag that pointed to it; the first chain has tag
  // 0.
  std::deque<std::pair<std::size_t, std::uint16_t>> queue{{tiff.clamp(firstIfd), 0}};
  std::set<std::size_t> visited;
  while (!queue.empty() && visited.size() < kMaxDirectories) {
    const auto [at, dirTag] = queue.front();
    queue.pop_front();
    // A directory already walked, or one at the very end, ends its chain.
    if (at + 2 > tiff.size() || !visited.insert(at).second) continue;
    const std::size_t count = tiff.u16(at);
    std::size_t pos = at + 2;
    for (std::size_t i = 0; i < count && pos + 12 <= tiff.size(); ++i, pos += 12) {
      const std::uint16_t tag = tiff.u16(pos);
      const std::uint16_t type = tiff.u16(pos + 2);
      // The value's length is its element count times the element size; it is 0 for an unknown
      // type.
      const std::uint64_t length = std::uint64_t{tiff.u32(pos + 4)} * typeSize(type);
      const std::uint32_t valueOrOffset = tiff.u32(pos + 8);
      if (isDirectoryTag(tag)) {
        queue.emplace_back(tiff.clamp(valueOrOffset), tag);
      } else if (!isSkippedTag(tag)) {
        // Values of up to 4 bytes sit in the entry itself; longer ones sit at the given offset and
        // are cut at the end of the data.
        auto value = length > 4 ? tiff.bytes(valueOrOffset, length) : tiff.bytes(pos + 8, length);
        entries.push_back({dirTag, tag, type, std::move(value)});
      }
    }
    // The next-directory link follows the declared number of entries, even when the entry loop
    // stopped early at the end of the data.
    const std::size_t nextAt = at + 2 + count * 12;
    if (nextAt + 4 <= tiff.size()) {
      const std::uint32_t next = tiff.u32(nextAt);
      // A linked directory keeps the tag of the chain it belongs to.
      if (next != 0) queue.emplace_back(tiff.clamp(next), dirTag);
    }
  }
  return entries;
}

// A value that is too short, or of any type other than these, gives an empty string, which maps to
// the default orientation.
std::string valueText(const Tiff &tiff, const Entry &e) {
  const auto &v = e.value;
  switch (e.type) {
    case 1:
      return v.empty() ? "" : std::to_string(v[0]);
    case 3:
      return v.size() < 2 ? "" : std::to_string(tiff.u16(v));
    case 4:
      return v.size() < 4 ? "" : std::to_string(tiff.u32(v));
    case 9:
      return v.size() < 4 ? "" : std::to_string(static_cast<std::int32_t>(tiff.u32(v)));
    case 2:
      return std::string(v.begin(), std::find(v.begin(), v.end(), 0));
    default:
      return "";
  }
}

// "1", anything unknown, and an empty string give no turn and no mirror.
Orientation orientationFromText(const std::string &t) {
  if (t == "2") return {0, true};
  if (t == "3") return {180, false};
  if (t == "4") return {180, true};
  if (t == "5") return {90, true};
  if (t == "6") return {90, false};
  if (t == "7") return {270, true};
  if (t == "8") return {270, false};
  return {};
}

}  // namespace

Orientation orientationFromExif(std::span<const std::uint8_t> app1) {
  // The TIFF data starts 6 bytes in, and its bytes 4 to 7 hold the offset of the first directory.
  if (app1.size() <= 6) return {};
  const Tiff tiff(app1.subspan(6));
  const std::vector<Entry> entries = collectEntries(tiff, tiff.u32(4));
  for (const Entry &e : entries) {
    // Entries are in walk order, so an orientation in the first directory chain wins over one
    // found in a sub-directory.
    if (e.tag == kTagOrientation && e.directoryTag != kTagGpsIfd)
      return orientationFromText(valueText(tiff, e));
  }
  return {};
}

Orientation readJpegOrientation(std::span<const std::uint8_t> jpeg) {
  const auto marker = findExifMarker(jpeg);
  return marker ? orientationFromExif(*marker) : Orientation{};
}

}  // namespace luma::imagetool
