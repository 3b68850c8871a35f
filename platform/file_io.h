// Small POSIX file helpers of the platform layer: whole reads and writes
// that retry interrupted and partial system calls.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include <sys/types.h>

namespace luma::platform {

// Writes all `size` bytes to `fd`. False on any error.
bool writeAll(int fd, const void *data, size_t size);

// Reads `fd` to its end. Empty on a read error.
std::optional<std::string> readToEnd(int fd);

// The whole content of a regular file of at most `maxSize` bytes; empty
// when it is missing, unreadable, not a regular file or too large.
std::optional<std::string> readWholeFile(const std::string &path, off_t maxSize);

// The folder that holds `path` ("." for a bare name, "/" for a root entry).
std::string parentFolder(const std::string &path);

bool isFolder(const std::string &path);
bool isRegularFile(const std::string &path);

}  // namespace luma::platform
