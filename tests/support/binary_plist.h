// Builds small binary property lists byte by byte, for files that
// libplist itself would never write (such as a key named twice).
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace luma::test {

// A binary property list whose top object is a dictionary of `entries`,
// in the order given, duplicates kept. Keys are ASCII, shorter than 15
// characters; values are integers below 256. Up to 40 entries.
inline std::string binaryPlistDictionary(
    const std::vector<std::pair<std::string, uint8_t>> &entries) {
  const size_t count = entries.size();
  std::string data = "bplist00";
  std::vector<uint8_t> offsets;
  // Object 0 is the dictionary; keys are objects 1..n, values n+1..2n.
  offsets.push_back(static_cast<uint8_t>(data.size()));
  data += static_cast<char>(0xD0 | count);
  for (size_t i = 0; i < 2 * count; ++i) data += static_cast<char>(1 + i);
  for (const auto &[key, value] : entries) {
    offsets.push_back(static_cast<uint8_t>(data.size()));
    data += static_cast<char>(0x50 | key.size());
    data += key;
  }
  for (const auto &[key, value] : entries) {
    offsets.push_back(static_cast<uint8_t>(data.size()));
    data += '\x10';
    data += static_cast<char>(value);
  }
  const size_t offsetTable = data.size();
  for (uint8_t offset : offsets) data += static_cast<char>(offset);
  // Trailer: 6 unused bytes, offset size 1, reference size 1, then the
  // object count, the top object and the offset table's place (64-bit).
  data += std::string(6, '\0');
  data += '\x01';
  data += '\x01';
  const auto bigEndian64 = [&data](uint64_t value) {
    for (int shift = 56; shift >= 0; shift -= 8) data += static_cast<char>((value >> shift) & 0xFF);
  };
  bigEndian64(offsets.size());
  bigEndian64(0);
  bigEndian64(offsetTable);
  return data;
}

}  // namespace luma::test
