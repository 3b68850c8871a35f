// A settings library made of plain functions that record every call, for
// driving the auto-setup pass without a library or a controller.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "common/restore/restore_settings.h"

namespace luma::restore::testing {

struct Call {
  std::string name;
  std::vector<uint32_t> args;  // inputs; outputs are not recorded
};

struct FakeLibraryState {
  std::vector<Call> calls;
  // Getters named here answer 102 when their (bank, slot) or (bank, slot,
  // item) key matches, see failingGetter().
  std::set<std::string> failing;
  uint32_t productIdResult = VLT_RESULT_SUCCESS;
};

FakeLibraryState &fakeState();

// Every function of the pass, recording into fakeState().
RestoreFunctions fakeFunctions();

// Makes the getter `name` answer 102 for the given leading arguments
// (after the product identifier), e.g. ("VLT_GetFXBANKBFXTAILIndex", {0, 2}).
void failGetter(const std::string &name, const std::vector<uint32_t> &args);

// The calls whose name is `name`, in order.
std::vector<Call> callsNamed(const std::string &name);
// Position of the first call matching `name` and `args` prefix; -1 if none.
int indexOf(const std::string &name, const std::vector<uint32_t> &argsPrefix = {});

}  // namespace luma::restore::testing
