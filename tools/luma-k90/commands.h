// The command groups of luma-k90. Each adds its subcommands to the
// application; a subcommand's callback leaves its exit code in `exitCode`.
#pragma once

#include <CLI/CLI.hpp>

#include "tools/luma-k90/context.h"

namespace luma::cli {

void addListCommand(CLI::App &app, Context &ctx, int &exitCode);
void addSettingCommands(CLI::App &app, Context &ctx, int &exitCode);  // show, get, set
void addFxCommands(CLI::App &app, Context &ctx, int &exitCode);       // fx recall, fx save
void addApplyCommand(CLI::App &app, Context &ctx, int &exitCode);
void addImageCommands(CLI::App &app, Context &ctx, int &exitCode);  // image send, delete
void addWatchCommand(CLI::App &app, Context &ctx, int &exitCode);
void addTransferCommands(CLI::App &app, Context &ctx, int &exitCode);  // export, import
void addReportsCommand(CLI::App &app, Context &ctx, int &exitCode);
void addProfileCommands(CLI::App &app, Context &ctx, int &exitCode);  // profile ...

// The apply pass, shared by apply and import --apply.
int applySavedSettings(Context &ctx);
// The restore pass alone: every saved setting into the connected
// controller, without a word when done; `command` names the failure.
int restorePass(Context &ctx, const std::string &command);

}  // namespace luma::cli
