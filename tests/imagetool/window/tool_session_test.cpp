// The window's logic without a window: the button-state table through
// device, picture and delete question, the status line, the drop rules and
// the hand-over of a prepared picture.
#include <gtest/gtest.h>

#include <optional>

#include "imagetool/window/DropRules.h"
#include "imagetool/window/StatusTexts.h"
#include "imagetool/window/Texts.h"
#include "imagetool/window/ToolSession.h"

namespace luma::imagetool {
namespace {

class FakePort : public ControllerPort {
 public:
  void sendReport(const Report &report) override { sent.push_back(report); }
  void startTimeout(int milliseconds) override { timerMs = milliseconds; }
  void stopTimeout() override { timerMs.reset(); }
  void startDataSending() override { ++sendingStarts; }

  std::vector<Report> sent;
  std::optional<int> timerMs;
  int sendingStarts = 0;
};

class ToolSessionTest : public testing::Test {
 protected:
  // Transfer, Delete, Open.
  std::vector<bool> enabled() const {
    return {panel.enabled(Button::Transfer), panel.enabled(Button::Delete),
            panel.enabled(Button::Open)};
  }
  void loadPicture() { ASSERT_TRUE(session.pictureLoaded(jpeg)); }
  const std::string &statusText() const { return panel.status().text; }
  std::uint32_t statusColour() const { return panel.status().argb; }

  const std::vector<std::uint8_t> jpeg = std::vector<std::uint8_t>(1000, 0x5A);
  std::shared_ptr<Command> command = std::make_shared<Command>();
  FakePort port;
  Panel panel;
  ToolSession session{command, port, panel};
};

TEST_F(ToolSessionTest, ButtonStatesFollowDeviceAndPicture) {
  EXPECT_EQ(enabled(), (std::vector<bool>{false, false, true}));  // just built
  session.deviceAdded();
  EXPECT_EQ(enabled(), (std::vector<bool>{false, true, true}));  // device, no picture
  loadPicture();
  EXPECT_EQ(enabled(), (std::vector<bool>{true, true, true}));  // device and picture
  session.deviceRemoved();
  EXPECT_EQ(enabled(), (std::vector<bool>{false, false, true}));  // picture, no device
  session.deviceAdded();
  session.deletePressed();
  EXPECT_TRUE(session.deleteQuestionOpen());
  EXPECT_EQ(enabled(), (std::vector<bool>{false, false, false}));  // delete question open
  session.deleteCancelled();
  EXPECT_FALSE(session.deleteQuestionOpen());
  EXPECT_EQ(enabled(), (std::vector<bool>{true, true, true}));
  session.transferPressed();
  EXPECT_EQ(enabled(), (std::vector<bool>{false, false, false}));  // exchange running
}

TEST_F(ToolSessionTest, PictureLoadedWithoutDeviceKeepsTransferDisabled) {
  loadPicture();
  EXPECT_EQ(enabled(), (std::vector<bool>{false, false, true}));
}

TEST_F(ToolSessionTest, CancelWhileUnpluggedEnablesOnlyOpen) {
  loadPicture();
  session.deviceAdded();
  session.deletePressed();
  session.deviceRemoved();
  session.deleteCancelled();
  EXPECT_EQ(enabled(), (std::vector<bool>{false, false, true}));
}

TEST_F(ToolSessionTest, OkWithoutDeviceFailsTheDelete) {
  session.deviceAdded();
  session.deletePressed();
  EXPECT_EQ(statusText(), "");
  session.deviceRemoved();
  session.deleteConfirmed();
  EXPECT_EQ(statusText(), "Delete failed.");
  EXPECT_EQ(statusColour(), 0xFFFF0000u);
  EXPECT_EQ(enabled(), (std::vector<bool>{false, false, true}));
  EXPECT_TRUE(port.sent.empty());
}

TEST_F(ToolSessionTest, TransferShowsProgressAndTimesOutInRed) {
  loadPicture();
  session.deviceAdded();
  session.transferPressed();
  EXPECT_EQ(statusText(), "Transferring image...");
  EXPECT_EQ(statusColour(), 0xFFFFFFFFu);
  EXPECT_EQ(port.timerMs, 10000);
  ASSERT_EQ(port.sent.size(), 1u);
  EXPECT_EQ(port.sent[0], transferStartReport(1000));
  session.timeout();
  EXPECT_FALSE(port.timerMs);
  EXPECT_EQ(statusText(), "Transfer failed.");
  EXPECT_EQ(statusColour(), 0xFFFF0000u);
  EXPECT_EQ(enabled(), (std::vector<bool>{true, true, true}));
}

TEST_F(ToolSessionTest, DropRules) {
  EXPECT_TRUE(takesDrag(1));
  EXPECT_FALSE(takesDrag(2));
  EXPECT_FALSE(takesDrag(0));

  EXPECT_FALSE(session.fileDropped({"/home/UPPER.JPG", "/home/notes.txt"}));
  EXPECT_EQ(statusText(), " ");

  for (const char *unsupported : {"/home/notes.txt", "/home/noextension"}) {
    EXPECT_FALSE(session.fileDropped({unsupported}));
    EXPECT_EQ(statusText(), text::kUnsupportedFile);
    EXPECT_EQ(statusColour(), 0xFFFF0000u);
  }

  EXPECT_TRUE(session.fileDropped({"/home/UPPER.JPG"}));  // upper-case extension is accepted
  EXPECT_EQ(statusText(), "");
}

TEST_F(ToolSessionTest, DropsAreIgnoredDuringAnExchangeAndWithTheDeleteQuestionOpen) {
  const std::vector<std::string> bmp{"/home/x.bmp"};
  session.deviceAdded();
  command->setState(ExchangeState::TransferAcknowledged);
  EXPECT_FALSE(session.fileDropped(bmp));
  EXPECT_EQ(statusText(), " ");
  command->setState(ExchangeState::Idle);
  session.deletePressed();
  EXPECT_FALSE(session.fileDropped(bmp));
  EXPECT_EQ(statusText(), "");
  session.deleteCancelled();
  EXPECT_TRUE(session.fileDropped(bmp));
}

TEST_F(ToolSessionTest, APictureTheControllerCannotHoldKeepsTheOneBefore) {
  loadPicture();
  session.deviceAdded();
  EXPECT_FALSE(session.pictureLoaded(std::vector<std::uint8_t>(kMaxImageBytes + 1, 1)));
  EXPECT_EQ(statusText(), text::kFileTooLarge);
  EXPECT_EQ(statusColour(), 0xFFFF0000u);
  EXPECT_EQ(command->imageSize(), jpeg.size());
  EXPECT_TRUE(panel.enabled(Button::Transfer));
}

TEST_F(ToolSessionTest, FailedLoadsShowTheirReasonInRed) {
  const std::pair<PictureFailure, const char *> cases[] = {
      {PictureFailure::UnsupportedFormat, text::kUnsupportedFile},
      {PictureFailure::TooLarge, text::kFileTooLarge},
      {PictureFailure::Unreadable, text::kUnreadableFile}};
  for (const auto &[failure, text] : cases) {
    session.pictureFailed(failure);
    EXPECT_EQ(statusText(), text);
    EXPECT_EQ(statusColour(), 0xFFFF0000u);
  }
}

TEST(StatusTexts, ExchangeOutcomesInWhiteAndFailuresInRed) {
  const struct {
    ExchangeStatus status;
    const char *text;
    std::uint32_t argb;
  } cases[] = {{ExchangeStatus::Transferring, "Transferring image...", 0xFFFFFFFF},
               {ExchangeStatus::TransferSucceeded, "Transfer success.", 0xFFFFFFFF},
               {ExchangeStatus::TransferFailed, "Transfer failed.", 0xFFFF0000},
               {ExchangeStatus::Deleting, "Deleting...", 0xFFFFFFFF},
               {ExchangeStatus::DeleteSucceeded, "File deleted.", 0xFFFFFFFF},
               {ExchangeStatus::DeleteFailed, "Delete failed.", 0xFFFF0000}};
  for (const auto &c : cases) {
    const StatusLine line = statusLine(c.status);
    EXPECT_EQ(line.text, c.text);
    EXPECT_EQ(line.argb, c.argb) << c.text;
  }
}

}  // namespace
}  // namespace luma::imagetool
