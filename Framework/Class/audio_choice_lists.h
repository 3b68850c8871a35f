// The count and the text of a fixed list of choices, as the setting
// families (audio, effects, deck) hand them out: 102 for a wrong product
// identifier, an index past the list or a null output.
#pragma once

#include <cstdint>

#include "Framework/include/LUMA-K90Setup.h"

namespace luma::framework {

inline uint32_t choiceCount(uint32_t pid, uint32_t count, uint32_t *out) {
  if (pid != VLT_PRODUCT_ID || out == nullptr) return VLT_RESULT_INVALID_ARGUMENT;
  *out = count;
  return VLT_RESULT_SUCCESS;
}

inline uint32_t choiceText(uint32_t pid, uint32_t index, uint32_t count, const char *const *texts,
                           const char **text) {
  if (pid != VLT_PRODUCT_ID || index >= count || text == nullptr)
    return VLT_RESULT_INVALID_ARGUMENT;
  *text = texts[index];
  return VLT_RESULT_SUCCESS;
}

}  // namespace luma::framework
