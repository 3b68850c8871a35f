#include "autostart.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include <sys/stat.h>

#include "paths.h"

namespace luma::platform {

namespace {

// mkdir -p, mode 0700 for the folders it creates.
bool makeFolders(const std::string &path) {
  for (size_t slash = path.find('/', 1); ; slash = path.find('/', slash + 1)) {
    const std::string part = path.substr(0, slash);
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    if (slash == std::string::npos) return true;
  }
}

}  // namespace

std::string autostartDirectory() {
  const char *config = std::getenv("XDG_CONFIG_HOME");
  // Relative values are invalid by the base-directory rules and ignored.
  if (config != nullptr && config[0] == '/') return std::string(config) + "/autostart";
  return homeDirectory() + "/.config/autostart";
}

std::string desktopExecValue(const std::string &executable) {
  // Inside the quotes, ", `, $ and \ take a backslash; then the whole value
  // is a desktop-file string, where a backslash is written twice. A literal
  // % is written %%.
  std::string quoted = "\"";
  for (char c : executable) {
    if (c == '"' || c == '`' || c == '$') {
      quoted += "\\\\";
    } else if (c == '\\') {
      quoted += "\\\\\\";
    } else if (c == '%') {
      quoted += '%';
    }
    quoted += c;
  }
  return quoted + "\"";
}

bool installAutostartEntry(const std::string &id, const std::string &name,
                           const std::string &executable, std::string *error) {
  const std::string folder = autostartDirectory();
  if (!makeFolders(folder)) {
    if (error != nullptr) *error = folder + ": " + std::strerror(errno);
    return false;
  }
  const std::string path = folder + "/" + id + ".desktop";
  std::ofstream out(path, std::ios::trunc);
  out << "[Desktop Entry]\n"
      << "Type=Application\n"
      << "Name=" << name << "\n"
      << "Exec=" << desktopExecValue(executable) << "\n"
      << "NoDisplay=true\n"
      << "X-GNOME-Autostart-enabled=true\n";
  out.close();
  if (!out) {
    if (error != nullptr) *error = path + ": cannot be written";
    return false;
  }
  return true;
}

}  // namespace luma::platform
