// show, get and set: the named settings, their stored values and, for the
// effect banks, what the controller holds.
#include <cstdio>
#include <memory>

#include "tools/luma-k90/commands.h"
#include "tools/luma-k90/output.h"
#include "tools/luma-k90/setting_values.h"
#include "tools/luma-k90/suggest.h"

namespace luma::cli {
namespace {

// The values of these two kinds depend on which effect the slot holds, so parsing and formatting
// look that effect up first.
bool isSlotSlider(const Setting &s) {
  return s.kind == Kind::SlotBeat || s.kind == Kind::SlotParam;
}

// One setting as show and get report it.
struct Report {
  const Setting *setting = nullptr;
  // readStored's result; storedText stays empty unless it is ok.
  Read stored;
  std::string storedText;
  // Empty when the controller state has no value for this setting.
  std::optional<uint32_t> live;
  std::string liveText;
};

// The stored and controller values are each formatted with their own effect, storedEffect for the
// first and liveEffect for the second, because the file and the controller can hold different
// effects in the same slot.
Report reportOf(const Library &lib, const Setting &s, const ControllerState &state) {
  Report r;
  r.setting = &s;
  r.stored = readStored(lib, s);
  const EffectOf effect = isSlotSlider(s) ? storedEffect(lib, s) : EffectOf();
  if (r.stored.ok()) r.storedText = formatValue(domainOf(lib, s, effect), r.stored.value);
  r.live = liveValue(state, s);
  if (r.live) {
    const EffectOf liveType = isSlotSlider(s) ? liveEffect(state, s) : EffectOf();
    r.liveText = formatValue(domainOf(lib, s, liveType), *r.live);
  }
  return r;
}

// value and stored appear on a good read, error otherwise; the controller object appears only when
// a live value exists.
picojson::value jsonOf(const Report &r) {
  JsonObject o;
  o["name"] = picojson::value(r.setting->name);
  if (r.stored.ok()) {
    o["value"] = picojson::value(r.storedText);
    o["stored"] = jsonNumber(r.stored.value);
  } else {
    o["error"] = picojson::value(resultText(r.stored.result));
  }
  if (r.live) {
    JsonObject live;
    live["value"] = picojson::value(r.liveText);
    live["stored"] = jsonNumber(*r.live);
    o["controller"] = picojson::value(live);
  }
  return picojson::value(o);
}

std::string humanOf(const Report &r) {
  std::string text =
      r.stored.ok() ? r.storedText : "(unreadable: " + resultText(r.stored.result) + ")";
  // The controller's value is shown only when its text differs from the stored one.
  if (r.live && r.liveText != r.storedText) text += "   [controller: " + r.liveText + "]";
  return text;
}

// The controller state is read once for all rows. A heading prints whenever the group changes from
// the previous setting, so it relies on allSettings listing each group's settings together.
int runShow(Context &ctx) {
  const Library *lib = ctx.library();
  if (lib == nullptr) return kExitRefused;
  const ControllerState state = readControllerState(*lib);
  JsonArray rows;
  std::optional<Group> group;
  for (const Setting &s : allSettings()) {
    const Report r = reportOf(*lib, s, state);
    if (ctx.json) {
      rows.push_back(jsonOf(r));
      continue;
    }
    if (group != s.group) {
      if (group) std::printf("\n");
      group = s.group;
      printHeading(groupTitle(s.group));
    }
    printRow(s.name, humanOf(r));
  }
  if (ctx.json) {
    JsonObject o;
    // True when the live bank's status could be read.
    o["controller"] = picojson::value(state.banks[kLiveBank].has_value());
    o["settings"] = picojson::value(rows);
    printJson(picojson::value(o));
  }
  return kExitDone;
}

int unknownSetting(const std::string &name) {
  std::vector<std::string> names;
  for (const Setting &s : allSettings()) names.push_back(s.name);
  return fail(kExitUsage, "unknown setting '" + name + "'" + didYouMean(name, names) +
                              " (luma-k90 show lists every name)");
}

std::string valueSuggestion(const Domain &domain, const std::string &typed) {
  std::vector<std::string> texts;
  for (const Choice &c : domain.choices) texts.push_back(c.text);
  return didYouMean(typed, texts);
}

// With --controller only this setting's bank is read, into an otherwise empty state; settings for
// which canStoreWithoutSending is false are refused.
int runGet(Context &ctx, const std::string &name, bool fromController) {
  const Setting *s = findSetting(name);
  if (s == nullptr) return unknownSetting(name);
  const Library *lib = ctx.library();
  if (lib == nullptr) return kExitRefused;
  ControllerState state;
  if (fromController) {
    if (!canStoreWithoutSending(*s))
      return fail(kExitUsage,
                  name + " cannot be read from the controller, only from the settings file");
    // The setting's index doubles as the bank index.
    state.banks[s->index] = readBankStatus(*lib, s->index);
    if (!state.banks[s->index])
      return fail(kExitRefused,
                  "get " + name + ": the controller's effect status could not be read");
  }
  const Report r = reportOf(*lib, *s, state);
  // A failed read of the stored value refuses the command even with --controller.
  if (!r.stored.ok())
    return fail(kExitRefused,
                "get " + name + ": the library refused (" + resultText(r.stored.result) + ")");
  if (ctx.json) {
    printJson(jsonOf(r));
  } else {
    std::printf("%s\n", (fromController ? r.liveText : r.storedText).c_str());
  }
  return kExitDone;
}

struct SetOptions {
  std::string name;
  std::string value;
  bool noSend = false;
};

// The value is parsed against the domain of the effect stored in the file; it is sent only when a
// controller is connected and --no-send is not given.
int runSet(Context &ctx, const SetOptions &o) {
  const Setting *s = findSetting(o.name);
  if (s == nullptr) return unknownSetting(o.name);
  if (o.noSend && !canStoreWithoutSending(*s))
    return fail(kExitUsage, "--no-send applies to the effect settings only; " + o.name +
                                " is always sent to every connected controller");
  const Library *lib = ctx.library();
  if (lib == nullptr) return kExitRefused;
  const Domain domain = domainOf(*lib, *s, isSlotSlider(*s) ? storedEffect(*lib, *s) : EffectOf());
  const std::optional<uint32_t> value = parseValue(domain, o.value);
  if (!value)
    return fail(kExitUsage, o.name + ": '" + o.value +
                                "' is not a value of this setting (it takes " +
                                describeDomain(domain) + ")" + valueSuggestion(domain, o.value));
  const bool connected = call(lib->VLT_IsUSBConnection, lib->pid) == VLT_RESULT_CONNECTED;
  const uint32_t result = writeValue(*lib, *s, *value, !o.noSend && connected);
  // A setter sent to every controller reports success even when the
  // controller went away during the request: ask again.
  if (!o.noSend && connected && result != VLT_RESULT_INVALID_ARGUMENT && controllerWentAway(*lib)) {
    return fail(kExitRefused, "set " + o.name +
                                  ": the controller went away during the request; the value "
                                  "is stored and will be applied when one is connected");
  }
  // ROUTING_WARNING counts as success with a warning. INVALID_ARGUMENT means the value was
  // refused; any other failure means it was stored but not taken.
  if (result == VLT_RESULT_ROUTING_WARNING) {
    warn(o.name + " is stored and sent, but the controller's input selector does not carry it (" +
         resultText(result) + ")");
  } else if (result != VLT_RESULT_SUCCESS) {
    return fail(kExitRefused,
                "set " + o.name + ": " +
                    (result == VLT_RESULT_INVALID_ARGUMENT
                         ? "the library refused the value"
                         : "the value is stored, but the controller did not take it") +
                    " (" + resultText(result) + ")");
  } else if (!connected && !o.noSend) {
    // Reached on success with nothing sent because no controller is connected.
    warn("no controller is connected: " + o.name + " is stored and will be applied when one is");
  }
  if (ctx.json) {
    JsonObject out;
    out["name"] = picojson::value(o.name);
    out["value"] = picojson::value(formatValue(domain, *value));
    out["stored"] = jsonNumber(*value);
    out["sent"] = picojson::value(!o.noSend && connected);
    printJson(picojson::value(out));
  } else {
    std::printf("%s = %s\n", o.name.c_str(), formatValue(domain, *value).c_str());
  }
  return kExitDone;
}

}  // namespace

void addSettingCommands(CLI::App &app, Context &ctx, int &exitCode) {
  // Every setting name, one a line, for the shell's completion; not listed
  // in the help.
  app.add_subcommand("names", "")->group("")->callback([] {
    for (const Setting &s : allSettings()) std::printf("%s\n", s.name.c_str());
  });

  // The values a setting takes, one a line, for the shell's completion;
  // nothing for a setting of numbers or an unknown name.
  auto valuesOf = std::make_shared<std::string>();
  CLI::App *values = app.add_subcommand("values", "")->group("");
  values->add_option("NAME", *valuesOf)->required();
  values->callback([&, valuesOf] {
    const Setting *s = findSetting(*valuesOf);
    // The library is loaded only for a known name; an unknown name or a missing library prints
    // nothing and leaves exitCode unchanged.
    const Library *lib = s != nullptr ? ctx.library() : nullptr;
    if (lib == nullptr) return;
    const Domain domain =
        domainOf(*lib, *s, isSlotSlider(*s) ? storedEffect(*lib, *s) : EffectOf());
    for (const Choice &c : domain.choices) std::printf("%s\n", c.text.c_str());
  });

  CLI::App *show = app.add_subcommand(
      "show", "Every setting: the stored value, and the controller's for the effect banks");
  show->callback([&] { exitCode = runShow(ctx); });

  auto name = std::make_shared<std::string>();
  // Options live in shared_ptrs captured by the callbacks, so they outlive this function.
  auto fromController = std::make_shared<bool>(false);
  CLI::App *get = app.add_subcommand("get", "One setting's stored value");
  get->add_option("NAME", *name, "Setting name, e.g. level, fx.live.slot3.type")->required();
  get->add_flag("--controller", *fromController,
                "The controller's value of an effect setting instead of the stored one");
  get->callback([&, name, fromController] { exitCode = runGet(ctx, *name, *fromController); });

  auto options = std::make_shared<SetOptions>();
  CLI::App *set = app.add_subcommand("set", "Store one setting and send it to the controller");
  set->add_option("NAME", options->name, "Setting name")->required();
  set->add_option("VALUE", options->value,
                  "Value: its text (e.g. \"DUCKING ECHO\", 1/4, on) or stored number")
      ->required();
  // runSet refuses this flag for settings for which canStoreWithoutSending is false.
  set->add_flag("--no-send", options->noSend, "Effect settings: store only, do not send");
  set->footer(
      "Examples:\n"
      "  luma-k90 set fx.live.slot3.type \"DUCKING ECHO\"\n"
      "  luma-k90 set fx.live.slot3.beat 1/4\n"
      "  luma-k90 set level -10dB\n"
      "  luma-k90 set fx.live.slot1.type \"FADER SINE\"\n"
      "  luma-k90 set fx.live.slot1.beat -- -3\n"
      "  luma-k90 set fx.bankA.slot2.level 64 --no-send\n"
      "A value that begins with a minus sign follows --.");
  set->callback([&, options] { exitCode = runSet(ctx, *options); });
}

}  // namespace luma::cli
