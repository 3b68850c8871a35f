// The emulated controller's answers in the picture exchange.
#include "emulator/model/hid_peer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <utility>

#include "tests/emulator/picture_fixture.h"

namespace luma::emulator {
namespace {

using test::dataReports;
using test::encodeJpeg;
using test::withReportId;
using Results = HidPeerControls::Results;

// Collects byte 1 of each reply, the reply code the tests compare, in the order the peer answered;
// an answer with no replies gives an empty vector.
std::vector<uint8_t> codes(const HidPeerAnswer &answer) {
  std::vector<uint8_t> out;
  for (const HidReport &r : answer.replies) out.push_back(r[1]);
  return out;
}

class HidPeerTest : public ::testing::Test {
 protected:
  // Every report goes through withReportId, so the peer sees the write hidapi makes: a zero report
  // ID, then the report bytes.
  HidPeerAnswer send(const HidReport &report) { return peer.receive(withReportId(report)); }

  // Sends the start report and the data reports; returns the codes
  // answered to the start and to the data reports.
  std::pair<std::vector<uint8_t>, std::vector<uint8_t>> transfer(
      uint32_t announced, const std::vector<HidReport> &packets) {
    // The start's acknowledgements are kept apart from the data answers so each can be checked.
    // Answers to all data reports are concatenated, so a single refusal shows as one pair of codes
    // wherever it came.
    const auto acks = codes(send(test::startTransferReport(announced)));
    std::vector<uint8_t> results;
    for (const HidReport &packet : packets) {
      const auto answer = codes(send(packet));
      results.insert(results.end(), answer.begin(), answer.end());
    }
    return {acks, results};
  }

  HidPeer peer;
  const std::vector<uint8_t> picture = encodeJpeg(240, 240);
  // The default answer to a start report: two acknowledgement reports, each with code 0xD8.
  const std::vector<uint8_t> ack2{0xD8, 0xD8};
};

// Packet 1 carries less payload than later packets: 55 bytes still fit in one packet and 56 need
// two, 113 fit in two and 114 need three, so each later packet adds 58 bytes; an empty picture
// still takes one packet.
TEST(HidPacketCount, FollowsThePacketSizes) {
  const std::pair<uint32_t, uint32_t> cases[] = {{0, 1},        {54, 1},        {55, 1},
                                                 {56, 2},       {113, 2},       {114, 3},
                                                 {74565, 1286}, {100000, 1725}, {173056, 2984}};
  for (const auto &[size, count] : cases) {
    EXPECT_EQ(hidPacketCount(size), count) << "size " << size;
  }
}

TEST_F(HidPeerTest, FullTransferIsAcknowledgedAnsweredAndStored) {
  const auto packets = dataReports(picture);
  // More than two packets are needed so there is at least one silent middle report, and so packets
  // 2 and 3 exist for the out-of-order test.
  ASSERT_GT(packets.size(), 2u);
  const auto acks = codes(send(test::startTransferReport(static_cast<uint32_t>(picture.size()))));
  EXPECT_EQ(acks, ack2);
  EXPECT_EQ(peer.phase(), HidPeer::Phase::ReceivingPicture);
  // Every data report but the last gets no reply; only the last one earns the two 0xDC result
  // reports.
  for (size_t i = 0; i + 1 < packets.size(); ++i) {
    EXPECT_TRUE(send(packets[i]).replies.empty()) << "packet " << i + 1;
  }
  EXPECT_EQ(codes(send(packets.back())), (std::vector<uint8_t>{0xDC, 0xDC}));
  EXPECT_EQ(peer.phase(), HidPeer::Phase::Idle);
  EXPECT_EQ(peer.storedPicture(), picture);
  // Every report is logged as written, report ID first.
  const auto log = peer.receivedReports();
  // One log entry for the start report plus one per data report.
  ASSERT_EQ(log.size(), packets.size() + 1);
  EXPECT_EQ(log.back(), withReportId(packets.back()));
}

TEST_F(HidPeerTest, AReportWithoutTheReportIdIsTakenToo) {
  const HidReport start = test::startTransferReport(100);
  EXPECT_EQ(codes(peer.receive(start)), ack2);
  // A write that is neither 64 nor 65 bytes is no report.
  std::vector<uint8_t> shortWrite(withReportId(start));
  shortWrite.pop_back();
  EXPECT_TRUE(peer.receive(shortWrite).replies.empty());
}

TEST_F(HidPeerTest, PacketsOutOfOrderAreRefused) {
  auto packets = dataReports(picture);
  // Swapping packets 2 and 3 makes packet 3 arrive second; the whole run is expected to yield just
  // one pair of 0xDD refusals and no stored picture.
  std::swap(packets[1], packets[2]);
  const auto [acks, results] = transfer(static_cast<uint32_t>(picture.size()), packets);
  EXPECT_EQ(acks, ack2);
  EXPECT_EQ(results, (std::vector<uint8_t>{0xDD, 0xDD}));
  EXPECT_FALSE(peer.storedPicture().has_value());
}

TEST_F(HidPeerTest, AWrongSizeIsRefused) {
  const auto size = static_cast<uint32_t>(picture.size());
  struct Case {
    const char *what;
    uint32_t announced;
    size_t byte;  // of packet 1, changed to `value`
    uint8_t value;
  };
  // Each case changes the low byte of a packet-1 field: byte 6 starts the 24-bit size and byte 4
  // the 16-bit count, both written low byte first by the fixture. Adding one before masking makes
  // the byte always differ from the true one.
  const Case cases[] = {
      {"size in packet 1 differs from the start", size, 6, static_cast<uint8_t>((size + 1) & 0xFF)},
      {"packet count field wrong", size, 4,
       static_cast<uint8_t>((hidPacketCount(size) + 1) & 0xFF)},
  };
  for (const Case &c : cases) {
    // A fresh peer per case, so state left by one refused transfer cannot affect the next.
    HidPeer fresh;
    auto packets = dataReports(picture);
    packets[0][c.byte] = c.value;
    fresh.receive(withReportId(test::startTransferReport(c.announced)));
    std::vector<uint8_t> results;
    for (const HidReport &p : packets) {
      const auto answer = codes(fresh.receive(withReportId(p)));
      results.insert(results.end(), answer.begin(), answer.end());
    }
    EXPECT_EQ(results, (std::vector<uint8_t>{0xDD, 0xDD})) << c.what;
    EXPECT_FALSE(fresh.storedPicture().has_value()) << c.what;
  }
}

TEST_F(HidPeerTest, AnnouncingMoreThanIsSentGetsNoResult) {
  const auto packets = dataReports(picture);
  // Announcing 58 bytes more needs one more packet than dataReports builds, by the counts in
  // HidPacketCount; the peer is expected to keep waiting, neither storing nor refusing.
  const auto [acks, results] = transfer(static_cast<uint32_t>(picture.size() + 58), packets);
  EXPECT_EQ(acks, ack2);
  EXPECT_TRUE(results.empty());
  EXPECT_EQ(peer.phase(), HidPeer::Phase::ReceivingPicture);
}

TEST_F(HidPeerTest, OnlyA240x240JpegIsKept) {
  // The first half of a valid file: a JPEG start without its end.
  std::vector<uint8_t> truncated(picture.begin(), picture.begin() + picture.size() / 2);
  // 3000 bytes of one repeated value, with no JPEG structure at all.
  std::vector<uint8_t> notJpeg(3000, 0x5A);
  const std::pair<const char *, std::vector<uint8_t>> cases[] = {
      {"100 x 100", encodeJpeg(100, 100)},
      {"240 x 239", encodeJpeg(240, 239)},
      {"truncated", truncated},
      {"not a JPEG", notJpeg},
  };
  for (const auto &[what, bytes] : cases) {
    HidPeer fresh;
    // Each start announces exactly the bytes sent, so any refusal comes from the picture's content
    // and not from the transfer.
    fresh.receive(withReportId(test::startTransferReport(static_cast<uint32_t>(bytes.size()))));
    std::vector<uint8_t> results;
    for (const HidReport &p : dataReports(bytes)) {
      const auto answer = codes(fresh.receive(withReportId(p)));
      results.insert(results.end(), answer.begin(), answer.end());
    }
    EXPECT_EQ(results, (std::vector<uint8_t>{0xDD, 0xDD})) << what;
    EXPECT_FALSE(fresh.storedPicture().has_value()) << what;
  }
}

// A small file whose frame header claims a huge picture is refused from
// its header, not after decoding gigabytes of pixels.
TEST(HidPeerPicture, AHugeClaimedSizeIsRefusedFromTheHeader) {
  std::vector<uint8_t> claim = encodeJpeg(240, 240);
  size_t frame = 0;
  while (frame + 8 < claim.size() && !(claim[frame] == 0xFF && claim[frame + 1] == 0xC0)) ++frame;
  ASSERT_LT(frame + 8, claim.size()) << "no baseline frame header";
  // Height and width are big-endian 16-bit fields 5 and 7 bytes past the marker, after the 2-byte
  // marker, the 2-byte segment length and the 1-byte sample precision.
  for (size_t at : {frame + 5, frame + 7}) {  // height, then width: 61440 each
    claim[at] = 0xF0;
    claim[at + 1] = 0x00;
  }
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(decodesAs240x240Jpeg(claim));
  // The 500 ms bound shows the refusal came before any full decode of a 61440 x 61440 picture.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
}

TEST_F(HidPeerTest, DeleteIsAcknowledgedThenCommitted) {
  // The stored picture is seeded directly, so the delete does not depend on a transfer first.
  peer.setStoredPicture(picture);
  // startDeleteReport is a start report without the transfer flag and size, and it is acknowledged
  // like a transfer start.
  EXPECT_EQ(codes(send(test::startDeleteReport())), ack2);
  EXPECT_EQ(peer.phase(), HidPeer::Phase::AwaitingCommit);
  EXPECT_EQ(peer.storedPicture(), picture);  // kept until the commit
  // The commit answers with two 0xDE reports, and only then is the picture cleared.
  EXPECT_EQ(codes(send(test::deleteCommitReport())), (std::vector<uint8_t>{0xDE, 0xDE}));
  EXPECT_FALSE(peer.storedPicture().has_value());
  // A commit without a delete start is ignored.
  EXPECT_TRUE(send(test::deleteCommitReport()).replies.empty());
}

TEST_F(HidPeerTest, DataWithoutAStartIsIgnored) {
  // Without a start the peer is Idle, and a data report neither answers nor starts a transfer.
  EXPECT_TRUE(send(dataReports(picture).front()).replies.empty());
  EXPECT_EQ(peer.phase(), HidPeer::Phase::Idle);
}

TEST_F(HidPeerTest, ControlledMisbehaviour) {
  struct Case {
    const char *what;
    HidPeerControls controls;
    std::vector<uint8_t> transferAcks, transferResults, deleteResults;
    bool kept;
  };
  // Builds default controls with one change applied, so each case differs from the defaults in a
  // single field.
  auto with = [](auto change) {
    HidPeerControls c;
    change(c);
    return c;
  };
  // 0xDD replaces 0xDC and 0xDF replaces 0xDE in whichever result report the control names. The
  // picture is kept only in the cases whose two transfer results are both positive.
  // Acknowledgement counts change only the answers to the start.
  const Case cases[] = {
      {"one acknowledgement",
       with([](auto &c) { c.acknowledgements = 1; }),
       {0xD8},
       {0xDC, 0xDC},
       {0xDE, 0xDE},
       true},
      {"no acknowledgement",
       with([](auto &c) { c.acknowledgements = 0; }),
       {},
       {0xDC, 0xDC},
       {0xDE, 0xDE},
       true},
      {"negative first",
       with([](auto &c) { c.results = Results::NegativeFirst; }),
       ack2,
       {0xDD, 0xDC},
       {0xDF, 0xDE},
       false},
      {"negative second",
       with([](auto &c) { c.results = Results::NegativeSecond; }),
       ack2,
       {0xDC, 0xDD},
       {0xDE, 0xDF},
       false},
      {"no results", with([](auto &c) { c.results = Results::None; }), ack2, {}, {}, false},
  };
  for (const Case &c : cases) {
    HidPeer fresh;
    fresh.setControls(c.controls);
    auto run = [&fresh](const HidReport &r) { return codes(fresh.receive(withReportId(r))); };
    EXPECT_EQ(run(test::startTransferReport(static_cast<uint32_t>(picture.size()))), c.transferAcks)
        << c.what;
    std::vector<uint8_t> results;
    for (const HidReport &p : dataReports(picture)) {
      const auto answer = run(p);
      results.insert(results.end(), answer.begin(), answer.end());
    }
    EXPECT_EQ(results, c.transferResults) << c.what;
    EXPECT_EQ(fresh.storedPicture().has_value(), c.kept) << c.what;
    // The delete start's acknowledgements are not checked here; only the commit's results are.
    run(test::startDeleteReport());
    EXPECT_EQ(run(test::deleteCommitReport()), c.deleteResults) << c.what;
  }
}

TEST_F(HidPeerTest, UnplugInTheMiddleOfATransfer) {
  HidPeerControls controls;
  // Data reports are counted from 1, so the unplug comes on packets[2].
  controls.unplugAtDataReport = 3;
  peer.setControls(controls);
  const auto packets = dataReports(picture);
  send(test::startTransferReport(static_cast<uint32_t>(picture.size())));
  EXPECT_FALSE(send(packets[0]).unplug);
  EXPECT_FALSE(send(packets[1]).unplug);
  const HidPeerAnswer third = send(packets[2]);
  // The unplugging answer carries no replies and drops the transfer, leaving the peer Idle.
  EXPECT_TRUE(third.unplug);
  EXPECT_TRUE(third.replies.empty());
  EXPECT_EQ(peer.phase(), HidPeer::Phase::Idle);
}

}  // namespace
}  // namespace luma::emulator
