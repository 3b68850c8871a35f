// luma-k90: the package's command line. Every setting of the controller
// read and written by name through the settings library, the effect banks
// recalled and saved, the saved settings applied, the picture sent, the
// controller watched, the settings exported and imported, and the usage
// reports switched.
#include <cstdio>

#include <CLI/CLI.hpp>

#include "tools/luma-k90/commands.h"

int main(int argc, char **argv) {
  using namespace luma::cli;
  Context ctx;
  int exitCode = kExitDone;

  CLI::App app{"Reads and changes the settings of a LUMA-K90 controller.", "luma-k90"};
  app.require_subcommand(1);
  app.fallthrough();
  app.add_flag("--json", ctx.json, "Machine-readable output (JSON)");
  app.footer("Exit status: 0 done, 1 the controller or the library refused, 2 bad usage.");

  addListCommand(app, ctx, exitCode);
  addSettingCommands(app, ctx, exitCode);
  addFxCommands(app, ctx, exitCode);
  addApplyCommand(app, ctx, exitCode);
  addImageCommands(app, ctx, exitCode);
  addWatchCommand(app, ctx, exitCode);
  addTransferCommands(app, ctx, exitCode);
  addReportsCommand(app, ctx, exitCode);

  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp &e) {
    return app.exit(e);
  } catch (const CLI::CallForAllHelp &e) {
    return app.exit(e);
  } catch (const CLI::ParseError &e) {
    if (e.get_exit_code() == 0) return app.exit(e);
    return fail(kExitUsage, std::string(e.what()) + " (luma-k90 --help lists the commands)");
  }
  return exitCode;
}
