// The control requests of the emulator daemon, run on an in-process bed.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "emulator/daemon/control_commands.h"

namespace luma::emulator {
namespace {

class ControlCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Every test needs a working bed. error() explains why it could not be built.
    ASSERT_TRUE(bed.valid()) << bed.error();
    // "plug 2" plugs two controllers and prints their numbers one per line. Every test therefore
    // starts with controllers 1 and 2.
    ASSERT_EQ(run("plug 2").output, "1\n2\n");
  }

  // Splits the request into words and runs it against the bed, returning its ok flag and output
  // text.
  CommandResult run(const std::string &line) { return runControlCommand(bed, splitWords(line)); }

  // Dereferences without a check, so n must name a plugged controller.
  ControllerModel &model(int n) { return *bed.model(n); }

  TestBed bed;
};

TEST_F(ControlCommandsTest, SettersChangeTheNamedController) {
  // Every request names controller 2, and each sets a different property checked below.
  for (const char *line : {"set-selector 2 2 17", "set-port 2 010", "set-serato 2 1",
                           "set-firmware 2 0x0456", "set-startup 2 1", "hold 2 on", "short 2 5",
                           "fail 2 0xC004", "fail 2 49153", "unresponsive 2 on", "delay 2 25",
                           "set-strings 2 Maker Model SN9", "set-release 2 0x0210"}) {
    EXPECT_TRUE(run(line).ok) << line;
  }
  ControllerModel &m = model(2);
  EXPECT_EQ(m.selectorPosition(2), 17);
  EXPECT_EQ(m.port(), 10);  // decimal, not octal
  EXPECT_TRUE(m.serato());
  EXPECT_EQ(m.firmware(), 0x0456);
  EXPECT_EQ(m.startupAnswer(), 1);
  EXPECT_TRUE(m.heldExclusively());
  EXPECT_EQ(m.shortAnswer(), 5);
  // "0xC004" and "49153" (0xC001 in decimal) add to one set. fail indexes accumulate and may be
  // written in hex or decimal.
  EXPECT_EQ(m.failingIndexes(), (std::set<uint16_t>{0xC001, 0xC004}));
  EXPECT_TRUE(m.unresponsive());
  EXPECT_EQ(m.responseDelay(), std::chrono::milliseconds(25));
  // The delay without a wIndex is the default for any wIndex that has no delay of its own.
  EXPECT_EQ(m.responseDelayOf(0xC20E), std::chrono::milliseconds(25));
  EXPECT_TRUE(run("delay 2 40 0xC20E").ok);
  EXPECT_EQ(m.responseDelayOf(0xC20E), std::chrono::milliseconds(40));
  EXPECT_EQ(m.responseDelayOf(0xC005), std::chrono::milliseconds(0)) << "only the named wIndex";
  EXPECT_EQ(m.identity().serial, "SN9");
  EXPECT_EQ(m.identity().release, 0x0210);
  EXPECT_EQ(model(1).firmware(), 0x0123) << "the other controller is untouched";

  // "fail off" clears the all-requests flag and empties the index set.
  EXPECT_TRUE(run("fail 2 all").ok);
  EXPECT_TRUE(m.failingAll());
  EXPECT_TRUE(run("fail 2 off").ok);
  EXPECT_FALSE(m.failingAll());
  EXPECT_TRUE(m.failingIndexes().empty());
  EXPECT_TRUE(run("short 2 off").ok);
  // "short off" removes the short-answer limit entirely, rather than setting it to a value.
  EXPECT_FALSE(m.shortAnswer());
  EXPECT_TRUE(run("hold 2 off").ok);
  EXPECT_FALSE(m.heldExclusively());
}

TEST_F(ControlCommandsTest, EffectChangesNameBankSlotAndItem) {
  // Arguments are controller, bank, slot, item and value. The bank may be a letter or a number (4
  // is the temporary bank). The item may be a name or an index ("parameter" lands in items[2]).
  EXPECT_TRUE(run("set-effect 1 b 5 parameter 8").ok);
  EXPECT_TRUE(run("set-effect 1 4 0 0 7").ok);
  EXPECT_TRUE(run("set-effect 1 t 3 q5 1").ok);
  // set-filter takes controller, bank, filter type and filter depth.
  EXPECT_TRUE(run("set-filter 1 a 3 4").ok);
  EXPECT_EQ(model(1).bank(kBankB)->slots[5].items[2], 8);
  EXPECT_EQ(model(1).bank(kTemporaryBank)->slots[0].items[0], 7);
  EXPECT_TRUE(model(1).bank(kTemporaryBank)->slots[3].q5);
  EXPECT_EQ(model(1).bank(kBankA)->filterType, 3);
  EXPECT_EQ(model(1).bank(kBankA)->filterDepth, 4);
  // Refused in turn: a bank letter with no bank, slot 6 (slots are 0 to 5), an unknown item name,
  // and the value 256, which is beyond a byte.
  for (const char *bad : {"set-effect 1 c 0 type 1", "set-effect 1 a 6 type 1",
                          "set-effect 1 a 0 colour 1", "set-effect 1 a 0 type 256"})
    EXPECT_FALSE(run(bad).ok) << bad;
}

// Programs read strings and release number from sysfs: a change must land
// in the entries of the controller it names, however its number is written.
TEST_F(ControlCommandsTest, IdentityChangesReachTheNamedControllersSysfs) {
  // Reads the first line of a sysfs attribute file of controller n.
  auto attribute = [this](int n, const char *name) {
    std::ifstream in(bed.device(n)->sysfsPath + "/" + name);
    std::string value;
    std::getline(in, value);
    return value;
  };
  // bcdDevice shows as four hex digits. Reading the starting value proves the entries can be read
  // before anything changes.
  ASSERT_EQ(attribute(2, "bcdDevice"), "0100") << "the bed is not visible";
  // The controller number is written as 0x2 here and 0x02 below, yet it still names controller 2.
  EXPECT_TRUE(run("set-release 0x2 0x0210").ok);
  EXPECT_TRUE(run("set-strings 0x02 Maker Model SN9").ok);
  EXPECT_EQ(attribute(2, "bcdDevice"), "0210");
  EXPECT_EQ(attribute(2, "serial"), "SN9");
  EXPECT_EQ(attribute(1, "bcdDevice"), "0100") << "the other controller is untouched";
}

TEST_F(ControlCommandsTest, BadRequestsAreRefusedWithAReason) {
  struct {
    const char *line;
    const char *error;
  } cases[] = {
      {"", "empty request"},
      {"frobnicate", "unknown request frobnicate"},
      {"set-port 1", "wrong number of arguments for set-port"},
      {"set-port 9 1", "no controller 9"},
      {"set-port 1 256", "bad value 256"},
      {"set-port 1 0x", "bad value 0x"},
      {"set-port 1 -1", "bad value -1"},
      // Numbers beyond what any reading holds.
      {"set-port 1 18446744073709551617", "bad value 18446744073709551617"},
      {"set-port 1 123123e100000", "bad value 123123e100000"},
      {"set-port 1 -1e400", "bad value -1e400"},
      {"set-firmware 1 0x10000000000000001", "bad value 0x10000000000000001"},
      {"set-serato 1 maybe", "bad value maybe"},
      {"unplug 7", "no controller 7"},
  };
  for (const auto &c : cases) {
    // Each refusal must give ok false and exactly the reason text as output.
    auto r = run(c.line);
    EXPECT_FALSE(r.ok) << c.line;
    EXPECT_EQ(r.output, c.error) << c.line;
  }
}

TEST_F(ControlCommandsTest, LogStateAndUnplug) {
  // One log entry: controller 2, a vendor read (0xC0) with bRequest 0 and wValue 0 at wIndex
  // 0xC001, wLength 2, one byte transferred, ok.
  bed.log().add({2, 0xC0, 0, 0, 0xC001, 2, 1, true});
  // The log prints one JSON object per line, keys in byte order, all numbers in decimal.
  EXPECT_EQ(run("log").output,
            "{\"bRequest\":0,\"bmRequestType\":192,\"controller\":2,\"result\":\"ok\","
            "\"transferred\":1,\"wIndex\":49153,\"wLength\":2,\"wValue\":0}\n");
  EXPECT_TRUE(run("clear-log").ok);
  EXPECT_EQ(run("log").output, "");

  // A vendor write (bRequest 3) of 0x0102 to 0xC002. state shows it keyed by the hex wIndex with
  // the decimal value 258.
  model(1).handleControl({0x40, 3, 0x0102, 0xC002, 0}, {});
  std::string state = run("state").output;
  EXPECT_NE(state.find("\"settings\":{\"0xC002\":258}"), std::string::npos) << state;
  EXPECT_NE(state.find("\"number\":2"), std::string::npos) << state;

  EXPECT_TRUE(run("unplug 1").ok);
  EXPECT_EQ(bed.plugged(), std::vector<int>{2});
  // After unplugging, state no longer lists controller 1.
  EXPECT_EQ(run("state").output.find("\"number\":1,"), std::string::npos);
  // plug-foreign takes the next free number, 3, and gives that device the vendor identifier passed
  // in.
  EXPECT_EQ(run("plug-foreign 0x1234 0x5678").output, "3\n");
  EXPECT_EQ(bed.model(3)->identity().vendorId, 0x1234);
}

}  // namespace
}  // namespace luma::emulator
