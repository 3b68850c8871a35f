#include "Setup/binding/init_binding.h"

#include "Setup/binding/library_functions.h"
#include "Setup/binding/wrappers.h"
#include "common/fx_catalogue/fx_bank_calls.h"

namespace luma::setup {

namespace {

constexpr const char *kProgramName = "LUMA-K90 Setup";

// The catalogue retries on its own where it must, so it gets the library's
// functions themselves, plus the two "send again" operations of the
// wrappers and the debug level copy.
void installCatalogueFunctions(const LibraryFunctions &library) {
  fx::FxBankLibrary bank;
  bank.SetFXBANKBFXModeIndex = library.SetFXBANKBFXModeIndex;
  bank.SetFXBANKBFXModeIndexAll = library.SetFXBANKBFXModeIndexAll;
  bank.GetFXBANKBFXModeIndex = library.GetFXBANKBFXModeIndex;
  bank.SetFXBANKBFXTAILIndex = library.SetFXBANKBFXTAILIndex;
  bank.GetFXBANKBFXTAILIndex = library.GetFXBANKBFXTAILIndex;
  bank.SetFxBankBFXQ5Mode = library.SetFxBankBFXQ5Mode;
  bank.GetCurrentFxBankBFXQ5Mode = library.GetCurrentFxBankBFXQ5Mode;
  bank.GetFXBankBFXStatus = library.GetFXBankBFXStatus;
  bank.SetCurrentFxBankBFXSmoothingMode = &VLT_SetCurrentFxBankBFXSmoothingMode;
  bank.SetCurrentFxBankBFXQ5Mode = &VLT_SetCurrentFxBankBFXQ5Mode;
  bank.debugLevelFrk = &_debugLevelFrk;
  fx::installFxBankLibrary(bank);
}

}  // namespace

void installBoundFunctions(const LibraryFunctions &functions) {
  installLibraryFunctions(functions);
  installCatalogueFunctions(functions);
}

bool bindSettingsLibrary(const std::string &frameworkPath) {
  // Never released: the bound addresses must stay valid until exit.
  auto *library = new common::LibraryBinding(frameworkPath);
  if (!library->loaded()) {
    library->logMissing(kProgramName);
    installBoundFunctions({});
    return false;
  }
  const LibraryFunctions functions = bindLibraryFunctions(*library);
  installBoundFunctions(functions);
  if (functions.InitializeFramework != nullptr) functions.InitializeFramework();
  return true;
}

bool InitZMXSetup() {
  static const bool bound = bindSettingsLibrary();
  return bound;
}

}  // namespace luma::setup
