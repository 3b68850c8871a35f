// luma-k90: the package's command line. Every setting of the controller
// read and written by name through the settings library, the effect banks
// recalled and saved, the saved settings applied, the picture sent, the
// controller watched, the settings exported and imported, and the usage
// reports switched.
#include <cstdio>
#include <cstring>

#include <CLI/CLI.hpp>

#include "platform/log.h"
#include "tools/luma-k90/commands.h"
#include "tools/luma-k90/suggest.h"

namespace {

// The first word that is not an option: the command the user meant.
std::string commandWord(int argc, char **argv) {
  for (int i = 1; i < argc; ++i) {
    if (argv[i][0] != '-') return argv[i];
  }
  return {};
}

// "; did you mean 'show'?" for a mistyped command.
std::string commandSuggestion(const CLI::App &app, int argc, char **argv) {
  const std::string word = commandWord(argc, argv);
  std::vector<std::string> names;
  for (const CLI::App *sub : app.get_subcommands({})) {
    if (sub->get_name() == word) return {};
    if (!sub->get_group().empty()) names.push_back(sub->get_name());
  }
  return word.empty() ? std::string() : luma::cli::didYouMean(word, names);
}

}  // namespace

int main(int argc, char **argv) {
  using namespace luma::cli;
  Context ctx;
  int exitCode = kExitDone;

  CLI::App app{"Reads and changes the settings of a LUMA-K90 controller.", "luma-k90"};
  app.require_subcommand(1);
  app.fallthrough();
  app.add_flag("--json", ctx.json, "Machine-readable output (JSON), errors included");
  app.add_flag("--verbose", ctx.verbose,
               "Also print the picture connection's trace lines on the terminal");
  app.set_version_flag("--version", std::string("luma-k90 ") + LUMA_VERSION);
  // Errors of the parse come before the options are read.
  // The picture connection's trace goes to the journal only, so that it
  // never breaks into the output or the progress bar.
  luma::platform::setTerminalCopies(luma::platform::TerminalCopies::Never);
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--json") == 0) setJsonErrors(true);
    if (std::strcmp(argv[i], "--verbose") == 0)
      luma::platform::setTerminalCopies(luma::platform::TerminalCopies::Always);
  }
  // Every example of the help runs as printed (the command line's test runs them).
  app.footer(
      "Examples:\n"
      "  luma-k90 show\n"
      "  luma-k90 set level -10dB\n"
      "  luma-k90 profile save club\n"
      "  luma-k90 profile use club\n"
      "\n"
      "Exit status: 0 done, 1 the controller or the library refused, 2 bad usage.");

  addListCommand(app, ctx, exitCode);
  addSettingCommands(app, ctx, exitCode);
  addFxCommands(app, ctx, exitCode);
  addApplyCommand(app, ctx, exitCode);
  addImageCommands(app, ctx, exitCode);
  addWatchCommand(app, ctx, exitCode);
  addTransferCommands(app, ctx, exitCode);
  addReportsCommand(app, ctx, exitCode);
  addProfileCommands(app, ctx, exitCode);

  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp &e) {
    return app.exit(e);
  } catch (const CLI::CallForAllHelp &e) {
    return app.exit(e);
  } catch (const CLI::ParseError &e) {
    if (e.get_exit_code() == 0) return app.exit(e);
    return fail(kExitUsage, std::string(e.what()) + commandSuggestion(app, argc, argv) +
                                " (luma-k90 --help lists the commands)");
  }
  return exitCode;
}
