// The exchange with the controller against a fake window and connection.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>

#include "common/image_exchange/DataSender.h"
#include "common/image_exchange/Exchange.h"

namespace luma::imagetool {
namespace {

// Records every host call instead of acting on it, so tests read its fields to see what the
// exchange asked for; tests reset it by assigning FakeHost{} in place, so the object handed to
// `exchange` stays the same one.
class FakeHost : public ExchangeHost {
 public:
  void sendReport(const Report &report) override { sent.push_back(report); }
  void startTimeout(int ms) override { timerMs = ms; }
  void stopTimeout() override { timerMs.reset(); }
  // Counts starts and runs onStartSending synchronously, inside the exchange's own call, so a test
  // can push all the data out before the triggering receive returns.
  void startDataSending() override {
    ++sendingStarts;
    if (onStartSending) onStartSending();
  }
  void showStatus(ExchangeStatus s) override { status = s; }
  void setButtonEnabled(Button button, bool enabled) override { buttons[button] = enabled; }
  // Defaults to true, so connecting or finishing can enable the Transfer button unless a test
  // clears `picture`.
  bool pictureReady() const override { return picture; }

  std::vector<Report> sent;
  std::optional<int> timerMs;
  int sendingStarts = 0;
  std::function<void()> onStartSending;
  std::optional<ExchangeStatus> status;
  // operator[] on a button never set inserts it as false; tests that must tell "never touched"
  // from "disabled" use count first.
  std::map<Button, bool> buttons;
  bool picture = true;
};

// An all-zero report carrying the controller's answer code in byte 1, the byte the exchange reads
// the code from.
Report input(std::uint8_t code) {
  Report r{};
  r[1] = code;
  return r;
}

class ExchangeTest : public testing::Test {
 protected:
  // Every test starts with the device connected; tests about removal undo this themselves.
  ExchangeTest() { exchange.deviceAdded(); }
  // Forces the state through the shared command, skipping the exchange's own transitions, so any
  // state can be tested directly.
  void at(ExchangeState s) { command->setState(s); }
  ExchangeState state() const { return command->state(); }
  void receive(std::uint8_t code) { exchange.reportReceived(input(code)); }

  // Declared before `exchange`, as is `host`, so both exist when `exchange` is built from them;
  // tests read state and error flags from this shared command.
  std::shared_ptr<Command> command = std::make_shared<Command>();
  FakeHost host;
  Exchange exchange{command, host};
};

// ---- the report table ----------------------------------------------------

struct Row {
  std::uint8_t code;
  ExchangeState from;
  bool errorBefore;  // transferError or deleteError, by the state's kind
  ExchangeState to;
  std::optional<ExchangeStatus> finish;  // none when the exchange goes on
  // The same kind's error flag expected after the report.
  bool errorAfter;
};

using S = ExchangeState;
// Every (code, state, error) case that changes something. Example: 0xDC during SendingData with no
// error only sets the flag, while the same report with the flag already set ends in Idle with
// TransferFailed and clears it.
const Row kRows[] = {
    {0xDC, S::SendingData, false, S::SendingData, std::nullopt, true},
    {0xDD, S::SendingData, false, S::SendingData, std::nullopt, true},
    {0xDC, S::SendingData, true, S::Idle, ExchangeStatus::TransferFailed, false},
    {0xDD, S::SendingData, true, S::Idle, ExchangeStatus::TransferFailed, false},
    {0xDC, S::DataSent, false, S::TransferResultPending, std::nullopt, false},
    {0xDD, S::DataSent, false, S::TransferResultPending, std::nullopt, true},
    {0xDC, S::TransferResultPending, false, S::Idle, ExchangeStatus::TransferSucceeded, false},
    {0xDC, S::TransferResultPending, true, S::Idle, ExchangeStatus::TransferFailed, false},
    {0xDD, S::TransferResultPending, false, S::Idle, ExchangeStatus::TransferFailed, false},
    {0xDE, S::DeleteCommitted, false, S::DeleteResultPending, std::nullopt, false},
    {0xDF, S::DeleteCommitted, false, S::DeleteResultPending, std::nullopt, true},
    {0xDE, S::DeleteResultPending, false, S::Idle, ExchangeStatus::DeleteSucceeded, false},
    {0xDE, S::DeleteResultPending, true, S::Idle, ExchangeStatus::DeleteFailed, false},
    {0xDF, S::DeleteResultPending, false, S::Idle, ExchangeStatus::DeleteFailed, false},
};

// Picks which of the two error flags a row's state uses.
bool isDelete(S s) {
  return isDeleteState(s);
}

TEST_F(ExchangeTest, ResultReportsFollowTheTable) {
  for (const Row &row : kRows) {
    SCOPED_TRACE(testing::Message() << "code " << std::hex << int(row.code) << " state " << std::dec
                                    << int(row.from) << " error " << row.errorBefore);
    host = FakeHost{};
    // The timer starts out running, so each case shows whether the report stopped it.
    host.timerMs = kExchangeTimeoutMs;
    at(row.from);
    // Only the flag of the state's kind may be set; the other is cleared, so rows never see a flag
    // left over from the previous row.
    command->setTransferError(!isDelete(row.from) && row.errorBefore);
    command->setDeleteError(isDelete(row.from) && row.errorBefore);
    receive(row.code);
    EXPECT_EQ(state(), row.to);
    const bool error = isDelete(row.from) ? command->deleteError() : command->transferError();
    EXPECT_EQ(error, row.errorAfter);
    // A row that goes on shows no status and leaves the timer running.
    if (!row.finish) {
      EXPECT_FALSE(host.status);
      EXPECT_TRUE(host.timerMs);
      continue;
    }
    // A finishing row shows its status, stops the timer and enables all three buttons; Transfer is
    // included because the host reports a picture and the device is connected.
    ASSERT_TRUE(host.status);
    EXPECT_EQ(host.status, row.finish);
    EXPECT_FALSE(host.timerMs);
    EXPECT_TRUE(host.buttons[Button::Transfer]);
    EXPECT_TRUE(host.buttons[Button::Delete]);
    EXPECT_TRUE(host.buttons[Button::Open]);
  }
}

// A single 0xD8 only advances to the acknowledged state; the second starts the data (transfer) or
// sends the commit report (delete).
TEST_F(ExchangeTest, AcknowledgementsAdvanceTransferAndDelete) {
  at(S::TransferRequested);
  receive(0xD8);
  EXPECT_EQ(state(), S::TransferAcknowledged);
  EXPECT_EQ(host.sendingStarts, 0);  // one acknowledgement sends no data
  receive(0xD8);
  EXPECT_EQ(state(), S::SendingData);
  EXPECT_EQ(host.sendingStarts, 1);
  receive(0xD8);  // ignored while data goes out
  EXPECT_EQ(state(), S::SendingData);
  EXPECT_EQ(host.sendingStarts, 1);

  // The delete half starts from a forced state; `sent` is still empty here, so neither transfer
  // acknowledgement sent a report.
  at(S::DeleteRequested);
  receive(0xD8);
  EXPECT_EQ(state(), S::DeleteAcknowledged);
  EXPECT_TRUE(host.sent.empty());
  receive(0xD8);
  EXPECT_EQ(state(), S::DeleteCommitted);
  ASSERT_EQ(host.sent.size(), 1u);
  EXPECT_EQ(host.sent[0], deleteCommitReport());
}

// The four 0xD8 pairs are given by state number, and every table row is added; every other
// code/state pair from 0 to 9 must change nothing at all.
TEST_F(ExchangeTest, UnlistedCombinationsAreIgnored) {
  std::set<std::pair<int, int>> listed{{0xD8, 1}, {0xD8, 2}, {0xD8, 3}, {0xD8, 4}};
  for (const Row &row : kRows) listed.insert({row.code, static_cast<int>(row.from)});
  for (int code : {0x00, 0xD0, 0xD7, 0xD8, 0xD9, 0xDA, 0xDB, 0xDC, 0xDD, 0xDE, 0xDF, 0xE0, 0xFF}) {
    for (int s = 0; s <= 9; ++s) {
      if (listed.count({code, s})) continue;
      SCOPED_TRACE(testing::Message() << "code " << code << " state " << s);
      host = FakeHost{};
      at(static_cast<S>(s));
      // Cleared first, so a flag found set afterwards can only come from this report.
      command->setTransferError(false);
      receive(static_cast<std::uint8_t>(code));
      EXPECT_EQ(state(), static_cast<S>(s));
      EXPECT_FALSE(host.status);
      EXPECT_TRUE(host.sent.empty());
      EXPECT_FALSE(command->transferError());
      EXPECT_EQ(host.sendingStarts, 0);
    }
  }
}

// A report one byte short of the 64-byte Report is not acted on, yet lastReply still holds its
// bytes.
TEST_F(ExchangeTest, ShortReportsAreIgnoredButKept) {
  at(S::TransferRequested);
  const Report ack = input(0xD8);
  exchange.reportReceived(std::span(ack).first(63));
  EXPECT_EQ(state(), S::TransferRequested);
  EXPECT_EQ(exchange.lastReply()[1], 0xD8);
}

// 74565 is 0x012345 bytes, the size the start report carries (see reports_test).
TEST_F(ExchangeTest, StartTransferSendsTheSizeAndStartsTheTimer) {
  const std::vector<std::uint8_t> jpeg(74565, 0xAB);
  ASSERT_TRUE(command->setImage(jpeg));
  exchange.startTransfer();
  ASSERT_EQ(host.sent.size(), 1u);
  EXPECT_EQ(host.sent[0], transferStartReport(74565));
  EXPECT_EQ(host.timerMs, 10000);
  EXPECT_EQ(host.status, ExchangeStatus::Transferring);
  EXPECT_EQ(state(), S::TransferRequested);
  // All three buttons stay off while the exchange runs.
  EXPECT_FALSE(host.buttons[Button::Transfer]);
  EXPECT_FALSE(host.buttons[Button::Delete]);
  EXPECT_FALSE(host.buttons[Button::Open]);
}

// The host is reset after the removal, so only startDelete's calls are seen: no report goes out
// and the failure shows at once.
TEST_F(ExchangeTest, DeleteWithoutDeviceFailsAtOnce) {
  exchange.deviceRemoved();
  host = FakeHost{};
  exchange.startDelete();
  EXPECT_EQ(state(), S::Idle);
  EXPECT_TRUE(host.sent.empty());
  EXPECT_TRUE(host.buttons[Button::Open]);
  EXPECT_EQ(host.status, ExchangeStatus::DeleteFailed);
}

// Start report, two acknowledgements (the second sends the commit), then two 0xDE results end in
// success.
TEST_F(ExchangeTest, CompleteDeleteEndsWithFileDeleted) {
  exchange.startDelete();
  EXPECT_EQ(host.sent.back(), deleteStartReport());
  EXPECT_EQ(host.status, ExchangeStatus::Deleting);
  for (std::uint8_t code : {0xD8, 0xD8, 0xDE, 0xDE}) receive(code);
  EXPECT_EQ(host.sent.back(), deleteCommitReport());
  EXPECT_EQ(state(), S::Idle);
  EXPECT_EQ(host.status, ExchangeStatus::DeleteSucceeded);
}

// The time-out ends a transfer or a delete with its failure text.
struct TimeoutCase {
  S state;
  bool connected;
  bool picture;
  // None when the time-out should show no status, as in Idle.
  std::optional<ExchangeStatus> status;
};

// A time-out always stops the timer and returns to Idle; both flags are set first so each case can
// see its own kind's flag cleared.
TEST_F(ExchangeTest, TimeoutInTransferDeleteAndIdle) {
  const TimeoutCase cases[] = {
      {S::SendingData, true, true, ExchangeStatus::TransferFailed},
      {S::TransferRequested, true, false, ExchangeStatus::TransferFailed},
      {S::DeleteCommitted, true, true, ExchangeStatus::DeleteFailed},
      {S::DeleteRequested, false, true, ExchangeStatus::DeleteFailed},
      {S::Idle, true, true, std::nullopt},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(static_cast<int>(c.state));
    host = FakeHost{};
    host.picture = c.picture;
    c.connected ? exchange.deviceAdded() : exchange.deviceRemoved();
    // Cleared after the connect or removal, so the checks below see only the buttons the time-out
    // sets.
    host.buttons.clear();
    host.timerMs = 10000;
    at(c.state);
    command->setTransferError(true);
    command->setDeleteError(true);
    exchange.timeout();
    EXPECT_FALSE(host.timerMs);
    EXPECT_EQ(state(), S::Idle);
    if (c.status) {
      EXPECT_EQ(host.status, c.status);
      EXPECT_FALSE(isDelete(c.state) ? command->deleteError() : command->transferError());
    } else {
      EXPECT_FALSE(host.status);
    }
    EXPECT_TRUE(host.buttons[Button::Open]);
    // count guards against operator[] inserting a default: Delete must be enabled exactly when
    // connected, and Transfer only when connected with a picture.
    EXPECT_EQ(host.buttons.count(Button::Delete) && host.buttons[Button::Delete], c.connected);
    EXPECT_EQ(host.buttons.count(Button::Transfer) && host.buttons[Button::Transfer],
              c.connected && c.picture);
  }
}

// Removal mid-exchange ends it with its kind's failure, stops the timer and disables Transfer and
// Delete while Open stays enabled.
TEST_F(ExchangeTest, RemovalEndsTheExchangeAndDisablesSending) {
  for (S s : {S::SendingData, S::DeleteResultPending}) {
    host = FakeHost{};
    exchange.deviceAdded();
    host.timerMs = 10000;
    at(s);
    exchange.deviceRemoved();
    EXPECT_FALSE(exchange.connected());
    EXPECT_EQ(state(), S::Idle);
    EXPECT_FALSE(host.timerMs);
    EXPECT_EQ(host.status,
              isDelete(s) ? ExchangeStatus::DeleteFailed : ExchangeStatus::TransferFailed);
    EXPECT_FALSE(host.buttons[Button::Transfer]);
    EXPECT_FALSE(host.buttons[Button::Delete]);
    EXPECT_TRUE(host.buttons[Button::Open]);
  }
}

// Transfer is only touched when a picture is ready; Delete is enabled on every add.
TEST_F(ExchangeTest, AddedDeviceEnablesTransferOnlyWithAPicture) {
  for (bool picture : {false, true}) {
    host = FakeHost{};
    host.picture = picture;
    exchange.deviceAdded();
    EXPECT_TRUE(exchange.connected());
    EXPECT_EQ(host.buttons.count(Button::Transfer) > 0, picture);
    EXPECT_TRUE(host.buttons[Button::Delete]);
  }
}

// ---- data sending --------------------------------------------------------

class RecordingSender : public ReportSender {
 public:
  // Calls afterEach with the count sent so far, letting a test act between packets as if a reply
  // came in mid-send.
  void sendReport(const Report &report) override {
    reports.push_back(report);
    if (afterEach) afterEach(reports.size());
  }
  std::vector<Report> reports;
  std::function<void(std::size_t)> afterEach;
};

TEST_F(ExchangeTest, WholeTransferWithDataSentInline) {
  const std::vector<std::uint8_t> jpeg(1000, 0x5A);
  ASSERT_TRUE(command->setImage(jpeg));
  RecordingSender sender;
  // The data goes out inside the second acknowledgement's receive, so by the next check every
  // packet is sent and the state is DataSent.
  host.onStartSending = [&] { sendImageData(*command, sender, [] { return false; }); };
  exchange.startTransfer();
  receive(0xD8);
  receive(0xD8);
  EXPECT_EQ(sender.reports.size(), packetCount(1000));
  EXPECT_EQ(state(), S::DataSent);
  receive(0xDC);
  receive(0xDC);
  EXPECT_EQ(state(), S::Idle);
  EXPECT_EQ(host.status, ExchangeStatus::TransferSucceeded);
}

// The 0xDC arrives while sendImageData still runs, so it is seen in SendingData and sets the flag;
// finishing then goes straight to TransferResultPending and clears it, and one more 0xDC succeeds.
TEST_F(ExchangeTest, AnInstantAnswerToTheLastPacketCountsAsTheFirstResult) {
  const std::vector<std::uint8_t> jpeg(500, 0x5A);
  ASSERT_TRUE(command->setImage(jpeg));
  RecordingSender sender;
  // The controller answers while the last report is still being written.
  sender.afterEach = [&](std::size_t n) {
    if (n == packetCount(500)) receive(0xDC);
  };
  host.onStartSending = [&] { sendImageData(*command, sender, [] { return false; }); };
  exchange.startTransfer();
  receive(0xD8);
  receive(0xD8);
  EXPECT_EQ(state(), S::TransferResultPending);
  EXPECT_FALSE(command->transferError());
  receive(0xDC);
  EXPECT_EQ(host.status, ExchangeStatus::TransferSucceeded);
}

// The removal during packet 10 ends the exchange; sendImageData returns 10 sent packets and does
// not move the ended exchange out of Idle.
TEST_F(ExchangeTest, SendingStopsAfterTheCurrentPacketWhenTheExchangeEnds) {
  const std::vector<std::uint8_t> jpeg(kMaxImageBytes, 0x11);
  ASSERT_TRUE(command->setImage(jpeg));
  at(S::SendingData);
  RecordingSender sender;
  // The removal lands while packet 10 is going out.
  sender.afterEach = [&](std::size_t n) {
    if (n == 10) exchange.deviceRemoved();
  };
  EXPECT_EQ(sendImageData(*command, sender, [] { return false; }), 10u);
  EXPECT_EQ(state(), S::Idle);  // the ended exchange stays ended
}

// Finishing goes to DataSent without the flag and to TransferResultPending with it; in Idle,
// finishSending returns false and leaves the state as it is.
TEST_F(ExchangeTest, SendingEndsWithDataSentOrResultPending) {
  const std::vector<std::uint8_t> jpeg(200, 0x11);
  ASSERT_TRUE(command->setImage(jpeg));
  RecordingSender sender;
  for (bool early : {false, true}) {
    at(S::SendingData);
    command->setTransferError(early);
    sendImageData(*command, sender, [] { return false; });
    EXPECT_EQ(state(), early ? S::TransferResultPending : S::DataSent);
  }
  at(S::Idle);
  EXPECT_FALSE(command->finishSending());
  EXPECT_EQ(state(), S::Idle);
}

}  // namespace
}  // namespace luma::imagetool
