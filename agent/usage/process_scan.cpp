/*
 * Lists running processes by walking the numeric folders of /proc and reading each one's exe link
 * and cmdline file into one description text. A process that exits mid-scan yields empty parts,
 * and entries where both parts are empty are dropped.
 */
#include "process_scan.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>

#include <dirent.h>
#include <limits.h>
#include <unistd.h>

namespace luma::agent::usage {

namespace {

bool isProcessFolder(const char *name) {
  return *name != '\0' &&
         std::all_of(name, name + std::char_traits<char>::length(name),
                     [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

std::string executablePath(const std::string &folder) {
  char target[PATH_MAX];
  // readlink adds no NUL, so the returned length builds the string. A failure (-1) gives an empty
  // path.
  const ssize_t n = readlink((folder + "/exe").c_str(), target, sizeof target);
  return n > 0 ? std::string(target, static_cast<size_t>(n)) : std::string();
}

std::string commandLine(const std::string &folder) {
  std::ifstream in(folder + "/cmdline", std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)),
                   std::istreambuf_iterator<char>());
  while (!text.empty() && text.back() == '\0') text.pop_back();
  std::replace(text.begin(), text.end(), '\0', ' ');
  return text;
}

}  // namespace

std::vector<std::string> scanRunningProcesses() {
  std::vector<std::string> processes;
  DIR *proc = opendir("/proc");
  if (proc == nullptr) return processes;
  while (const dirent *entry = readdir(proc)) {
    if (!isProcessFolder(entry->d_name)) continue;
    const std::string folder = std::string("/proc/") + entry->d_name;
    std::string description = executablePath(folder) + "\n" + commandLine(folder);
    // Size 1 is the newline alone: neither the path nor the command line could be read.
    if (description.size() > 1) processes.push_back(std::move(description));
  }
  closedir(proc);
  return processes;
}

}  // namespace luma::agent::usage
