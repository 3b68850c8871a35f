// The setting families against emulated controllers: the requests on the
// wire (from the controllers' request log), the routing check, single
// effect writes, the effect status decoding and the mixer status reads.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Framework/USB/device_interface.h"
#include "Framework/include/LUMA-K90Setup.h"
#include "emulator/testbed/test_bed.h"
#include "platform/log.h"
#include "platform/usb.h"
#include "protocol/usb_identity.h"
#include "tests/Framework/settings_test_env.h"

namespace {

using luma::emulator::EffectItem;
using luma::emulator::LoggedRequest;
using luma::emulator::TestBed;
using luma::platform::PlistDict;
using luma::test::TempHome;

constexpr uint32_t kPid = VLT_PRODUCT_ID;

// Builds the log entry a setting write leaves: bmRequestType 0x40 (vendor request, host to
// device), bRequest 3. The struct takes wValue before wIndex, the reverse of this helper's
// argument order.
LoggedRequest write(int controller, uint16_t wIndex, uint16_t wValue) {
  return {controller, 0x40, 3, wValue, wIndex, 0, 0, true};
}

// Setting writes only (status reads and descriptor requests left out).
std::vector<LoggedRequest> writesOf(TestBed &bed, int controller) {
  std::vector<LoggedRequest> out;
  // Reads use 0xC0 (device to host) and are dropped here, so a comparison sees only the setting
  // words.
  for (const auto &r : bed.log().entriesOf(controller))
    if (r.bmRequestType == 0x40) out.push_back(r);
  return out;
}

class WireTest : public ::testing::Test {
 protected:
  // A bed that could not start fails every test here at once, with its error text, instead of
  // failing later at plug().
  void SetUp() override { ASSERT_TRUE(bed.valid()) << bed.error(); }
  // The library keeps its USB context, which lists the bus of the test
  // bed it was set up on: it ends with the test's bed.
  void TearDown() override { luma::platform::releaseKeptUsbContext(); }

  int plug() {
    // The number returned identifies the controller in bed.model(), bed.log() and write(); 0 or
    // less means plugging failed.
    const int n = bed.plug();
    EXPECT_GT(n, 0) << bed.error();
    return n;
  }

  // The controllers' numbers in the order the library finds them (the
  // first is its "controller 0"); matched by the port in the location ID.
  std::vector<int> discoveryOrder() {
    std::vector<int> order;
    // The list follows the library's own enumeration, so order[0] is the device it treats as
    // controller 0.
    for (auto &device : luma::platform::enumerateUsbDevices()) {
      uint32_t location = 0;
      device->locationId(location);
      for (int n : bed.plugged())
        if (bed.device(n)->port == ((location >> 20) & 0xF)) order.push_back(n);
    }
    return order;
  }

  // A caller's device reference for the first controller on the bus.
  VLTDeviceInterfaceRef callerDevice() {
    for (auto &device : luma::platform::enumerateUsbDevices()) {
      uint16_t vendor = 0, product = 0;
      device->vendorId(vendor);
      device->productId(product);
      // The first device with the protocol's vendor and product IDs is used. The caller must hand
      // the reference back through releaseDeviceInterface. The result is nullptr when no such
      // device is listed.
      if (vendor == luma::protocol::kVendorId && product == luma::protocol::kProductId)
        return luma::framework::makeDeviceInterface(device);
    }
    return nullptr;
  }

  TempHome home;
  TestBed bed;
};

// ---- Broadcast setters -----------------------------------------------------

TEST_F(WireTest, BroadcastSettersSendTheirWordToEveryController) {
  // Two controllers show that a broadcast setter reaches each of them, not only the first one
  // found.
  const int first = plug(), second = plug();
  struct Case {
    std::function<uint32_t()> set;
    uint16_t wIndex, wValue;
  };
  // Each case pins one setter call to the single wIndex and wValue word both controllers must get.
  // The index-to-word mapping is a table, not a formula: boost index 0 sends 0x0300 and index 3
  // sends 0x0000, and fader start mode 0, 1 and 2 send 0x0000, 0x0300 and 0x0400.
  const std::vector<Case> cases = {
      {[] { return VLT_SetUSBInputAudio(kPid, 2, 7); }, 0xC002, 0x0312},
      {[] { return VLT_SetBoostLevelIndex(kPid, 0); }, 0xC003, 0x0300},
      {[] { return VLT_SetBoostLevelIndex(kPid, 3); }, 0xC003, 0x0000},
      {[] { return VLT_SetControlToneSignalLevel(kPid, 1, 6); }, 0xC21E, 0x0206},
      {[] { return VLT_Set4BEATLOOPBUTTONTypeIndex(kPid, 1); }, 0xC212, 0x0100},
      {[] { return VLT_Set4BeatLoopButtonLengthIndex(kPid, 6); }, 0xC223, 0x0E00},
      {[] { return VLT_Set4BeatLoopButtonLengthIndex(kPid, 7); }, 0xC223, 0x0000},
      {[] { return VLT_SetPADModeIndex(kPid, 1); }, 0xC214, 0x0100},
      {[] { return VLT_SetFaderStartModeIndex(kPid, 0, 1); }, 0xC213, 0x0000},
      {[] { return VLT_SetFaderStartModeIndex(kPid, 1, 1); }, 0xC213, 0x0300},
      {[] { return VLT_SetFaderStartModeIndex(kPid, 2, 1); }, 0xC213, 0x0400},
      {[] { return VLT_SetCROSSFADERCUTLAGIndex(kPid, 255); }, 0xC211, 0xFF00},
      {[] { return VLT_SetCROSSFADERCUTLAGModeIndex(kPid, 0); }, 0xC215, 0x0300},
      {[] { return VLT_SetCROSSFADERCUTLAGModeIndex(kPid, 1); }, 0xC215, 0x0000},
      {[] { return VLT_SetTimeModeIndex(kPid, 1); }, 0xC226, 0x0100},
      {[] { return VLT_SetHotCueCntDwnIndex(kPid, 0); }, 0xC227, 0x0000},
      {[] { return VLT_SetRpmButtonModeIndex(kPid, 1); }, 0xC22D, 0x0100},
      {[] { return VLT_SetSlowSpeedStabilizerModeIndex(kPid, 1); }, 0xC22E, 0x0100},
  };
  for (const auto &c : cases) {
    // The log is cleared per case, so the whole-vector comparison below sees only this call's
    // word.
    bed.log().clear();
    // 100 is the result each accepted call gives in these tests; 102 marks a refused one.
    EXPECT_EQ(c.set(), 100u) << std::hex << c.wIndex;
    for (int n : {first, second}) {
      EXPECT_EQ(writesOf(bed, n), std::vector{write(n, c.wIndex, c.wValue)})
          << std::hex << c.wIndex << " controller " << n;
    }
  }
  // The last fader start call, mode 2 with sync 1, is what remains stored: each setter call also
  // stores its values under its settings keys.
  EXPECT_EQ(home.settings().getInteger("FaderStartMode"), 2);
  EXPECT_EQ(home.settings().getInteger("FaderStartSync"), 1);
}

TEST_F(WireTest, SetCurrentResendsTheStoredValue) {
  const int n = plug();
  PlistDict stored;
  stored.setInteger("Output1", 3);
  stored.setInteger("MaxLevel", 0);
  home.writeSettings(stored);
  // Channel 1 resends stored Output1 = 3. Channel 0 has no stored key and sends its default 0.
  EXPECT_EQ(VLT_SetCurrentUSBInputAudio(kPid, 1), 100u);
  EXPECT_EQ(VLT_SetCurrentUSBInputAudio(kPid, 0), 100u);  // default 0
  EXPECT_EQ(VLT_SetCurrentBoostLevelIndex(kPid), 100u);
  // No MIDI channel is stored, so this call gives 102 and sends nothing: four calls, three words
  // below.
  EXPECT_EQ(VLT_SetCurrentMidiChannelIndex(kPid), 102u);
  EXPECT_EQ(writesOf(bed, n), (std::vector{write(n, 0xC002, 0x0212), write(n, 0xC002, 0x0103),
                                           write(n, 0xC003, 0x0300)}));
  // A stored value outside the table is not sent.
  stored.setInteger("MaxLevel", 4);
  stored.setInteger("Output2", 8);
  home.writeSettings(stored);
  bed.log().clear();
  // MaxLevel 4 and Output2 8 lie outside their tables: 102, and the stored value is not sent.
  EXPECT_EQ(VLT_SetCurrentBoostLevelIndex(kPid), 102u);
  EXPECT_EQ(VLT_SetCurrentUSBInputAudio(kPid, 2), 102u);
  // The level is taken whole, not cut to its low 8 bits (0x103 is not 3).
  stored.setInteger("MaxLevel", 0x103);
  home.writeSettings(stored);
  EXPECT_EQ(VLT_SetCurrentBoostLevelIndex(kPid), 102u);
  EXPECT_TRUE(writesOf(bed, n).empty());
}

// ---- Routing check ------------------------------------------------------------

TEST_F(WireTest, RoutingCheckComparesTheMatchingSelector) {
  const int n = plug();
  struct Case {
    uint32_t channel, index;
    uint8_t selector1, selector2;
    uint32_t expected;
  };
  // Fields are channel, index, selector 1, selector 2, expected result. For channel 0 the result
  // follows selector 1: index 0 with selector 1 at 6 gives 100, at 5 gives 101. For channel 1 it
  // follows selector 2. The two channel 2 cases give 100 at any position.
  const Case cases[] = {
      {0, 0, 6, 0, 100},  {0, 0, 5, 6, 101},  {0, 3, 17, 0, 100},
      {0, 1, 24, 6, 101}, {1, 0, 5, 17, 100}, {1, 0, 17, 9, 101},
      {1, 6, 6, 23, 101}, {2, 0, 0, 0, 100},  {2, 5, 24, 24, 100},
  };
  for (const auto &c : cases) {
    // Both selector positions are set before each call, so no case depends on the one before it.
    bed.model(n)->setSelectorPosition(1, c.selector1);
    bed.model(n)->setSelectorPosition(2, c.selector2);
    EXPECT_EQ(VLT_SetUSBInputAudio(kPid, c.channel, c.index), c.expected)
        << c.channel << "/" << c.index << " at " << int(c.selector1) << "," << int(c.selector2);
  }
}

TEST_F(WireTest, RoutingCheckOverSeveralControllersAndAFailedRead) {
  const int first = plug(), second = plug();
  bed.model(first)->setSelectorPosition(1, 6);
  bed.model(second)->setSelectorPosition(1, 2);
  // With the first controller at 6 and the second at 2, one controller that does not match is
  // enough for 101. Moving the second to 18 gives 100.
  EXPECT_EQ(VLT_SetUSBInputAudio(kPid, 0, 0), 101u);
  bed.model(second)->setSelectorPosition(1, 18);
  EXPECT_EQ(VLT_SetUSBInputAudio(kPid, 0, 0), 100u);
  // The selector read fails: 102, after the routing was stored.
  bed.model(second)->failIndex(0xC002);
  EXPECT_EQ(VLT_SetUSBInputAudio(kPid, 2, 4), 102u);
  // Output2 holds 4 although the call gave 102: the routing is stored before the failed selector
  // read.
  EXPECT_EQ(home.settings().getInteger("Output2"), 4);
}

TEST_F(WireTest, DirectRoutingBuildsItsWordAndChecksForSixOrSeven) {
  const int n = plug();
  bed.model(n)->setSelectorPosition(2, 7);
  // Selector 2 at 7 gives 100. At 17, the call with last argument 1 gives 101 and the one with 3
  // gives 100.
  EXPECT_EQ(VLT_SetUSBInputAudioDirect(kPid, 1, 2, 0), 100u);
  bed.model(n)->setSelectorPosition(2, 17);
  EXPECT_EQ(VLT_SetUSBInputAudioDirect(kPid, 1, 2, 1), 101u);
  EXPECT_EQ(VLT_SetUSBInputAudioDirect(kPid, 1, 2, 3), 100u);
  // The last argument becomes the low byte of each word: 0x3200, 0x3201, 0x3203.
  EXPECT_EQ(writesOf(bed, n), (std::vector{write(n, 0xC002, 0x3200), write(n, 0xC002, 0x3201),
                                           write(n, 0xC002, 0x3203)}));
  // Direct routing sends but never stores, so the settings file stays empty.
  EXPECT_EQ(home.settings().size(), 0u);
}

// ---- Effect setters: one controller, only when asked ---------------------------

TEST_F(WireTest, EffectSettersSendOneWordToControllerZeroOnly) {
  plug();
  plug();
  const std::vector<int> order = discoveryOrder();
  ASSERT_EQ(order.size(), 2u);
  // first is the library's controller 0, the only one an effect setter with a null device writes
  // to.
  const int first = order[0], second = order[1];
  struct Case {
    std::function<uint32_t()> set;
    std::vector<uint16_t> words;  // wIndex, wValue pairs
  };
  // Each case lists wIndex, wValue pairs in the order sent. The first argument moves the top bits
  // of the word: FILTER (0,2,4,1) sends 0x0304 and (2,2,4,1) sends 0x4304. ModeIndexAll sends four
  // words on 0xC20E. A last argument of 0 sends nothing at all.
  const std::vector<Case> cases = {
      {[] { return VLT_SetFXBANKFILTERModeIndex(kPid, nullptr, 0, 2, 4, 1); }, {0xC20D, 0x0304}},
      {[] { return VLT_SetFXBANKFILTERModeIndex(kPid, nullptr, 2, 2, 4, 1); }, {0xC20D, 0x4304}},
      {[] { return VLT_SetFXBANKFILTERModeIndex(kPid, nullptr, 1, 4, 0, 1); }, {0xC20D, 0x1100}},
      {[] { return VLT_SetFXBANKBFXModeIndex(kPid, nullptr, 1, 5, 2, 8, 1); }, {0xC20E, 0x3608}},
      {[] { return VLT_SetFXBANKBFXModeIndex(kPid, nullptr, 2, 5, 2, 8, 1); }, {0xC20E, 0x9608}},
      {[] { return VLT_SetFXBANKBFXModeIndex(kPid, nullptr, 0, 0, 0, 23, 1); }, {0xC20E, 0x0000}},
      {[] { return VLT_SetFXBANKBFXModeIndex(kPid, nullptr, 0, 3, 0, 22, 1); }, {0xC20E, 0x0C16}},
      {[] { return VLT_SetFXBANKBFXModeIndex(kPid, nullptr, 0, 1, 0, 1, 1); }, {0xC20E, 0x0412}},
      {[] { return VLT_SetFXBANKBFXModeIndex(kPid, nullptr, 0, 1, 1, 0x1FF, 1); },
       {0xC20E, 0x05FF}},
      {[] { return VLT_SetFXBANKBFXTAILIndex(kPid, nullptr, 2, 1, 1, 1); }, {0xC210, 0x8401}},
      {[] { return VLT_SetFxBankBFXQ5Mode(kPid, nullptr, 1, 4, 1, 1); }, {0xC21F, 0x3001}},
      {[] { return VLT_SetFXBANKBFXModeIndexAll(kPid, nullptr, 1, 2, 9, 0x123, 7, 127, 1); },
       {0xC20E, 0x2801, 0xC20E, 0x2923, 0xC20E, 0x2A07, 0xC20E, 0x2B7F}},
      {[] { return VLT_SetFXBANKBFXModeIndex(kPid, nullptr, 0, 0, 3, 5, 0); }, {}},
  };
  for (const auto &c : cases) {
    bed.log().clear();
    // The single Q5 mode write is the one case that succeeds with 0 instead of 100. Every other
    // case, the empty one included, expects 100.
    const uint32_t expected = c.words.size() == 2 && c.words[0] == 0xC21F ? 0u : 100u;
    EXPECT_EQ(c.set(), expected);
    std::vector<LoggedRequest> want;
    for (size_t i = 0; i < c.words.size(); i += 2)
      want.push_back(write(first, c.words[i], c.words[i + 1]));
    EXPECT_EQ(writesOf(bed, first), want);
    // Controller 1 gets no write from any case.
    EXPECT_TRUE(writesOf(bed, second).empty());
  }
}

// The device word keeps the slot modulo 8: slot 8 would change slot 0 on
// the controller. Slots above 5 are refused before anything is sent.
TEST_F(WireTest, FlagSettersSendNothingForASlotAbove5) {
  const int n = plug();
  for (const uint32_t slot : {6u, 8u}) {
    // Clearing per slot lets the empty check below cover both setters for that slot.
    bed.log().clear();
    EXPECT_EQ(VLT_SetFXBANKBFXTAILIndex(kPid, nullptr, 0, slot, 1, 1), 102u) << slot;
    EXPECT_EQ(VLT_SetFxBankBFXQ5Mode(kPid, nullptr, 0, slot, 1, 1), 102u) << slot;
    EXPECT_TRUE(writesOf(bed, n).empty()) << slot;
  }
}

TEST_F(WireTest, EffectSetterResultsWhenTheControllerIsHeldOrFails) {
  const int n = plug();
  VLTDeviceInterfaceRef device = callerDevice();
  ASSERT_NE(device, nullptr);
  auto setFilter = [device] { return VLT_SetFXBANKFILTERModeIndex(kPid, device, 0, 1, 1, 1); };
  // Held by another program: the write still goes out.
  bed.model(n)->setHeldExclusively(true);
  EXPECT_EQ(setFilter(), 100u);
  EXPECT_EQ(writesOf(bed, n).size(), 1u);
  bed.model(n)->failIndex(0xC20D);
  // A failed write gives 106 while the controller is held, and 107 once it is free again: the held
  // state changes only the failure code.
  EXPECT_EQ(setFilter(), 106u);
  bed.model(n)->setHeldExclusively(false);
  EXPECT_EQ(setFilter(), 107u);
  luma::framework::releaseDeviceInterface(device);
  // The slot setter stops at the first failed write.
  bed.model(n)->failIndex(0xC20E);
  bed.log().clear();
  // The controller fails every 0xC20E request, so the four-word setter gives up after its first
  // request: one log entry, 107.
  EXPECT_EQ(VLT_SetFXBANKBFXModeIndexAll(kPid, nullptr, 0, 0, 1, 2, 3, 4, 1), 107u);
  EXPECT_EQ(bed.log().entriesOf(n).size(), 1u);
  // The slider value, 4, is stored even though the write failed.
  EXPECT_EQ(home.settings().getInteger("BANKA_BFX0_SliderL"), 4);
  // Q5 mode answers the write's USB status.
  bed.model(n)->failIndex(0xC21F);
  const uint32_t q5 = VLT_SetFxBankBFXQ5Mode(kPid, nullptr, 0, 0, 1, 1);
  // The exact USB status is not pinned: it only has to differ from success (0) and from the
  // library's own 100 and 102.
  EXPECT_NE(q5, 0u);
  EXPECT_NE(q5, 100u);
  EXPECT_NE(q5, 102u);
  EXPECT_EQ(home.settings().getInteger("BANKA_BFX0_Q5mode"), 1);
}

TEST_F(WireTest, EffectSetterOnACallersDevice) {
  const int n = plug();
  VLTDeviceInterfaceRef device = callerDevice();
  ASSERT_NE(device, nullptr);
  // The device reference decides the target: slot 2 sends 0x0801 to that controller.
  EXPECT_EQ(VLT_SetFXBANKBFXTAILIndex(kPid, device, 0, 2, 1, 1), 100u);
  EXPECT_EQ(writesOf(bed, n), std::vector{write(n, 0xC210, 0x0801)});
  luma::framework::releaseDeviceInterface(device);
}

// ---- Effect status -------------------------------------------------------------

class EffectStatusTest : public WireTest {
 protected:
  void SetUp() override {
    WireTest::SetUp();
    n = plug();
    // The sink collects each log line, so tests can compare the library's messages exactly.
    luma::platform::setLogSink([this](const std::string &line) { lines.push_back(line); });
  }
  void TearDown() override {
    // The sink is removed and the debug level reset before the base TearDown, so no later test
    // sees this fixture's logging.
    luma::platform::setLogSink(nullptr);
    VLT_SetFrameworkDebugLevel(kPid, 0);
    WireTest::TearDown();
  }
  void setSlotType(uint8_t bankCode, int slot, uint8_t code) {
    // Sets only the Type item of one slot in the bank whose device code is bankCode.
    bed.model(n)->setEffectItem(bankCode, slot, EffectItem::Type, code);
  }
  int n = 0;
  std::vector<std::string> lines;
};

TEST_F(EffectStatusTest, CodesBecomeIndexesAndTheRestStaysRaw) {
  auto model = bed.model(n);
  // The bank code 4 is what bank argument 2 reads: the logged read below carries wValue 0x0400.
  model->setFilter(4, 1, 6);  // WIDE FILTER reported as 1
  const uint8_t codes[6] = {0, 18, 13, 0x16, 2, 21};
  for (int slot = 0; slot < 6; ++slot) setSlotType(4, slot, codes[slot]);
  model->setEffectItem(4, 5, EffectItem::Depth, 99);
  model->setEffectFlags(4, 2, true, false);
  model->setEffectFlags(4, 4, false, true);
  uint8_t record[VLT_FX_STATUS_SIZE] = {};
  // The 38-byte record is laid out as follows: byte 0 is the filter type index and byte 1 follows
  // it. Each slot then has 4 bytes from offset 2, starting with its type index. Depth is the
  // fourth byte of its slot. Two flag arrays start at offsets 26 and 32, one byte per slot.
  ASSERT_EQ(VLT_GetFXBankBFXStatus(kPid, nullptr, 2, record), 100u);
  EXPECT_EQ(record[0], 4);  // filter type index
  EXPECT_EQ(record[1], 6);
  // The device codes 0, 18, 13, 0x16, 2 and 21 map through the library's type table to these
  // indexes. The mapping is a table, not a formula.
  const uint8_t indexes[6] = {0, 1, 2, 22, 13, 7};
  for (int slot = 0; slot < 6; ++slot) EXPECT_EQ(record[2 + 4 * slot], indexes[slot]) << slot;
  EXPECT_EQ(record[5 + 4 * 5], 99);
  EXPECT_EQ(record[26 + 2], 1);
  EXPECT_EQ(record[32 + 4], 1);
  const auto reads = bed.log().entriesOf(n);
  ASSERT_EQ(reads.size(), 1u);
  // The whole status arrives in one vendor IN read (0xC0) of 38 bytes on wIndex 0xC005.
  EXPECT_EQ(reads[0], (LoggedRequest{n, 0xC0, 0, 0x0400, 0xC005, 38, 38, true}));
}

TEST_F(EffectStatusTest, AnUnknownCodeEndsTheDecodingWith102) {
  VLT_SetFrameworkDebugLevel(kPid, 1);
  setSlotType(1, 0, 2);
  setSlotType(1, 1, 3);
  // 0x30 is 48 in decimal, as it appears in the logged line below.
  setSlotType(1, 2, 0x30);  // no type has this code
  setSlotType(1, 3, 4);
  uint8_t record[VLT_FX_STATUS_SIZE] = {};
  // Decoding stops at the first unknown code: slots before it hold indexes, while it and later
  // slots keep their raw codes, and the call gives 102.
  EXPECT_EQ(VLT_GetFXBankBFXStatus(kPid, nullptr, 1, record), 102u);
  EXPECT_EQ(record[2], 13);  // slots 0 and 1 decoded
  EXPECT_EQ(record[6], 14);
  EXPECT_EQ(record[10], 0x30);  // slot 2 and later as sent
  EXPECT_EQ(record[14], 4);
  EXPECT_EQ(lines, std::vector<std::string>{"Error::ConvertFxStatus():FxType=48"});
}

TEST_F(EffectStatusTest, AnUnknownFilterCodeIsReportedOnlyWithDebugging) {
  uint8_t record[VLT_FX_STATUS_SIZE] = {};
  // A zero-length answer leaves the record untouched, so byte 0 keeps the 9 set below, and 9 is
  // not a known filter code.
  bed.model(n)->setShortAnswer(0);  // nothing arrives: the record stays as it was
  record[0] = 9;
  EXPECT_EQ(VLT_GetFXBankBFXStatus(kPid, nullptr, 0, record), 102u);
  // At debug level 0 the unknown filter code gives 102 but no log line.
  EXPECT_TRUE(lines.empty());
  VLT_SetFrameworkDebugLevel(kPid, 1);
  EXPECT_EQ(VLT_GetFXBankBFXStatus(kPid, nullptr, 0, record), 102u);
  EXPECT_EQ(lines, std::vector<std::string>{"Error::ConvertFxStatus():Filter Type=9"});
}

TEST_F(EffectStatusTest, OpenAndReadFailures) {
  uint8_t record[VLT_FX_STATUS_SIZE] = {};
  bed.model(n)->failIndex(0xC005);
  // A failed status read gives 107 without a log line.
  EXPECT_EQ(VLT_GetFXBankBFXStatus(kPid, nullptr, 0, record), 107u);
  bed.model(n)->setHeldExclusively(true);
  VLTDeviceInterfaceRef device = callerDevice();
  EXPECT_EQ(VLT_GetFXBankBFXStatus(kPid, device, 0, record), 106u);
  bed.model(n)->stopFailing();
  // While still held, a caller-device read that succeeds gives 100. Holding matters only when the
  // transfer fails, which then gives 106.
  EXPECT_EQ(VLT_GetFXBankBFXStatus(kPid, device, 0, record), 100u);  // tolerated
  luma::framework::releaseDeviceInterface(device);
  EXPECT_TRUE(lines.empty());
  bed.unplug(n);
  // With no controller on the bus the read gives 107 and logs its error line even at debug level
  // 0.
  EXPECT_EQ(VLT_GetFXBankBFXStatus(kPid, nullptr, 0, record), 107u);
  EXPECT_EQ(lines, std::vector<std::string>{"VLT_GetFXBankBFXStatus(): Error"});
}

// ---- Mixer status reads ------------------------------------------------------

TEST_F(WireTest, SelectorAndSeratoReadsLastControllerWins) {
  plug();
  plug();
  const std::vector<int> order = discoveryOrder();
  ASSERT_EQ(order.size(), 2u);
  const int first = order[0], second = order[1];
  bed.model(first)->setSelectorPosition(2, 3);
  bed.model(second)->setSelectorPosition(2, 21);
  bed.model(second)->setSerato(true);
  uint32_t value = 77;
  // Both controllers are read. The last one found gives the answer: 21 from the second controller,
  // not 3 from the first.
  EXPECT_EQ(VLT_GetMixerInputSelectorStatus(kPid, 1, &value), 100u);
  EXPECT_EQ(value, 21u);
  EXPECT_EQ(VLT_GetMixerSeratoActiveStatus(kPid, &value), 100u);
  EXPECT_EQ(value, 1u);
  // A position outside 0-9 and 17-24 is refused.
  bed.model(first)->setSelectorPosition(1, 12);
  value = 77;
  // Any controller reporting a position outside 0 to 9 and 17 to 24 refuses the read, and the
  // output keeps its 77.
  EXPECT_EQ(VLT_GetMixerInputSelectorStatus(kPid, 0, &value), 102u);
  EXPECT_EQ(value, 77u);
  bed.model(second)->failIndex(0xC004);
  // A failed Serato status read (wIndex 0xC004) on the second controller gives 102.
  EXPECT_EQ(VLT_GetMixerSeratoActiveStatus(kPid, &value), 102u);
}

TEST_F(WireTest, DeviceReadsOfAHeldControllerEndWith106) {
  const int n = plug();
  bed.model(n)->setSelectorPosition(1, 19);
  VLTDeviceInterfaceRef device = callerDevice();
  ASSERT_NE(device, nullptr);
  uint32_t value = 0;
  EXPECT_EQ(VLT_GetInputSelectorStatusDevice(kPid, device, 2, &value), 100u);
  EXPECT_EQ(value, 19u);
  EXPECT_EQ(VLT_GetSeratoActiveStatusDevice(kPid, device, &value), 100u);
  EXPECT_EQ(value, 0u);
  bed.model(n)->setHeldExclusively(true);
  bed.log().clear();
  // Once the controller is held, the device reads give 106 without sending a request: the log
  // stays empty.
  EXPECT_EQ(VLT_GetInputSelectorStatusDevice(kPid, device, 0, &value), 106u);
  EXPECT_EQ(VLT_GetSeratoActiveStatusDevice(kPid, device, &value), 106u);
  EXPECT_TRUE(bed.log().entriesOf(n).empty());
  // A null device is refused with 102 rather than falling back to the bus.
  EXPECT_EQ(VLT_GetInputSelectorStatusDevice(kPid, nullptr, 0, &value), 102u);
  luma::framework::releaseDeviceInterface(device);
}

TEST_F(WireTest, MixerReadsWithoutAControllerLeaveTheOutput) {
  uint32_t value = 55;
  // With no controller both mixer reads give 100 and leave the output as it was, so callers must
  // preset it.
  EXPECT_EQ(VLT_GetMixerSeratoActiveStatus(kPid, &value), 100u);
  EXPECT_EQ(VLT_GetMixerInputSelectorStatus(kPid, 2, &value), 100u);
  EXPECT_EQ(value, 55u);
}

}  // namespace
