/*
 * POSIX helpers that loop write() and read() until every byte has moved, retrying on EINTR, plus
 * small path and stat checks. readWholeFile opens the file, checks with fstat that it is regular
 * and small enough, reads it with readToEnd and checks the size once more.
 */
#include "platform/file_io.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace luma::platform {

bool writeAll(int fd, const void *data, size_t size) {
  const char *next = static_cast<const char *>(data);
  while (size > 0) {
    const ssize_t written = write(fd, next, size);
    if (written < 0 && errno == EINTR) continue;
    // A write of zero bytes counts as failure, so the loop cannot spin forever.
    if (written <= 0) return false;
    next += written;
    size -= static_cast<size_t>(written);
  }
  return true;
}

std::optional<std::string> readToEnd(int fd) {
  std::string result;
  char buffer[16384];
  for (;;) {
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return std::nullopt;
    if (got == 0) return result;
    result.append(buffer, static_cast<size_t>(got));
  }
}

std::optional<std::string> readWholeFile(const std::string &path, off_t maxSize) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat info {};
  std::optional<std::string> data;
  if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= maxSize) {
    data = readToEnd(fd);
    // Checked again after reading, because the file may have grown since fstat.
    if (data && static_cast<off_t>(data->size()) > maxSize) data.reset();
  }
  close(fd);
  return data;
}

std::string parentFolder(const std::string &path) {
  // Examples: "a/b" gives "a", "/x" gives "/", "x" gives "." and "a/b/" gives "a/b".
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

bool isFolder(const std::string &path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool isRegularFile(const std::string &path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace luma::platform
