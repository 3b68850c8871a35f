#include "Setup/binding/init_binding.h"

#include "Setup/binding/library_functions.h"
#include "Setup/binding/wrappers.h"
#include "common/fx_catalogue/fx_bank_calls.h"

namespace luma::setup {

namespace {

constexpr const char *kProgramName = "LUMA-K90 Setup";

// The library's function, or its counted plain call when it is bound.
template <auto Pointer>
auto counted(const LibraryFunctions &library) -> detail::BoundType<Pointer> {
  if (library.*Pointer == nullptr) return nullptr;
  return &detail::CountedPointer<Pointer>::call;
}

// The catalogue retries on its own where it must, so it gets the library's
// functions themselves (counted, without retries), plus the two "send
// again" operations of the wrappers and the debug level copy.
void installCatalogueFunctions(const LibraryFunctions &library) {
  using L = LibraryFunctions;
  fx::FxBankLibrary bank;
  bank.SetFXBANKBFXModeIndex = counted<&L::SetFXBANKBFXModeIndex>(library);
  bank.SetFXBANKBFXModeIndexAll = counted<&L::SetFXBANKBFXModeIndexAll>(library);
  bank.GetFXBANKBFXModeIndex = library.GetFXBANKBFXModeIndex;
  bank.SetFXBANKBFXTAILIndex = counted<&L::SetFXBANKBFXTAILIndex>(library);
  bank.GetFXBANKBFXTAILIndex = library.GetFXBANKBFXTAILIndex;
  bank.SetFxBankBFXQ5Mode = counted<&L::SetFxBankBFXQ5Mode>(library);
  bank.GetCurrentFxBankBFXQ5Mode = library.GetCurrentFxBankBFXQ5Mode;
  bank.GetFXBankBFXStatus = counted<&L::GetFXBankBFXStatus>(library);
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
