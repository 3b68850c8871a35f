// reports status|on|off: whether the agent sends its anonymous usage
// reports, and the switch, kept in the settings file's opt-out key.
#include <memory>

#include "common/program_settings.h"
#include "tools/luma-k90/commands.h"
#include "tools/luma-k90/output.h"
#include "tools/luma-k90/stored_keys.h"

namespace luma::cli {
namespace {

// A missing or unreadable settings file counts as an empty dictionary. On or off writes the whole
// dictionary back with only the opt-out key changed; status writes nothing. The key holds the
// opt-out, so off stores true, and an absent key reads as reports on.
int runReports(Context &ctx, const std::string &action) {
  platform::PlistDict settings =
      common::readSettingsDictionary(ctx.settingsFile()).value_or(platform::PlistDict());
  if (action == "on" || action == "off") {
    settings.setBool(kUsageReportsOptOutKey, action == "off");
    if (!common::writeSettings(ctx.settingsFile(), settings))
      return fail(kExitRefused,
                  "reports: the settings file " + ctx.settingsFile() + " could not be written");
  }
  const bool sent = !settings.getBool(kUsageReportsOptOutKey).value_or(false);
  if (ctx.json) {
    JsonObject o;
    o["reports"] = picojson::value(sent ? "on" : "off");
    printJson(picojson::value(o));
  } else {
    std::printf("Usage reports are %s.\n", sent ? "on" : "off");
  }
  return kExitDone;
}

}  // namespace

void addReportsCommand(CLI::App &app, Context &ctx, int &exitCode) {
  // Without ACTION the command reports the status; IsMember rejects any other word before the
  // callback runs.
  auto action = std::make_shared<std::string>("status");
  CLI::App *reports = app.add_subcommand("reports", "Whether anonymous usage reports are sent");
  reports->add_option("ACTION", *action, "status (the default), on or off")
      ->check(CLI::IsMember({"status", "on", "off"}));
  reports->callback([&, action] { exitCode = runReports(ctx, *action); });
}

}  // namespace luma::cli
