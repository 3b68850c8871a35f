// The effect pop-up's entries as the tests know them: the effect type behind
// each menu index, and the (menu index, slot) that selects a given type.
#pragma once

#include <array>
#include <cstdint>

namespace luma::fx::test {

// Type of menu index 0-21; index 22 is type 22 + slot.
inline constexpr std::array<uint32_t, 22> kTypeOfMenuIndex = {
    0, 18, 13, 14, 20, 5, 17, 21, 4, 1, 15, 16, 19, 2, 3, 6, 7, 8, 9, 10, 11, 12};

struct MenuChoice {
  uint32_t menuIndex;
  uint32_t slot;
};

// A pop-up choice that selects effect type `type`: the owning slot for a
// software effect, a slot that varies with the type for the others (their
// type does not depend on the slot).
inline MenuChoice choiceOfType(uint32_t type) {
  if (type >= 22) return {22, type - 22};
  for (uint32_t menu = 0; menu < kTypeOfMenuIndex.size(); ++menu) {
    if (kTypeOfMenuIndex[menu] == type) return {menu, type % 6};
  }
  return {99, 99};
}

}  // namespace luma::fx::test
