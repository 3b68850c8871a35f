// export and import: the user's settings as a JSON file to keep or to move
// to another machine. Import checks every key and value of the file before
// it changes anything, then writes them into the settings file at once.
#include <cmath>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

#include "common/program_settings.h"
#include "tools/luma-k90/commands.h"
#include "tools/luma-k90/output.h"
#include "tools/luma-k90/stored_keys.h"

namespace luma::cli {
namespace {

constexpr const char *kFormatName = "luma-k90-settings";
constexpr double kFormatVersion = 1;

int runExport(Context &ctx, const std::string &file) {
  const platform::PlistDict settings =
      common::readSettingsDictionary(ctx.settingsFile()).value_or(platform::PlistDict());
  JsonObject values;
  for (const StoredKey &key : ownedKeys()) {
    if (key.boolean) {
      if (auto b = settings.getBool(key.key)) values[key.key] = picojson::value(*b);
    } else if (auto n = settings.getInteger(key.key)) {
      values[key.key] = picojson::value(static_cast<double>(*n));
    }
  }
  JsonObject document;
  document["format"] = picojson::value(kFormatName);
  document["version"] = picojson::value(kFormatVersion);
  document["settings"] = picojson::value(values);
  const std::string text = picojson::value(document).serialize(true);
  if (file == "-") {
    std::cout << text;
    return kExitDone;
  }
  std::ofstream out(file, std::ios::trunc);
  out << text;
  out.close();
  if (!out) return fail(kExitRefused, "export: " + file + " could not be written");
  if (!ctx.json) std::printf("%zu settings exported to %s\n", values.size(), file.c_str());
  return kExitDone;
}

// The file's settings, checked; an error message names the first fault.
struct Parsed {
  std::vector<std::pair<const StoredKey *, int64_t>> values;
  std::string error;
};

Parsed parseDocument(const std::string &text) {
  Parsed p;
  picojson::value document;
  const std::string syntax = picojson::parse(document, text);
  if (!syntax.empty()) return {{}, "not a JSON document: " + syntax.substr(0, syntax.find('\n'))};
  if (!document.is<JsonObject>() || !document.contains("format") ||
      !document.get("format").is<std::string>() ||
      document.get("format").get<std::string>() != kFormatName)
    return {{}, std::string("not a settings export (\"format\" is not \"") + kFormatName + "\")"};
  if (!document.contains("settings") || !document.get("settings").is<JsonObject>())
    return {{}, "the export has no \"settings\" object"};
  for (const auto &[name, value] : document.get("settings").get<JsonObject>()) {
    const StoredKey *key = findOwnedKey(name);
    if (key == nullptr) return {{}, "unknown key \"" + name + "\""};
    int64_t n = 0;
    if (key->boolean && value.is<bool>()) {
      n = value.get<bool>() ? 1 : 0;
    } else if (!key->boolean && value.is<double>() &&
               std::floor(value.get<double>()) == value.get<double>()) {
      n = static_cast<int64_t>(value.get<double>());
    } else {
      return {{}, "\"" + name + "\" has a value of the wrong kind"};
    }
    if (!validValue(*key, n))
      return {{}, "\"" + name + "\" = " + value.serialize() + " is out of range"};
    p.values.emplace_back(key, n);
  }
  return p;
}

int runImport(Context &ctx, const std::string &file, bool apply) {
  std::stringstream text;
  if (file == "-") {
    text << std::cin.rdbuf();
  } else {
    std::ifstream in(file);
    if (!in) return fail(kExitUsage, "import: " + file + " cannot be read");
    text << in.rdbuf();
  }
  const Parsed parsed = parseDocument(text.str());
  if (!parsed.error.empty())
    return fail(kExitUsage, "import: " + file + ": " + parsed.error + "; nothing was changed");
  platform::PlistDict settings =
      common::readSettingsDictionary(ctx.settingsFile()).value_or(platform::PlistDict());
  for (const auto &[key, value] : parsed.values) {
    if (key->boolean)
      settings.setBool(key->key, value != 0);
    else
      settings.setInteger(key->key, value);
  }
  if (!common::writeSettings(ctx.settingsFile(), settings))
    return fail(kExitRefused,
                "import: the settings file " + ctx.settingsFile() + " could not be written");
  if (!ctx.json) std::printf("%zu settings imported from %s\n", parsed.values.size(), file.c_str());
  return apply ? applySavedSettings(ctx) : kExitDone;
}

}  // namespace

void addTransferCommands(CLI::App &app, Context &ctx, int &exitCode) {
  auto file = std::make_shared<std::string>();
  auto apply = std::make_shared<bool>(false);
  CLI::App *exp =
      app.add_subcommand("export", "Write the saved settings to a file (- for standard output)");
  exp->add_option("FILE", *file, "The file to write")->required();
  exp->callback([&, file] { exitCode = runExport(ctx, *file); });
  CLI::App *imp = app.add_subcommand("import", "Read saved settings from a file exported before");
  imp->add_option("FILE", *file, "The file to read (- for standard input)")->required();
  imp->add_flag("--apply", *apply, "Then write every saved setting into the controller");
  imp->callback([&, file, apply] { exitCode = runImport(ctx, *file, *apply); });
}

}  // namespace luma::cli
