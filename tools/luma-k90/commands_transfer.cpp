// export and import: the user's settings as a JSON file to keep or to move
// to another machine (settings_document.h). Import checks every name and
// value of the file before it changes anything, then writes them into the
// settings file at once.
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

#include "common/program_settings.h"
#include "tools/luma-k90/commands.h"
#include "tools/luma-k90/output.h"
#include "tools/luma-k90/settings_document.h"
#include "tools/luma-k90/stored_keys.h"

namespace luma::cli {
namespace {

// True only when the settings file can be read and holds the opt-out key set to true; an
// unreadable file or a missing key both count as false.
bool reportsOff(const Context &ctx) {
  return common::readSettingsDictionary(ctx.settingsFile())
      .value_or(platform::PlistDict())
      .getBool(kUsageReportsOptOutKey)
      .value_or(false);
}

// Builds the export document from the bound library and prints it or writes it to `file`; without
// a usable library it stops with the refusal that library() has already reported.
int runExport(Context &ctx, const std::string &file) {
  const Library *lib = ctx.library();
  if (lib == nullptr) return kExitRefused;
  const picojson::value document = writeDocument(*lib, true, reportsOff(ctx));
  // The count for the summary line is the number of members of the document's "settings" object,
  // taken before serializing.
  const size_t count = document.get("settings").get<JsonObject>().size();
  const std::string text = document.serialize(true);
  // "-" sends the document alone to standard output, with no summary line, so the output can be
  // piped as a settings file.
  if (file == "-") {
    std::cout << text;
    return kExitDone;
  }
  std::ofstream out(file, std::ios::trunc);
  out << text;
  // Closing first flushes the stream, so a failed write at flush time also shows in the state
  // check below.
  out.close();
  if (!out) return fail(kExitRefused, "export: " + file + " could not be written");
  if (!ctx.json) std::printf("%zu settings exported to %s\n", count, file.c_str());
  return kExitDone;
}

// Reads the whole input before parsing it, so a half-read file is never checked or stored.
int runImport(Context &ctx, const std::string &file, bool apply) {
  std::stringstream text;
  if (file == "-") {
    text << std::cin.rdbuf();
  } else {
    std::ifstream in(file);
    if (!in) return fail(kExitUsage, "import: " + file + " cannot be read");
    text << in.rdbuf();
  }
  // The library is passed as a function rather than bound here, so binding happens only if
  // readDocument asks for it.
  const ReadDocument read = readDocument([&] { return ctx.library(); }, text.str());
  // Any error in the document stops the import before the settings file is touched.
  if (!read.error.empty())
    return fail(kExitUsage, "import: " + file + ": " + read.error + "; nothing was changed");
  if (!storeValues(ctx.settingsFile(), read.values))
    return fail(kExitRefused,
                "import: the settings file " + ctx.settingsFile() + " could not be written");
  if (!ctx.json) std::printf("%zu settings imported from %s\n", read.settings, file.c_str());
  // With --apply, the values now in the settings file are also sent to the controller, and that
  // step's exit code becomes the result.
  return apply ? applySavedSettings(ctx) : kExitDone;
}

}  // namespace

// Both subcommands write into the same `file` string, and the shared pointers keep it and `apply`
// alive inside the callbacks after this function returns; `ctx` and `exitCode` are captured by
// reference and must outlive the parse.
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
  imp->footer(
      "Examples:\n"
      "  luma-k90 export settings.json\n"
      "  luma-k90 import --apply settings.json\n"
      "Reads the export's format (names and value texts) and its earlier form (settings-file "
      "keys).");
  imp->callback([&, file, apply] { exitCode = runImport(ctx, *file, *apply); });
}

}  // namespace luma::cli
