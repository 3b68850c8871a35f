// The whole tool against the emulated controller: a picture loaded and
// transferred arrives and decodes there, a delete, an unplug mid-transfer.
#include <gtest/gtest.h>

#include <cstdio>

#include "emulator/testbed/hid_peer_testbed.h"
#include "emulator/testbed/test_bed.h"
#include "imagetool/window/ImageTool.h"
#include "imagetool/window/Texts.h"
#include "tests/common/picture/test_jpeg.h"
#include "tests/imagetool/juce_environment.h"

namespace luma::imagetool {
namespace {

using test::childNamed;

// Each test starts with a plugged emulated controller and an ImageTool that has seen it connect;
// the tool is destroyed before the test bed.
class EmulatedTransfer : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(bed.valid()) << bed.error();
    emulator::addHidPeers(bed);
    number = bed.plug();
    ASSERT_GE(number, 0);
    tool = std::make_unique<ImageTool>();
    // Without a connected session Transfer and Delete would stay disabled, so every test needs
    // this wait.
    ASSERT_TRUE(runUntil([&] { return tool->session.connected(); }));
  }
  void TearDown() override { tool.reset(); }

  // Runs the message loop until `done` or 15 s have passed.
  template <typename F>
  bool runUntil(F done) {
    // Each pass dispatches messages for up to 5 ms, so done is checked about every 5 ms, and the
    // 15 s limit is exceeded by at most one pass.
    const auto end = juce::Time::getMillisecondCounter() + 15000;
    while (!done()) {
      if (juce::Time::getMillisecondCounter() > end) return false;
      juce::MessageManager::getInstance()->runDispatchLoopUntil(5);
    }
    return true;
  }
  bool runUntilIdle() {
    return runUntil([&] { return !tool->session.running(); });
  }
  juce::Button &button(const char *name) { return childNamed<juce::Button>(tool->window, name); }
  // Calls the handler directly instead of a mouse click; an empty onClick would throw
  // std::bad_function_call.
  void press(const char *name) { button(name).onClick(); }
  // A button of the open delete question.
  void answer(const char *name) {
    // The delete question is found as the modal component, so this works only after press("delete
    // button") has opened it.
    auto *question = juce::Component::getCurrentlyModalComponent();
    ASSERT_NE(question, nullptr);
    childNamed<juce::Button>(*question, name).onClick();
  }
  std::string statusText() {
    return childNamed<juce::Label>(tool->window, "report label").getText().toStdString();
  }
  std::shared_ptr<emulator::HidPeer> peer() { return emulator::hidPeer(bed, number); }
  void loadPicture() {
    const auto bytes = test::noisyJpeg(640, 480);
    const juce::File file = test::temporaryHome().getChildFile("photo.jpg");
    ASSERT_TRUE(file.replaceWithData(bytes.data(), bytes.size()));
    tool->window.loadImageFile(file);
    // loadImageFile returns while loading() is still true; messages are dispatched in 10 ms steps
    // until it ends or about 20 s have passed.
    for (int waited = 0; tool->window.loading() && waited < 20000; waited += 10)
      juce::MessageManager::getInstance()->runDispatchLoopUntil(10);
    ASSERT_TRUE(
        childNamed<juce::ImageComponent>(tool->window, "preview_image").getImage().isValid());
  }
  std::vector<std::uint8_t> preparedPicture() {
    const auto &command = *tool->command;
    // Only the first imageSize bytes are the picture that was sent.
    const auto data = command.imageData().first(static_cast<std::size_t>(command.imageSize()));
    return {data.begin(), data.end()};
  }

  emulator::TestBed bed;
  int number = -1;
  std::unique_ptr<ImageTool> tool;
};

TEST_F(EmulatedTransfer, PictureReachesTheControllerAsA240SquareJpeg) {
  loadPicture();
  ASSERT_TRUE(button("transfer button").isEnabled());
  press("transfer button");
  ASSERT_TRUE(runUntilIdle());
  EXPECT_EQ(statusText(), text::kTransferSucceeded);
  const auto stored = peer()->storedPicture();
  ASSERT_TRUE(stored);
  // The controller must hold byte for byte what the tool prepared.
  EXPECT_EQ(*stored, preparedPicture());
  EXPECT_TRUE(emulator::decodesAs240x240Jpeg(*stored));
  const juce::Image shown = juce::ImageFileFormat::loadFrom(stored->data(), stored->size());
  EXPECT_EQ(shown.getWidth(), 240);
  EXPECT_EQ(shown.getHeight(), 240);
  // The 640 x 480 photo fills 240 x 180 with black bars above and below.
  const auto brightness = [&](int y) {  // mean over the middle of row y
    float sum = 0;
    for (int x = 60; x < 180; ++x) sum += shown.getPixelAt(x, y).getBrightness();
    return sum / 120;
  };
  EXPECT_LT(brightness(10), 0.05f);
  EXPECT_LT(brightness(230), 0.05f);
  EXPECT_GT(brightness(120), 0.2f);
  EXPECT_TRUE(button("transfer button").isEnabled());
  EXPECT_TRUE(button("file open button").isEnabled());
}

TEST_F(EmulatedTransfer, DeleteRemovesTheStoredPicture) {
  // A stored picture is put in place first, so its absence afterwards proves the delete reached
  // the controller.
  peer()->setStoredPicture(std::vector<std::uint8_t>{1, 2, 3});
  press("delete button");
  answer("ok button");
  // The deleting text shows as soon as OK is answered, before the exchange ends.
  EXPECT_EQ(statusText(), text::kDeleting);
  ASSERT_TRUE(runUntilIdle());
  EXPECT_EQ(statusText(), text::kDeleteSucceeded);
  EXPECT_FALSE(peer()->storedPicture());
}

TEST_F(EmulatedTransfer, NegativeResultFailsTheTransfer) {
  loadPicture();
  auto controls = peer()->controls();
  // The controls are copied, changed and set back as a whole.
  controls.results = emulator::HidPeerControls::Results::NegativeFirst;
  peer()->setControls(controls);
  press("transfer button");
  ASSERT_TRUE(runUntilIdle());
  EXPECT_EQ(statusText(), text::kTransferFailed);
}

TEST_F(EmulatedTransfer, UnplugDuringTheTransfer) {
  loadPicture();
  auto controls = peer()->controls();
  // The emulated controller takes itself away at data report 20, while the picture is still being
  // sent.
  controls.unplugAtDataReport = 20;
  peer()->setControls(controls);
  press("transfer button");
  ASSERT_TRUE(runUntil([&] { return !tool->session.connected(); }));
  ASSERT_TRUE(runUntilIdle());
  EXPECT_EQ(statusText(), text::kTransferFailed);
  // After removal only Open stays enabled, as without a device.
  EXPECT_FALSE(button("transfer button").isEnabled());
  EXPECT_FALSE(button("delete button").isEnabled());
  EXPECT_TRUE(button("file open button").isEnabled());
  // The sending thread has ended (how far it got depends on when the removal
  // reached the window) and left the ended exchange ended.
  EXPECT_TRUE(tool->link.waitForDataSending(15000));
  EXPECT_FALSE(tool->session.running());
  EXPECT_FALSE(peer()->storedPicture());
}

// Unplugged while the transfer waits for the controller's answer: the tool
// says the transfer failed and the controller is gone long before its own
// time-out, and a re-plugged controller takes the picture.
TEST_F(EmulatedTransfer, UnplugWhileWaitingForTheAnswerThenReplug) {
  loadPicture();
  auto controls = peer()->controls();
  // With the answer held back for the whole exchange time-out, a quick failure can only come from
  // noticing the removal.
  controls.replyDelay = std::chrono::milliseconds(kExchangeTimeoutMs);
  peer()->setControls(controls);
  press("transfer button");
  ASSERT_TRUE(runUntil([&] { return tool->session.running(); }));
  const double unplugged = juce::Time::getMillisecondCounterHiRes();
  ASSERT_TRUE(bed.unplug(number));
  ASSERT_TRUE(runUntil([&] { return !tool->session.connected() && !tool->session.running(); }));
  const double elapsedMs = juce::Time::getMillisecondCounterHiRes() - unplugged;
  // The delay is recorded as a test property and printed, without an upper limit being asserted.
  RecordProperty("unplug_to_failed_transfer_ms", static_cast<int>(elapsedMs));
  std::printf("image tool: unplug to the failed transfer %.0f ms\n", elapsedMs);
  EXPECT_EQ(statusText(), text::kTransferFailed);
  EXPECT_FALSE(button("transfer button").isEnabled());
  EXPECT_FALSE(button("delete button").isEnabled());

  // Plugging again gives a new number, which peer() then uses.
  number = bed.plug();
  ASSERT_GT(number, 0);
  ASSERT_TRUE(runUntil([&] { return tool->session.connected(); }));
  ASSERT_TRUE(button("transfer button").isEnabled());
  press("transfer button");
  ASSERT_TRUE(runUntil([&] { return tool->session.running(); }));
  ASSERT_TRUE(runUntilIdle());
  EXPECT_EQ(statusText(), text::kTransferSucceeded);
  // The second controller receives the picture prepared before the unplug, unchanged.
  EXPECT_EQ(peer()->storedPicture(), preparedPicture());
}

TEST_F(EmulatedTransfer, TheLargestPictureArrivesWhole) {
  // A valid 240 x 240 JPEG padded after its end to the largest size.
  auto picture = test::noisyJpeg(240, 240);
  ASSERT_LT(picture.size(), kMaxImageBytes);
  // Zeros padded after the JPEG's end bring it to exactly kMaxImageBytes, the largest size
  // setImage accepts.
  picture.resize(kMaxImageBytes, 0);
  ASSERT_TRUE(tool->command->setImage(picture));
  const auto start = juce::Time::getMillisecondCounterHiRes();
  // The transfer is started through the session directly, without the window's button, and the
  // time is measured from here.
  tool->session.transferPressed();
  ASSERT_TRUE(runUntilIdle());
  const double elapsedMs = juce::Time::getMillisecondCounterHiRes() - start;
  EXPECT_EQ(statusText(), text::kTransferSucceeded);
  EXPECT_EQ(peer()->storedPicture(), picture);
  // The send time is only recorded and printed along with the report count, never asserted.
  RecordProperty("largest_picture_send_ms", static_cast<int>(elapsedMs));
  std::printf("largest picture (%zu bytes, %zu reports) sent in %.0f ms\n", kMaxImageBytes,
              packetCount(kMaxImageBytes), elapsedMs);
}

}  // namespace
}  // namespace luma::imagetool
