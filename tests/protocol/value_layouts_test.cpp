/*
 * Checks that each word-building helper of the layout namespace turns a set of inputs into one
 * fixed 16-bit word. The cases sit in a single table whose labels name the layout letter, so a
 * failed comparison shows which case broke.
 */
#include "protocol/value_layouts.h"
#include "protocol/effect_status.h"

#include <gtest/gtest.h>

namespace protocol = luma::protocol;
namespace layout = luma::protocol::layout;

namespace {

// One table row: the word the helper built, the literal it must equal, and the label that is
// printed when they differ.
struct LayoutCase {
  const char *what;
  uint16_t word;
  uint16_t expected;
};

TEST(ValueLayouts, WordsOfTheCatalogue) {
  // The rows cover the bank codes A, B and temporary. Fader start with mode 0 ignores the sync
  // argument. The slot of a slot flag keeps only its three low bits, so slot 9 (binary 1001) must
  // give the same word as slot 1.
  const LayoutCase cases[] = {
      {"B: bank B, slot 5, parameter 8", layout::beatEffectItem(protocol::kBankCodeB, 5, 2, 8),
       0x3608},
      {"B: temporary bank, slot 5, parameter 8",
       layout::beatEffectItem(protocol::kBankCodeTemporary, 5, 2, 8), 0x9608},
      {"F: bank A, type 0x300, parameter 4", layout::filter(protocol::kBankCodeA, 0x300, 4),
       0x0304},
      {"F: temporary bank, type 0x300, parameter 4",
       layout::filter(protocol::kBankCodeTemporary, 0x300, 4), 0x4304},
      {"D: HOT CUE with sync", layout::faderStart(2, 1), 0x0400},
      {"D: CUE with sync", layout::faderStart(1, 1), 0x0300},
      {"D: HOT CUE", layout::faderStart(2, 0), 0x0200},
      {"D: CUE", layout::faderStart(1, 0), 0x0100},
      {"D: off ignores sync", layout::faderStart(0, 1), 0x0000},
      {"S: 255", layout::simple(255), 0xFF00},
      {"S: 0", layout::simple(0), 0x0000},
      {"R: channel 1, source 3", layout::routing(1, 0x03), 0x0203},
      {"R: direct form, high 2, channel 2, code 7", layout::routing(2, 7, 2), 0x2307},
      {"T: temporary bank, slot 3, on", layout::slotFlag(protocol::kBankCodeTemporary, 3, 1),
       0x8C01},
      {"T: slot keeps only its low three bits", layout::slotFlag(protocol::kBankCodeA, 9, 0),
       layout::slotFlag(protocol::kBankCodeA, 1, 0)},
      {"C: channel 1, level 6", layout::controlTone(1, 6), 0x0206},
  };
  // EXPECT_EQ rather than ASSERT_EQ, so every row is checked even after one fails, and the label
  // is streamed with each failure.
  for (const LayoutCase &c : cases) EXPECT_EQ(c.word, c.expected) << c.what;
}

}  // namespace
