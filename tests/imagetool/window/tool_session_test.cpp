// The window's logic without a window: the button-state table through
// device, picture and delete question, the status line, the drop rules and
// the hand-over of a prepared picture.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "imagetool/window/CommandLine.h"
#include "imagetool/window/DropRules.h"
#include "imagetool/window/StatusTexts.h"
#include "imagetool/window/Texts.h"
#include "imagetool/window/ToolSession.h"

namespace luma::imagetool {
namespace {

// Records each call from the session: reports in the order they were sent, the running timeout and
// how often data sending began.
class FakePort : public ControllerPort {
 public:
  void sendReport(const Report &report) override { sent.push_back(report); }
  void startTimeout(int milliseconds) override { timerMs = milliseconds; }
  void stopTimeout() override { timerMs.reset(); }
  void startDataSending() override { ++sendingStarts; }

  std::vector<Report> sent;
  // An empty optional means no timeout is running; stopTimeout clears it.
  std::optional<int> timerMs;
  int sendingStarts = 0;
};

// The members are declared so that session is built last, after the Command, port and Panel it
// refers to; the tests read button and status state back from panel.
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

  // 1000 filler bytes; their length shows up in the transfer start report below.
  const std::vector<std::uint8_t> jpeg = std::vector<std::uint8_t>(1000, 0x5A);
  std::shared_ptr<Command> command = std::make_shared<Command>();
  FakePort port;
  Panel panel;
  ToolSession session{command, port, panel};
};

TEST_F(ToolSessionTest, ButtonStatesFollowDeviceAndPicture) {
  // Across the steps below, Open is on unless an exchange, a load or the delete question holds it;
  // Delete needs a device, and Transfer needs both device and picture.
  EXPECT_EQ(enabled(), (std::vector<bool>{false, false, true}));  // just built
  session.deviceAdded();
  EXPECT_EQ(enabled(), (std::vector<bool>{false, true, true}));  // device, no picture
  loadPicture();
  EXPECT_EQ(enabled(), (std::vector<bool>{true, true, true}));  // device and picture
  session.deviceRemoved();
  EXPECT_EQ(enabled(), (std::vector<bool>{false, false, true}));  // picture, no device
  session.deviceAdded();
  // Opening the question turns off all three buttons, Open included.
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
  // Cancel reads the current device state, so Delete and Transfer stay off after the unplug.
  session.deleteCancelled();
  EXPECT_EQ(enabled(), (std::vector<bool>{false, false, true}));
}

TEST_F(ToolSessionTest, OkWithoutDeviceFailsTheDelete) {
  session.deviceAdded();
  session.deletePressed();
  // Pressing Delete alone leaves the status empty; the status changes only once the question is
  // answered.
  EXPECT_EQ(statusText(), "");
  session.deviceRemoved();
  session.deleteConfirmed();
  EXPECT_EQ(statusText(), "Delete failed.");
  EXPECT_EQ(statusColour(), kRed);
  EXPECT_EQ(enabled(), (std::vector<bool>{false, false, true}));
  // Nothing was sent, because the device was gone when OK came.
  EXPECT_TRUE(port.sent.empty());
}

TEST_F(ToolSessionTest, TransferShowsProgressAndTimesOutInRed) {
  loadPicture();
  session.deviceAdded();
  session.transferPressed();
  EXPECT_EQ(statusText(), "Transferring image...");
  EXPECT_EQ(statusColour(), 0xFFFFFFFFu);
  // The exchange asks for a 10000 ms timeout and sends one start report built from the picture's
  // 1000-byte size.
  EXPECT_EQ(port.timerMs, 10000);
  ASSERT_EQ(port.sent.size(), 1u);
  EXPECT_EQ(port.sent[0], transferStartReport(1000));
  session.timeout();
  // The timeout also stops the timer, leaving the optional empty.
  EXPECT_FALSE(port.timerMs);
  EXPECT_EQ(statusText(), "Transfer failed.");
  EXPECT_EQ(statusColour(), kRed);
  EXPECT_EQ(enabled(), (std::vector<bool>{true, true, true}));
}

TEST_F(ToolSessionTest, DropRules) {
  EXPECT_TRUE(takesDrag(1));
  // Two files are taken so that the drop can be answered with kOneFileAtATime; zero files are
  // refused.
  EXPECT_TRUE(takesDrag(2));  // to be answered
  EXPECT_FALSE(takesDrag(0));

  // The count is checked before any extension.
  EXPECT_FALSE(session.fileDropped({"/home/UPPER.JPG", "/home/notes.txt"}));
  EXPECT_EQ(statusText(), text::kOneFileAtATime);
  EXPECT_EQ(statusColour(), kRed);

  // A name with no extension counts as unsupported.
  for (const char *unsupported : {"/home/notes.txt", "/home/noextension"}) {
    EXPECT_FALSE(session.fileDropped({unsupported}));
    EXPECT_EQ(statusText(), text::kUnsupportedFile);
    EXPECT_EQ(statusColour(), kRed);
  }

  // The extension check ignores case, and an accepted drop clears the status to empty.
  EXPECT_TRUE(session.fileDropped({"/home/UPPER.JPG"}));  // upper-case extension is accepted
  EXPECT_EQ(statusText(), "");
}

TEST_F(ToolSessionTest, DropsAreIgnoredDuringAnExchangeAndWithTheDeleteQuestionOpen) {
  const std::vector<std::string> bmp{"/home/x.bmp"};
  session.deviceAdded();
  // Setting the state on the shared Command is enough to make the session treat an exchange as
  // running.
  command->setState(ExchangeState::TransferAcknowledged);
  EXPECT_FALSE(session.fileDropped(bmp));
  // An ignored drop leaves the status as it was: a single space after building, then empty once
  // the question has opened.
  EXPECT_EQ(statusText(), " ");
  command->setState(ExchangeState::Idle);
  session.deletePressed();
  EXPECT_FALSE(session.fileDropped(bmp));
  EXPECT_EQ(statusText(), "");
  session.deleteCancelled();
  EXPECT_TRUE(session.fileDropped(bmp));
}

// While a picture loads nothing may start an exchange or another load; the
// controller coming or going meanwhile shows once the load is over.
TEST_F(ToolSessionTest, ALoadHoldsTheButtonsAndDropsUntilItsOutcome) {
  loadPicture();
  // A second loadStarted during a load returns false, as does one during an exchange at the end.
  ASSERT_TRUE(session.loadStarted());
  EXPECT_EQ(enabled(), (std::vector<bool>{false, false, false}));
  EXPECT_FALSE(session.loadStarted());
  EXPECT_FALSE(session.fileDropped({"/home/x.bmp"}));
  session.deviceAdded();
  // A device that arrives during the load is recorded but shown only when the load ends.
  EXPECT_EQ(enabled(), (std::vector<bool>{false, false, false}));
  session.pictureFailed(PictureFailure::Unreadable);
  // A failed load keeps the earlier picture, so with the device now present all three buttons come
  // on.
  EXPECT_EQ(enabled(), (std::vector<bool>{true, true, true}));  // the earlier picture stays

  ASSERT_TRUE(session.loadStarted());
  session.deviceRemoved();
  // A successful load also ends the load, and the unplug during it shows as Transfer and Delete
  // off.
  loadPicture();
  EXPECT_EQ(enabled(), (std::vector<bool>{false, false, true}));

  session.deviceAdded();
  session.transferPressed();
  EXPECT_FALSE(session.loadStarted());  // an exchange runs
}

TEST_F(ToolSessionTest, APictureTheControllerCannotHoldKeepsTheOneBefore) {
  loadPicture();
  session.deviceAdded();
  // One byte over kMaxImageBytes makes pictureLoaded return false; the Command keeps the earlier
  // 1000-byte picture, so Transfer stays on.
  EXPECT_FALSE(session.pictureLoaded(std::vector<std::uint8_t>(kMaxImageBytes + 1, 1)));
  EXPECT_EQ(statusText(), text::kFileTooLarge);
  EXPECT_EQ(statusColour(), kRed);
  EXPECT_EQ(command->imageSize(), jpeg.size());
  EXPECT_TRUE(panel.enabled(Button::Transfer));
}

TEST_F(ToolSessionTest, FailedLoadsShowTheirReasonInRed) {
  const std::pair<PictureFailure, const char *> cases[] = {
      {PictureFailure::UnsupportedFormat, text::kUnsupportedFile},
      {PictureFailure::TooLarge, text::kFileTooLarge},
      {PictureFailure::Unreadable, text::kUnreadableFile}};
  for (const auto &[failure, text] : cases) {
    // Without a file name, only the heading text is shown.
    session.pictureFailed(failure);
    EXPECT_EQ(statusText(), text);
    EXPECT_EQ(statusColour(), kRed);
  }
  // With the file's name: which file, and why where the cause is known.
  const std::pair<PictureFailure, const char *> named[] = {
      {PictureFailure::TooLarge,
       "Error :\nFile size is too large.\n\n\"a.png\"\nis larger than 64 MB."},
      {PictureFailure::Unreadable,
       "Error :\nFailed to open the file.\n\n\"a.png\"\nis damaged or not a picture of its kind."},
      {PictureFailure::CannotRead,
       "Error :\nFailed to open the file.\n\n\"a.png\"\nis missing or may not be read."}};
  for (const auto &[failure, text] : named) {
    // With a name, the text is the heading, a blank line, the quoted name and a reason; CannotRead
    // shares Unreadable's heading but gives a different reason.
    session.pictureFailed(failure, "a.png");
    EXPECT_EQ(statusText(), text);
  }
}

TEST(CommandLine, TheFirstArgumentThatIsNoOptionNamesThePicture) {
  using Args = std::vector<std::string>;
  // No arguments, or only options and empty strings, give nullopt; otherwise the first non-option
  // wins, spaces and all, and later ones are ignored.
  EXPECT_EQ(pictureArgument(Args{}), std::nullopt);
  EXPECT_EQ(pictureArgument(Args{"-psn_0_1", ""}), std::nullopt);
  EXPECT_EQ(pictureArgument(Args{"--verbose", "/home/me/a b.png", "c.jpg"}), "/home/me/a b.png");
}

// WCAG's relative luminance of an opaque sRGB colour.
double luminance(std::uint32_t argb) {
  // Each 8-bit channel is scaled to 0..1 and linearised: 0x32 = 50 gives c = 0.196, above 0.04045,
  // so ((0.196 + 0.055) / 1.055)^2.4 = about 0.032.
  const auto linear = [&](int shift) {
    const double c = static_cast<double>((argb >> shift) & 0xFF) / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  // The weights sum to 1, so a grey such as 0x323232 has the luminance of its channel, about
  // 0.032.
  return 0.2126 * linear(16) + 0.7152 * linear(8) + 0.0722 * linear(0);
}

TEST(StatusTexts, ErrorRedIsReadableOnTheWindowBackground) {
  constexpr std::uint32_t kWindowBackground = 0xFF323232;
  // Lighter colour over darker, each plus 0.05; the background's side is 0.032 + 0.05 = 0.082.
  const double ratio = (luminance(kRed) + 0.05) / (luminance(kWindowBackground) + 0.05);
  EXPECT_GE(ratio, 4.5);
  // Pure red gives 0.2126 + 0.05 = 0.2626, and 0.2626 / 0.082 is about 3.2, under 4.5, which shows
  // the check can fail.
  EXPECT_LT((luminance(0xFFFF0000) + 0.05) / (luminance(kWindowBackground) + 0.05), 4.5)
      << "the measure itself: pure red is known to fall short";
}

TEST(StatusTexts, ExchangeOutcomesInWhiteAndFailuresInRed) {
  const struct {
    ExchangeStatus status;
    const char *text;
    std::uint32_t argb;
  } cases[] = {{ExchangeStatus::Transferring, "Transferring image...", 0xFFFFFFFF},
               {ExchangeStatus::TransferSucceeded, "Transfer success.", 0xFFFFFFFF},
               {ExchangeStatus::TransferFailed, "Transfer failed.", kRed},
               {ExchangeStatus::Deleting, "Deleting...", 0xFFFFFFFF},
               {ExchangeStatus::DeleteSucceeded, "File deleted.", 0xFFFFFFFF},
               {ExchangeStatus::DeleteFailed, "Delete failed.", kRed}};
  for (const auto &c : cases) {
    // Progress and success come in white, and the two failures in kRed.
    const StatusLine line = statusLine(c.status);
    EXPECT_EQ(line.text, c.text);
    EXPECT_EQ(line.argb, c.argb) << c.text;
  }
}

}  // namespace
}  // namespace luma::imagetool
