// The emulator's control requests for the HID side.
#include "emulator/daemon/hid_commands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "emulator/testbed/hid_peer_testbed.h"

namespace luma::emulator {
namespace {

using Results = HidPeerControls::Results;

class HidCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(bed.valid()) << bed.error();
    // HID peers must be attached before plugging, so that the plugged controller has a peer to
    // fetch.
    addHidPeers(bed);
    number = bed.plug();
    // plug() gives the new controller's number, which is positive on success.
    ASSERT_GT(number, 0);
    peer = hidPeer(bed, number);
    ASSERT_TRUE(peer);
  }

  // Takes words already split, so a file path passes through as a single argument.
  CommandResult run(std::vector<std::string> words) { return runControlCommand(bed, words); }

  TestBed bed;
  int number = 0;
  std::shared_ptr<HidPeer> peer;
};

TEST_F(HidCommands, PictureWritesTheStoredPicture) {
  const std::string file = bed.rootDir() + "/picture.jpg";
  const std::string n = std::to_string(number);
  // picture fails while the peer holds no stored picture.
  EXPECT_FALSE(run({"picture", n, file}).ok);  // nothing stored yet
  const std::vector<uint8_t> picture{0xFF, 0xD8, 0x00, 0x01, 0xFF, 0xD9};
  peer->setStoredPicture(picture);
  ASSERT_TRUE(run({"picture", n, file}).ok);
  std::ifstream in(file, std::ios::binary);
  // The file must hold exactly the stored bytes.
  const std::vector<uint8_t> written{std::istreambuf_iterator<char>(in), {}};
  EXPECT_EQ(written, picture);
  // Both an unknown controller and a file that cannot be created are refused.
  EXPECT_FALSE(run({"picture", "99", file}).ok);
  EXPECT_FALSE(run({"picture", n, bed.rootDir() + "/no/such/dir/x.jpg"}).ok);
}

TEST_F(HidCommands, HidSettingsChangeThePeer) {
  const std::string n = std::to_string(number);
  for (const auto &request :
       std::vector<std::vector<std::string>>{{"hid", n, "acks", "1"},
                                             {"hid", n, "results", "negative-second"},
                                             {"hid", n, "write-delay", "15"},
                                             {"hid", n, "reply-delay", "25"},
                                             {"hid", n, "unplug-at", "7"}}) {
    EXPECT_TRUE(run(request).ok) << request[2];
  }
  HidPeerControls c = peer->controls();
  EXPECT_EQ(c.acknowledgements, 1);
  EXPECT_EQ(c.results, Results::NegativeSecond);
  EXPECT_EQ(c.writeDelay, std::chrono::milliseconds(15));
  EXPECT_EQ(c.replyDelay, std::chrono::milliseconds(25));
  EXPECT_EQ(c.unplugAtDataReport, 7u);
  // "off" clears unplug-at, leaving no report number set.
  ASSERT_TRUE(run({"hid", n, "unplug-at", "off"}).ok);
  EXPECT_FALSE(peer->controls().unplugAtDataReport.has_value());
}

TEST_F(HidCommands, BadHidSettingsAreRefusedAndChangeNothing) {
  const std::string n = std::to_string(number);
  const std::vector<std::vector<std::string>> bad{
      {"hid", n, "acks", "3"},          {"hid", n, "acks", "-1"},
      {"hid", n, "results", "maybe"},   {"hid", n, "write-delay", "soon"},
      {"hid", n, "unplug-at", "0"},     {"hid", n, "colour", "red"},
      {"hid", "99", "acks", "1"},       {"hid", n, "acks"},
      {"hid", n, "acks", "4294967298"}, {"hid", n, "write-delay", "123123e100000"},
      {"hid", n, "unplug-at", "-1e400"}};
  for (const auto &request : bad) {
    EXPECT_FALSE(run(request).ok) << request.size() << " " << request.back();
  }
  // After all the refusals the peer still has its starting controls: two acknowledgements and
  // Results::Decide.
  const HidPeerControls c = peer->controls();
  EXPECT_EQ(c.acknowledgements, 2);
  EXPECT_EQ(c.results, Results::Decide);
}

}  // namespace
}  // namespace luma::emulator
