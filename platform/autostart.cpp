#include "platform/autostart.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "platform/folders.h"
#include "platform/paths.h"

namespace luma::platform {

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
