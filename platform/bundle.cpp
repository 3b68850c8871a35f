// Bundle folders and their Info.plist, and shared libraries looked up by
// name with dlopen/dlsym.
#include "platform/bundle.h"

#include <strings.h>

#include <dlfcn.h>
#include <sys/stat.h>

#include <initializer_list>

#include "platform/file_io.h"
#include "platform/paths.h"

namespace luma::platform {

namespace {

using Components = std::initializer_list<const char *>;

// stat follows symbolic links, so a link whose target is gone counts as missing.
bool entryExists(const std::string &path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0;
}

// Walks one component at a time from `path`: for {"Contents", "Info.plist"} it resolves
// path/Contents, then that result plus /Info.plist, and gives up at the first component not found.
std::optional<std::string> findPath(std::string path, Components components) {
  for (const char *component : components) {
    std::optional<std::string> next = findIgnoringCase(path + "/" + component);
    if (!next) return std::nullopt;
    path = std::move(*next);
  }
  return path;
}

// The first of several candidate locations that exists.
std::optional<std::string> findFirst(const std::string &base,
                                     std::initializer_list<Components> candidates) {
  // Candidates are tried in the order given, so for a framework the top-level Resources wins over
  // Versions/A and Versions/Current.
  for (const Components &components : candidates) {
    if (std::optional<std::string> found = findPath(base, components)) {
      return found;
    }
  }
  return std::nullopt;
}

bool endsWithIgnoringCase(const std::string &text, const std::string &suffix) {
  return text.size() >= suffix.size() &&
         strcasecmp(text.c_str() + text.size() - suffix.size(), suffix.c_str()) == 0;
}

// Keeps a lone "/"; "X.framework//" becomes "X.framework", which isFramework's suffix test needs.
std::string withoutTrailingSlashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

}  // namespace

std::optional<Bundle> Bundle::open(const std::string &bundlePath) {
  if (!isFolder(bundlePath)) return std::nullopt;
  return Bundle(withoutTrailingSlashes(bundlePath));
}

bool Bundle::isFramework() const {
  return endsWithIgnoringCase(path_, ".framework");
}

PlistDict Bundle::info() const {
  const std::optional<std::string> file =
      isFramework() ? findFirst(path_, {{"Resources", "Info.plist"},
                                        {"Versions", "A", "Resources", "Info.plist"},
                                        {"Versions", "Current", "Resources", "Info.plist"}})
                    : findPath(path_, {"Contents", "Info.plist"});
  // A missing Info.plist gives an empty dictionary rather than a failure.
  return file ? readPlistDictionary(*file) : PlistDict();
}

std::optional<std::string> Bundle::infoString(const std::string &key) const {
  // Each lookup reads the Info.plist anew through info().
  return info().getString(key);
}

std::optional<int64_t> Bundle::infoInteger(const std::string &key) const {
  return info().getInteger(key);
}

std::optional<std::string> Bundle::executablePath() const {
  const std::optional<std::string> name = infoString("CFBundleExecutable");
  // A name holding '/' is refused, so the name stays a single path component under the bundle's
  // folders.
  if (!name || name->empty() || name->find('/') != std::string::npos) {
    return std::nullopt;
  }
  const char *exe = name->c_str();
  const std::optional<std::string> file =
      isFramework()
          ? findFirst(path_, {{exe}, {"Versions", "A", exe}, {"Versions", "Current", exe}})
          : findPath(path_, {"Contents", "MacOS", exe});
  // The path must name a regular file; a folder of that name does not count as an executable.
  if (!file || !isRegularFile(*file)) return std::nullopt;
  return file;
}

std::string Bundle::resourcesPath() const {
  const std::optional<std::string> found =
      isFramework() ? findFirst(path_, {{"Resources"},
                                        {"Versions", "A", "Resources"},
                                        {"Versions", "Current", "Resources"}})
                    : findPath(path_, {"Contents", "Resources"});
  if (found) return *found;
  // When nothing is found, the conventional path is returned even though it does not exist.
  return path_ + (isFramework() ? "/Resources" : "/Contents/Resources");
}

std::unique_ptr<SharedLibrary> SharedLibrary::load(const std::string &path, std::string *error) {
  // Only names containing '/' are checked here; a bare name is left to dlopen's library search.
  if (path.find('/') != std::string::npos && !entryExists(path)) {
    if (error != nullptr) *error = "no such file: " + path;
    return nullptr;
  }
  // RTLD_NOW resolves every symbol at load, so unresolved references fail here rather than at
  // first call; RTLD_LOCAL keeps the library's symbols from resolving later loads.
  void *handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    if (error != nullptr) {
      const char *reason = dlerror();
      *error = reason != nullptr ? reason : "cannot load " + path;
    }
    return nullptr;
  }
  // The constructor is private, so make_unique cannot reach it.
  return std::unique_ptr<SharedLibrary>(new SharedLibrary(handle));
}

void *SharedLibrary::symbol(const char *name) const {
  if (name == nullptr) return nullptr;
  return dlsym(handle_, name);
}

SharedLibrary::~SharedLibrary() {
  // Copies are deleted, so each handle is closed exactly once.
  dlclose(handle_);
}

}  // namespace luma::platform
