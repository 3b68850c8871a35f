// profile save|use|list|show|delete|rename: named sets of every setting,
// so DJs who share a controller switch between their own routing, effects
// and preferences in one step. A profile is a settings document (the
// export's format, without the usage-report switch, which belongs to the
// computer rather than to a DJ).
#include <chrono>
#include <cstdio>
#include <memory>

#include "common/program_settings.h"
#include "tools/luma-k90/commands.h"
#include "tools/luma-k90/output.h"
#include "tools/luma-k90/profile_store.h"
#include "tools/luma-k90/setting_names.h"
#include "tools/luma-k90/settings_document.h"
#include "tools/luma-k90/suggest.h"

namespace luma::cli {
namespace {

// Gives kExitDone when profileNameProblem returns empty text, otherwise reports the problem with
// kExitUsage; callers go on only on kExitDone.
int badName(const std::string &command, const std::string &name) {
  const std::string problem = profileNameProblem(name);
  if (problem.empty()) return kExitDone;
  return fail(kExitUsage, "profile " + command + ": '" + name + "': " + problem);
}

// Refuses a name that is not a stored profile, with the nearest one.
int missing(const std::string &command, const std::string &name) {
  // The name is checked before it is looked up, so a malformed name never reaches readProfile.
  if (const int code = badName(command, name); code != kExitDone) return code;
  // Any stored text counts as present; runUse and runShow rely on this when they dereference
  // readProfile later.
  if (readProfile(name)) return kExitDone;
  return fail(kExitUsage, "profile " + command + ": no profile '" + name + "'" +
                              didYouMean(name, profileNames()) +
                              " (luma-k90 profile list names them)");
}

// In JSON mode only o is printed, otherwise only text.
void done(const Context &ctx, JsonObject o, const std::string &text) {
  if (ctx.json)
    printJson(picojson::value(o));
  else
    std::printf("%s\n", text.c_str());
}

// The name is checked before the library is loaded; the count reported is the number of keys under
// the document's settings object.
int runSave(Context &ctx, const std::string &name) {
  if (const int code = badName("save", name); code != kExitDone) return code;
  const Library *lib = ctx.library();
  if (lib == nullptr) return kExitRefused;
  const picojson::value document = writeDocument(*lib, false, false);
  if (!writeProfile(name, document.serialize(true)))
    return fail(kExitRefused, "profile save: " + profilePath(name) + " could not be written");
  const size_t count = document.get("settings").get<JsonObject>().size();
  done(ctx, {{"profile", picojson::value(name)}, {"saved", jsonNumber(count)}},
       "Profile '" + name + "' saved (" + std::to_string(count) + " settings).");
  return kExitDone;
}

// The order matters: the whole profile is parsed before anything is written, so a bad profile
// leaves the settings file untouched, as its error message says; only then are the values stored
// and, with a controller connected, sent.
int runUse(Context &ctx, const std::string &name) {
  const auto started = std::chrono::steady_clock::now();
  if (const int code = missing("use", name); code != kExitDone) return code;
  // ctx.library is handed over as a callable rather than called here.
  const ReadDocument read = readDocument([&] { return ctx.library(); }, *readProfile(name));
  if (!read.error.empty())
    return fail(kExitUsage, "profile use: '" + name + "': " + read.error + "; nothing was changed");
  const Library *lib = ctx.library();
  if (lib == nullptr) return kExitRefused;
  // The settings file is written before any controller is touched; with no controller connected,
  // the message says the values are sent at the next plug-in.
  if (!storeValues(ctx.settingsFile(), read.values))
    return fail(kExitRefused,
                "profile use: the settings file " + ctx.settingsFile() + " could not be written");
  const bool connected = call(lib->VLT_IsUSBConnection, lib->pid) == VLT_RESULT_CONNECTED;
  if (connected) {
    // A failed restore returns its own code; the settings file has already been rewritten by then.
    if (const int code = restorePass(ctx, "profile use"); code != kExitDone) return code;
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  char took[32];
  std::snprintf(took, sizeof took, "%.2f s", seconds);
  done(ctx,
       {{"profile", picojson::value(name)},
        {"stored", jsonNumber(read.settings)},
        {"sent", picojson::value(connected)},
        {"seconds", picojson::value(seconds)}},
       connected ? "Profile '" + name +
                       "' is in use: every setting was written into the "
                       "controller (" +
                       took + ")."
                 : "Profile '" + name +
                       "' is stored; no controller is connected, its settings are sent at the "
                       "next plug-in.");
  return kExitDone;
}

// Names print in the order profileNames returns; JSON mode prints an empty array when there are
// none.
int runList(Context &ctx) {
  const std::vector<std::string> names = profileNames();
  if (ctx.json) {
    JsonArray list;
    for (const std::string &n : names) list.emplace_back(n);
    printJson(picojson::value(list));
  } else if (names.empty()) {
    std::printf("No profiles yet (luma-k90 profile save NAME makes one).\n");
  } else {
    for (const std::string &n : names) std::printf("%s\n", n.c_str());
  }
  return kExitDone;
}

int runShow(Context &ctx, const std::string &name) {
  if (const int code = missing("show", name); code != kExitDone) return code;
  // missing has already checked that the profile exists, so the dereference has a value.
  const std::string text = *readProfile(name);
  const ReadDocument read = readDocument([&] { return ctx.library(); }, text);
  if (!read.error.empty()) return fail(kExitUsage, "profile show: '" + name + "': " + read.error);
  // readDocument has already accepted the text, so the parse result's value is used without
  // checking it.
  const picojson::value document = parseJsonText(text).value;
  const JsonObject &settings = document.get("settings").get<JsonObject>();
  if (ctx.json) {
    printJson(document);
    return kExitDone;
  }
  printHeading("Profile " + name);
  // Documents of version 1 hold keys, printed in their own order.
  for (const Setting &s : allSettings()) {
    const auto found = settings.find(s.name);
    if (found != settings.end()) printRow(s.name, found->second.to_str());
  }
  // For a version-1 document every key of settings is then printed as well, in the object's
  // iteration order.
  if (document.get("version").get<double>() == 1) {
    for (const auto &[key, value] : settings) printRow(key, value.to_str());
  }
  return kExitDone;
}

int runDelete(Context &ctx, const std::string &name) {
  if (const int code = missing("delete", name); code != kExitDone) return code;
  if (!deleteProfile(name))
    return fail(kExitRefused, "profile delete: " + profilePath(name) + " could not be removed");
  done(ctx, {{"profile", picojson::value(name)}, {"deleted", picojson::value(true)}},
       "Profile '" + name + "' deleted.");
  return kExitDone;
}

// The source must exist and the target must be a valid name that is not stored yet, so rename
// never overwrites a profile.
int runRename(Context &ctx, const std::string &from, const std::string &to) {
  if (const int code = missing("rename", from); code != kExitDone) return code;
  if (const int code = badName("rename", to); code != kExitDone) return code;
  if (readProfile(to))
    return fail(kExitUsage, "profile rename: a profile '" + to + "' exists already");
  if (!renameProfile(from, to))
    return fail(kExitRefused, "profile rename: " + profilePath(from) + " could not be renamed");
  done(ctx, {{"profile", picojson::value(to)}, {"was", picojson::value(from)}},
       "Profile '" + from + "' is now '" + to + "'.");
  return kExitDone;
}

}  // namespace

// ctx and exitCode are captured by reference and must outlive parsing; the strings sit in
// shared_ptrs that the callbacks keep alive.
void addProfileCommands(CLI::App &app, Context &ctx, int &exitCode) {
  CLI::App *profile = app.add_subcommand(
      "profile", "Named sets of every setting: save, use, list, show, delete, rename");
  profile->require_subcommand(1);
  profile->footer(
      "Examples:\n"
      "  luma-k90 profile save club\n"
      "  luma-k90 profile list\n"
      "  luma-k90 profile use club\n"
      "  luma-k90 profile rename club \"club night\"\n"
      "  luma-k90 profile show \"club night\"\n"
      "  luma-k90 profile delete \"club night\"\n"
      "Profiles are kept in $XDG_DATA_HOME/luma-k90/profiles (~/.local/share/luma-k90/profiles).");
  // One string serves as NAME for every subcommand; because exactly one subcommand is required,
  // only one of them fills it.
  auto name = std::make_shared<std::string>();
  auto other = std::make_shared<std::string>();

  CLI::App *save = profile->add_subcommand("save", "Keep the current settings as a profile");
  save->add_option("NAME", *name, "Profile name")->required();
  save->callback([&, name] { exitCode = runSave(ctx, *name); });

  CLI::App *use = profile->add_subcommand(
      "use", "Store a profile's settings and write them into every connected controller");
  use->add_option("NAME", *name, "Profile name")->required();
  use->callback([&, name] { exitCode = runUse(ctx, *name); });

  profile->add_subcommand("list", "The saved profiles")->callback([&] { exitCode = runList(ctx); });

  CLI::App *show = profile->add_subcommand("show", "The settings a profile holds");
  show->add_option("NAME", *name, "Profile name")->required();
  show->callback([&, name] { exitCode = runShow(ctx, *name); });

  CLI::App *del = profile->add_subcommand("delete", "Remove a profile");
  del->add_option("NAME", *name, "Profile name")->required();
  del->callback([&, name] { exitCode = runDelete(ctx, *name); });

  CLI::App *rename = profile->add_subcommand("rename", "Give a profile another name");
  // OLD is read into name and NEW into other.
  rename->add_option("OLD", *name, "Profile name")->required();
  rename->add_option("NEW", *other, "New name")->required();
  rename->callback([&, name, other] { exitCode = runRename(ctx, *name, *other); });
}

}  // namespace luma::cli
