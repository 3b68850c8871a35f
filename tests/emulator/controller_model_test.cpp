// The emulated controller's answers, straight from the device model.
#include <gtest/gtest.h>

#include "emulator/model/controller_model.h"

namespace luma::emulator {
namespace {

// Takes ints so byte literals such as 0xE9 need no casts at each call site.
std::vector<uint8_t> bytes(std::initializer_list<int> list) {
  std::vector<uint8_t> out;
  for (int b : list) out.push_back(static_cast<uint8_t>(b));
  return out;
}

// Vendor IN request (0xC0, bRequest 0). wLength defaults to the two bytes of a status answer.
ControlAnswer read(ControllerModel &m, uint16_t wIndex, uint16_t wValue = 0, uint16_t wLength = 2) {
  return m.handleControl({0xC0, 0, wValue, wIndex, wLength}, {});
}

// Vendor OUT request (0x40, bRequest 3) with the value in wValue and no data stage. Only whether
// it succeeded is returned.
bool write(ControllerModel &m, uint16_t wIndex, uint16_t wValue) {
  return m.handleControl({0x40, 3, wValue, wIndex, 0}, {}).ok;
}

TEST(ControllerModelTest, StatusReadsAnswerTheState) {
  ControllerModel m;
  m.setFirmware(0x0456);
  m.setSelectorPosition(1, 17);
  m.setSelectorPosition(2, 9);
  m.setSerato(true);
  m.setPort(3);
  m.setStartupAnswer(1);
  struct Case {
    uint16_t wIndex, wValue;
    std::vector<uint8_t> answer;
  } cases[] = {
      {kFirmwareStatus, 0, bytes({0x56, 0x04})}, {kSelectorStatus, 1, bytes({1, 17})},
      {kSelectorStatus, 2, bytes({2, 9})},       {kSeratoStatus, 0, bytes({1, 0})},
      {kPortStatus, 0, bytes({3, 0})},           {kStartupToolStatus, 0, bytes({1, 0})},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.wIndex << "/" << c.wValue);
    auto a = read(m, c.wIndex, c.wValue);
    EXPECT_TRUE(a.ok);
    EXPECT_EQ(a.data, c.answer);
  }
}

TEST(ControllerModelTest, UnknownReadsAndOtherRequestsStall) {
  ControllerModel m;
  EXPECT_FALSE(read(m, 0xC007).ok);
  EXPECT_FALSE(read(m, kSelectorStatus, 3).ok);
  // The high byte of wValue picks the effect bank: 0x00 for A, 0x01 for B, 0x04 for temporary.
  // Code 2 names no bank.
  EXPECT_FALSE(read(m, kEffectStatus, 0x0200, 38).ok);  // no bank code 2
  // A known wIndex still stalls under the wrong bRequest, for reads (1 instead of 0) and for
  // writes (4 instead of 3).
  EXPECT_FALSE(m.handleControl({0xC0, 1, 0, kFirmwareStatus, 2}, {}).ok);
  EXPECT_FALSE(m.handleControl({0x40, 4, 0, 0xC003, 0}, {}).ok);
}

TEST(ControllerModelTest, AnswersAreCutToWLengthAndToTheShortLimit) {
  ControllerModel m;
  // A 38-byte effect record asked for with wLength 10 is cut to 10 bytes. A firmware read asked
  // for with 64 still gives only its 2 bytes.
  EXPECT_EQ(read(m, kEffectStatus, 0, 10).data.size(), 10u);
  EXPECT_EQ(read(m, kFirmwareStatus, 0, 64).data.size(), 2u);
  m.setShortAnswer(1);
  // A short-answer limit of 1 keeps only the first, low byte of the firmware word.
  EXPECT_EQ(read(m, kFirmwareStatus).data, bytes({0x23}));
  m.setShortAnswer(0);
  auto a = read(m, kFirmwareStatus);
  EXPECT_TRUE(a.ok);
  // A limit of 0 still succeeds, but with no data. nullopt removes the limit.
  EXPECT_TRUE(a.data.empty());
  m.setShortAnswer(std::nullopt);
  EXPECT_EQ(read(m, kFirmwareStatus).data.size(), 2u);
}

TEST(ControllerModelTest, SettingWritesAreStoredPerIdentifier) {
  ControllerModel m;
  EXPECT_TRUE(write(m, 0xC002, 0x0102));
  EXPECT_TRUE(write(m, 0xC003, 0x0000));
  // A second write to 0xC002 replaces the first, so settings() holds one value per wIndex.
  EXPECT_TRUE(write(m, 0xC002, 0x0305));
  EXPECT_EQ(m.settings(), (std::map<uint16_t, uint16_t>{{0xC002, 0x0305}, {0xC003, 0}}));
}

TEST(ControllerModelTest, FailingRequestsStallWithoutChangingState) {
  ControllerModel m;
  m.failIndex(0xC003);
  EXPECT_FALSE(write(m, 0xC003, 0x0200));
  // failIndex affects only its own wIndex. Other writes still succeed.
  EXPECT_TRUE(write(m, 0xC011, 0x0200));
  // The failed write stored nothing for 0xC003.
  EXPECT_FALSE(m.setting(0xC003));
  m.failAll();
  EXPECT_FALSE(read(m, kFirmwareStatus).ok);
  // failAll also stalls standard requests, such as GET_DESCRIPTOR for the device descriptor.
  EXPECT_FALSE(m.handleControl({0x80, 6, 0x0100, 0, 18}, {}).ok);
  m.stopFailing();
  EXPECT_TRUE(write(m, 0xC003, 0x0200));
}

// The worked examples of the item and filter words.
TEST(EffectWordsTest, DecodeTheExampleWords) {
  struct {
    uint16_t word;
    ItemWord expected;
  } items[] = {{0x3608, {1, 5, 2, 8}}, {0x9608, {4, 5, 2, 8}}};
  for (const auto &c : items) {
    auto w = decodeItemWord(c.word);
    EXPECT_EQ(
        (std::vector<int>{w.bank, w.slot, w.item, w.value}),
        (std::vector<int>{c.expected.bank, c.expected.slot, c.expected.item, c.expected.value}))
        << std::hex << c.word;
  }
  struct {
    uint16_t word;
    FilterWord expected;
  } filters[] = {{0x0304, {0, 3, 4}}, {0x4304, {4, 3, 4}}};
  for (const auto &c : filters) {
    auto w = decodeFilterWord(c.word);
    EXPECT_EQ((std::vector<int>{w.bank, w.type, w.parameter}),
              (std::vector<int>{c.expected.bank, c.expected.type, c.expected.parameter}))
        << std::hex << c.word;
  }
  auto flag = decodeFlagWord(0x9401);  // temporary bank, slot 5, on
  EXPECT_EQ((std::vector<int>{flag.bank, flag.slot, flag.flag}), (std::vector<int>{4, 5, 1}));
}

TEST(EffectStatusTest, WritesLandInTheRecordOfTheirBankOnly) {
  ControllerModel m;
  ASSERT_TRUE(write(m, kItemSetting, 0x3608));  // bank B, slot 5, parameter 8
  ASSERT_TRUE(write(m, kItemSetting, 0x9007));  // temporary, slot 4, type 7
  ASSERT_TRUE(write(m, kFilterSetting, 0x4304));
  ASSERT_TRUE(write(m, kTailSetting, 0x0401));  // bank A, slot 1, tail on
  ASSERT_TRUE(write(m, kQ5Setting, 0x9401));    // temporary, slot 5, Q5 on

  // wValue 0x0400 selects the temporary bank's record.
  auto temporary = read(m, kEffectStatus, 0x0400, 38);
  ASSERT_TRUE(temporary.ok);
  ASSERT_EQ(temporary.data.size(), kEffectRecordSize);
  // Record layout, as these offsets show: byte 0 is the filter type and byte 1 the filter depth.
  // Slot s, item i sits at 2 + 4*s + i. Tail flags are at 26 + s, Q5 flags at 32 + s, 38 bytes in
  // all.
  std::vector<uint8_t> expected(kEffectRecordSize, 0);
  expected[0] = 3;          // filter type code
  expected[1] = 4;          // filter depth
  expected[2 + 4 * 4] = 7;  // slot 4 type
  expected[32 + 5] = 1;     // slot 5 Q5
  EXPECT_EQ(temporary.data, expected);

  std::vector<uint8_t> bankB(kEffectRecordSize, 0);
  bankB[4 + 4 * 5] = 8;  // slot 5 parameter
  // The bank-B write of parameter 8 to slot 5 lands at 2 + 4*5 + 2 = 24.
  EXPECT_EQ(read(m, kEffectStatus, 0x0100, 38).data, bankB);

  std::vector<uint8_t> bankA(kEffectRecordSize, 0);
  bankA[26 + 1] = 1;  // slot 1 tail
  EXPECT_EQ(read(m, kEffectStatus, 0x0000, 38).data, bankA);

  // Writing flag 0 clears the tail flag again. Byte 27 is bank A, slot 1's tail.
  ASSERT_TRUE(write(m, kTailSetting, 0x0400));  // tail off again
  EXPECT_EQ(read(m, kEffectStatus, 0x0000, 38).data[27], 0);
}

TEST(EffectStatusTest, WordsForUnknownBanksOrSlotsChangeNothing) {
  ControllerModel m;
  // Words naming bank 2 or slot 6 are still accepted (ok true). They just change no record.
  EXPECT_TRUE(write(m, kItemSetting, 0x5801));  // bank 2
  EXPECT_TRUE(write(m, kItemSetting, 0x1801));  // bank 0, slot 6
  EXPECT_TRUE(write(m, kFilterSetting, 0x2304));
  // All three records, A, B and temporary, stay all zero.
  for (uint16_t bank : {0x0000, 0x0100, 0x0400})
    EXPECT_EQ(read(m, kEffectStatus, bank, 38).data, std::vector<uint8_t>(38, 0));
}

TEST(EffectStatusTest, HardwareChangesShowInTheRecord) {
  ControllerModel m;
  // Hardware-side changes use the same records. EffectItem::Depth for slot 2 lands at 2 + 4*2 + 3
  // = 13.
  EXPECT_TRUE(m.setEffectItem(kTemporaryBank, 2, EffectItem::Depth, 5));
  EXPECT_TRUE(m.setEffectFlags(kTemporaryBank, 0, true, std::nullopt));
  EXPECT_TRUE(m.setFilter(kTemporaryBank, 2, 6));
  // Bank 3 and slot 6 are refused, and the refusal is reported through the return value.
  EXPECT_FALSE(m.setEffectItem(3, 0, EffectItem::Type, 1));
  EXPECT_FALSE(m.setEffectItem(kBankA, 6, EffectItem::Type, 1));
  auto r = read(m, kEffectStatus, 0x0400, 38).data;
  EXPECT_EQ(r[0], 2);
  EXPECT_EQ(r[1], 6);
  EXPECT_EQ(r[5 + 4 * 2], 5);
  EXPECT_EQ(r[26], 1);
  // settings() holds only values written over USB. Hardware changes do not appear there.
  EXPECT_TRUE(m.settings().empty());
}

TEST(DescriptorTest, DeviceAndConfigurationDescribeTheController) {
  ControllerModel m;
  // GET_DESCRIPTOR for the device descriptor (type 1). wLength 64 is more than the 18 bytes
  // returned.
  auto device = m.handleControl({0x80, 6, 0x0100, 0, 64}, {}).data;
  EXPECT_EQ(device, bytes({18, 1, 0x00, 0x02, 0xEF, 0x02, 0x01, 64, 0x09, 0x12, 0x09, 0x00, 0x00,
                           0x01, 1, 2, 3, 1}));
  auto config = m.handleControl({0x80, 6, 0x0200, 0, 255}, {}).data;
  ASSERT_GE(config.size(), 9u);
  // wTotalLength in bytes 2 and 3 equals the returned size, so asking for 255 bytes got the whole
  // configuration.
  EXPECT_EQ(config[2] | config[3] << 8, static_cast<int>(config.size()));
  EXPECT_EQ(config[4], 2);  // interfaces
  // Interfaces: number and class; endpoints: address and packet size.
  std::vector<std::pair<int, int>> interfaces, endpoints;
  // Walks the descriptors after the 9-byte configuration descriptor, using each one's length byte.
  // Type 4 is an interface and type 5 an endpoint. The loop only terminates if every descriptor's
  // length byte is non-zero.
  for (size_t i = 9; i + 1 < config.size(); i += config[i]) {
    if (config[i + 1] == 4) interfaces.emplace_back(config[i + 2], config[i + 5]);
    if (config[i + 1] == 5)
      endpoints.emplace_back(config[i + 2], config[i + 4] | config[i + 5] << 8);
  }
  // Interface 0 is vendor-specific (0xFF) and interface 1 is HID (class 3). Endpoint 0x81 is IN
  // and 0x02 is OUT, both with 64-byte packets.
  EXPECT_EQ(interfaces, (std::vector<std::pair<int, int>>{{0, 0xFF}, {1, 3}}));
  EXPECT_EQ(endpoints, (std::vector<std::pair<int, int>>{{0x81, 64}, {0x02, 64}}));
}

TEST(DescriptorTest, StringsAreUtf16LittleEndian) {
  UsbIdentity id;
  id.manufacturer = "Vé";
  id.serial = "\xF0\x9F\x8E\xB5";  // one character outside the BMP
  ControllerModel m(id);
  auto string = [&](int index) {
    // String descriptor request (type 3) for the given index with language 0x0409.
    return m.handleControl({0x80, 6, static_cast<uint16_t>(0x0300 | index), 0x0409, 128}, {});
  };
  // Index 0 lists the single supported language.
  EXPECT_EQ(string(0).data, bytes({4, 3, 0x09, 0x04}));
  // Each string is a length byte, type 3, then UTF-16LE. "é" is the single code unit 0x00E9, so
  // "Vé" takes 2 + 4 = 6 bytes.
  EXPECT_EQ(string(1).data, bytes({6, 3, 'V', 0, 0xE9, 0}));
  // The character outside the BMP becomes a surrogate pair: 4 bytes of text, 6 in all.
  EXPECT_EQ(string(3).data, bytes({6, 3, 0x3C, 0xD8, 0xB5, 0xDF}));
  EXPECT_FALSE(string(4).ok);
  m.setStrings("A", "B", "C");
  // The second argument of setStrings is string index 2.
  EXPECT_EQ(string(2).data, bytes({4, 3, 'B', 0}));
}

TEST(DescriptorTest, OtherDevicesAnswerOnlyStandardRequests) {
  UsbIdentity id;
  id.controllerInterfaces = false;
  ControllerModel m(id);
  // Without controller interfaces, vendor reads and writes stall, and the configuration lists one
  // interface.
  EXPECT_FALSE(read(m, kFirmwareStatus).ok);
  EXPECT_FALSE(write(m, 0xC002, 0x0101));
  auto config = m.handleControl({0x80, 6, 0x0200, 0, 255}, {}).data;
  ASSERT_GE(config.size(), 5u);
  EXPECT_EQ(config[4], 1);
}

}  // namespace
}  // namespace luma::emulator
