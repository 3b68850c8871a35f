// apply: every saved setting written into the connected controller now,
// by the auto-setup tool's restore pass.
#include "common/restore/restore_settings.h"
#include "protocol/usb_identity.h"
#include "tools/luma-k90/commands.h"
#include "tools/luma-k90/output.h"

namespace luma::cli {

// Prints nothing on success, so each caller adds its own report; failures are reported under the
// given command name, as in "apply: no controller is connected".
int restorePass(Context &ctx, const std::string &command) {
  const Library *lib = ctx.library();
  if (lib == nullptr) return kExitRefused;
  const uint32_t connection = call(lib->VLT_IsUSBConnection, lib->pid);
  if (connection != VLT_RESULT_CONNECTED)
    return fail(kExitRefused,
                command + ": no controller is connected (" + resultText(connection) + ")");
  const restore::RestoreFunctions fn = restore::bindRestoreFunctions(*ctx.binding());
  // Runs only after the connection check, so "does not know the controller" is the restore pass
  // itself failing.
  if (!restore::restoreSettings(fn, protocol::kDeviceName))
    return fail(kExitRefused, command + ": the settings library does not know the controller");
  return kExitDone;
}

int applySavedSettings(Context &ctx) {
  // The report below is printed only after the pass succeeds; any failure code is passed back
  // unchanged.
  if (const int code = restorePass(ctx, "apply"); code != kExitDone) return code;
  if (ctx.json) {
    JsonObject o;
    o["applied"] = picojson::value(true);
    printJson(picojson::value(o));
  } else {
    std::printf("Every saved setting was written into the controller.\n");
  }
  return kExitDone;
}

void addApplyCommand(CLI::App &app, Context &ctx, int &exitCode) {
  app.add_subcommand("apply", "Write every saved setting into the controller now")->callback([&] {
    // exitCode and ctx are captured by reference and must outlive parsing.
    exitCode = applySavedSettings(ctx);
  });
}

}  // namespace luma::cli
