// The window without a display: it mirrors the panel, forwards presses and
// drops, asks before a delete, shows a loaded picture and keeps it when a
// later load fails, and its layout.
#include <gtest/gtest.h>

#include <unistd.h>

#include "imagetool/window/ImageTool.h"
#include "imagetool/window/Texts.h"
#include "tests/common/picture/test_jpeg.h"
#include "tests/imagetool/juce_environment.h"

namespace luma::imagetool {
namespace {

using test::childNamed;

// No controller: a watcher that never reports a device.
std::unique_ptr<platform::HidDeviceWatcher> noDevices(uint16_t, uint16_t,
                                                      platform::HidDeviceWatcher::Events) {
  // Returning null means no watcher exists, so the session hears of a controller only when a test
  // calls deviceAdded itself.
  return nullptr;
}

// Lets the message loop run until the window's load is over.
void waitForLoad(const MainComponent &window) {
  // Polls in 10 ms slices for at most 20000 ms, that is 2000 slices, so a load that never ends
  // makes the later checks fail instead of hanging the test.
  for (int waited = 0; window.loading() && waited < 20000; waited += 10)
    juce::MessageManager::getInstance()->runDispatchLoopUntil(10);
}

// Replaces any earlier file of that name under the temporary home, so tests may reuse names such
// as notes.txt.
juce::File writeFile(const juce::String &name, const std::vector<std::uint8_t> &bytes) {
  const juce::File file = test::temporaryHome().getChildFile(name);
  file.replaceWithData(bytes.data(), bytes.size());
  return file;
}

// The window is reached only through its children, each found by its component name.
class MainComponentTest : public testing::Test {
 protected:
  juce::Component &window() { return tool->window; }
  juce::Button &button(const char *name) { return childNamed<juce::Button>(window(), name); }
  void press(const char *name) { button(name).onClick(); }
  juce::Label &status() { return childNamed<juce::Label>(window(), "report label"); }
  std::string statusText() { return status().getText().toStdString(); }
  // Compared as a packed ARGB value: 0xFFFFFFFF for progress and success, kRed for failures.
  juce::uint32 statusColour() { return status().findColour(juce::Label::textColourId).getARGB(); }
  const juce::Image &preview() {
    return childNamed<juce::ImageComponent>(window(), "preview_image").getImage();
  }
  // Transfer, Delete, Open.
  std::vector<bool> enabled() {
    return {button("transfer button").isEnabled(), button("delete button").isEnabled(),
            button("file open button").isEnabled()};
  }
  // Waits for the load so the preview is set before the test goes on; with no device, Transfer
  // stays off.
  void loadPicture() {
    tool->window.loadImageFile(writeFile("picture.jpg", test::grayJpeg(64, 48)));
    waitForLoad(tool->window);
    ASSERT_TRUE(preview().isValid());
  }
  // The open delete question, found as the modal window it is.
  DeleteAskWindow *question() {
    // The question is found as the modal component, so null means none is open.
    return dynamic_cast<DeleteAskWindow *>(juce::Component::getCurrentlyModalComponent());
  }

  // gtest builds a new fixture for each test, so every test gets its own ImageTool with no
  // controller.
  std::unique_ptr<ImageTool> tool = std::make_unique<ImageTool>(noDevices);
};

TEST_F(MainComponentTest, ButtonsAndStatusLineMirrorThePanel) {
  auto &connection = childNamed<juce::Label>(window(), "connection label");
  // Freshly built, with no device and no picture, only Open is on, and the status line holds a
  // single space rather than being empty.
  EXPECT_EQ(enabled(), (std::vector<bool>{false, false, true}));
  EXPECT_EQ(statusText(), " ");
  EXPECT_EQ(connection.getText(), text::kNotConnected);
  // Calling the session directly plays a plugged-in controller; Delete turns on because it needs
  // only the device.
  tool->session.deviceAdded();
  EXPECT_EQ(enabled(), (std::vector<bool>{false, true, true}));
  EXPECT_EQ(connection.getText(), text::kConnected);
  loadPicture();
  EXPECT_EQ(enabled(), (std::vector<bool>{true, true, true}));
  press("transfer button");
  // While the exchange runs, all three buttons are off, Open included.
  EXPECT_EQ(enabled(), (std::vector<bool>{false, false, false}));
  EXPECT_EQ(statusText(), "Transferring image...");
  EXPECT_EQ(statusColour(), 0xFFFFFFFFu);
  // The timeout ends the exchange as a red failure and gives the buttons back as device and
  // picture allow.
  tool->session.timeout();
  EXPECT_EQ(statusText(), "Transfer failed.");
  EXPECT_EQ(statusColour(), kRed);
  EXPECT_EQ(enabled(), (std::vector<bool>{true, true, true}));
}

TEST_F(MainComponentTest, TheExchangeTimesOutOnTheLinksTimer) {
  loadPicture();
  tool->session.deviceAdded();
  press("transfer button");
  // The shorter timer fires through the link's own timer on the message loop, so 300 ms of
  // dispatching is enough to end the exchange.
  tool->link.startTimeout(50);  // instead of the 10 s the exchange asked for
  juce::MessageManager::getInstance()->runDispatchLoopUntil(300);
  EXPECT_EQ(statusText(), "Transfer failed.");
  EXPECT_FALSE(tool->session.running());
}

TEST_F(MainComponentTest, PictureLoadedShowsThePreviewAndClearsTheHint) {
  auto &hint = childNamed<juce::Label>(window(), "image frame label");
  EXPECT_EQ(hint.getText(), text::kDropHint);
  loadPicture();
  EXPECT_EQ(enabled(), (std::vector<bool>{false, false, true}));  // no device
  EXPECT_EQ(hint.getText(), "");
  const auto &component = childNamed<juce::ImageComponent>(window(), "preview_image");
  // The preview box stays 240 x 240; the 64 x 48 picture is fitted inside it as 240 x 180, as the
  // snapshot test checks.
  EXPECT_EQ(component.getBounds(), juce::Rectangle<int>(0, 0, 240, 240));
}

TEST_F(MainComponentTest, DeleteWindowAsksModallyOverTheMainWindow) {
  tool->session.deviceAdded();
  EXPECT_EQ(question(), nullptr);
  press("delete button");
  DeleteAskWindow *window = question();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->getName(), text::kDeleteTitle);
  // A shade over the main window shows while the question is open.
  EXPECT_TRUE(childNamed<juce::Component>(tool->window, "shade").isVisible());
  EXPECT_EQ(window->getBackgroundColour().getARGB(), 0xFF323232u);
  // The question has no close button in its title bar, and closeButtonPressed below is ignored as
  // well.
  EXPECT_EQ(window->getDesktopWindowStyleFlags() & juce::ComponentPeer::windowHasCloseButton, 0);
  EXPECT_EQ(childNamed<juce::Label>(*window, "caption label").getText(),
            "Delete the image saved to the hardware?");
  const struct {
    const char *name;
    const char *text;
    juce::Rectangle<int> bounds;
  } children[] = {{"caption label", nullptr, {0, 30, 520, 20}},
                  {"cancel button", "Cancel", {110, 80, 100, 32}},
                  {"ok button", "OK", {310, 80, 100, 32}}};
  // Each child must sit directly in the question window at its exact bounds, and each button must
  // carry its label.
  for (const auto &c : children) {
    auto *child = test::findChild(*window, c.name);
    ASSERT_NE(child, nullptr) << c.name;
    EXPECT_EQ(child->getParentComponent(), window) << c.name;  // not in a content area
    EXPECT_EQ(child->getBounds(), c.bounds) << c.name;
    if (c.text != nullptr) {
      EXPECT_EQ(dynamic_cast<juce::Button *>(child)->getButtonText(), c.text);
    }
  }
  // Centred over the 600 x 500 main window at (0, 0).
  EXPECT_EQ(window->getBounds(), juce::Rectangle<int>(40, 175, 520, 150));
  // The Open button under it is covered whole, not cut in two.
  auto &open = childNamed<juce::Button>(tool->window, "file open button");
  // Open's bounds are converted from its parent into window coordinates; the question spans x 40
  // to 560 and y 175 to 325, from (600 - 520) / 2 and (500 - 150) / 2.
  EXPECT_TRUE(window->getBounds().contains(
      tool->window.getLocalArea(open.getParentComponent(), open.getBounds())));
  EXPECT_EQ(enabled(), (std::vector<bool>{false, false, false}));
  window->closeButtonPressed();  // only its buttons close it
  EXPECT_TRUE(window->isVisible());

  // Cancel hides the question and the shade and ends the modal state; with the device still
  // present, Delete returns.
  childNamed<juce::Button>(*window, "cancel button").onClick();
  EXPECT_FALSE(window->isVisible());
  EXPECT_FALSE(childNamed<juce::Component>(tool->window, "shade").isVisible());
  EXPECT_FALSE(window->isCurrentlyModal(false));
  EXPECT_EQ(enabled(), (std::vector<bool>{false, true, true}));

  // OK with the controller gone meanwhile: the delete fails at once.
  press("delete button");
  // A second Delete reuses the same question window.
  ASSERT_EQ(question(), window);
  tool->session.deviceRemoved();
  // The device left before OK, so the delete fails at once and only Open stays on.
  childNamed<juce::Button>(*window, "ok button").onClick();
  EXPECT_FALSE(window->isVisible());
  EXPECT_EQ(statusText(), "Delete failed.");
  EXPECT_EQ(enabled(), (std::vector<bool>{false, false, true}));
}

TEST_F(MainComponentTest, DropsAreForwarded) {
  const juce::File jpeg = writeFile("UPPER.JPG", test::grayJpeg(32, 32));
  const juce::File text = writeFile("notes.txt", {'h', 'i'});
  const juce::File broken = writeFile("x.bmp", {'B', 'M'});
  auto &target = tool->window;
  // Two files still count as interesting, so the drop can be answered with a message rather than
  // refused without one.
  EXPECT_TRUE(target.isInterestedInFileDrag({jpeg.getFullPathName()}));
  EXPECT_TRUE(target.isInterestedInFileDrag({jpeg.getFullPathName(), text.getFullPathName()}));
  target.filesDropped({jpeg.getFullPathName(), text.getFullPathName()}, 0, 0);
  // More than one file is refused before any file is looked at.
  EXPECT_EQ(statusText(), text::kOneFileAtATime);

  target.filesDropped({text.getFullPathName()}, 0, 0);
  // The .txt extension is rejected at drop time, before any load starts, so no wait is needed.
  EXPECT_EQ(statusText(), text::kUnsupportedFile);
  EXPECT_EQ(statusColour(), kRed);
  // x.bmp passes the extension check, so a load runs and fails on the content; the message names
  // the file and gives the cause.
  target.filesDropped({broken.getFullPathName()}, 0, 0);
  waitForLoad(target);
  EXPECT_EQ(statusText(), std::string(text::kUnreadableFile) +
                              "\n\n\"x.bmp\"\nis damaged or not a picture of its kind.");
  EXPECT_FALSE(preview().isValid());
  // An OS/2 bitmap (12-byte info header): valid, but not read.
  const juce::File os2 =
      writeFile("os2.bmp", {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 26, 0, 0, 0, 12, 0, 0, 0});
  // This bitmap gets its own reason, not the damaged-file one, so the loader tells the two cases
  // apart.
  target.filesDropped({os2.getFullPathName()}, 0, 0);
  waitForLoad(target);
  EXPECT_EQ(statusText(), std::string(text::kUnreadableFile) +
                              "\n\n\"os2.bmp\"\nthis kind of BMP file is not supported.");
  EXPECT_EQ(statusColour(), kRed);
  // A good drop afterwards clears the red status to empty.
  target.filesDropped({jpeg.getFullPathName()}, 0, 0);
  waitForLoad(target);
  EXPECT_TRUE(preview().isValid());
  EXPECT_EQ(statusText(), "");
}

// The desktop entry passes the file the user opened the tool with.
TEST_F(MainComponentTest, AFileNamedOnTheCommandLineIsTakenLikeADrop) {
  // An unsupported extension is rejected at once with no load, just as for a drop.
  tool->window.openFromCommandLine(writeFile("notes.txt", {'h', 'i'}));
  EXPECT_EQ(statusText(), text::kUnsupportedFile);
  tool->window.openFromCommandLine(writeFile("opened.jpg", test::grayJpeg(40, 40)));
  waitForLoad(tool->window);
  EXPECT_TRUE(preview().isValid());
  EXPECT_EQ(statusText(), "");
}

TEST_F(MainComponentTest, AFailedLoadKeepsThePictureShown) {
  loadPicture();
  const juce::Image before = preview();
  const juce::File big = test::temporaryHome().getChildFile("big.gif");
  ASSERT_TRUE(big.create().wasOk());
  // 7340033 is 7 x 1048576 + 1, one byte over the 7 MB named in the message; truncate gives the
  // file that size without writing its bytes.
  ASSERT_EQ(truncate(big.getFullPathName().toRawUTF8(), 7340033), 0);
  tool->window.loadImageFile(big);
  waitForLoad(tool->window);
  EXPECT_EQ(statusText(),
            std::string(text::kFileTooLarge) + "\n\n\"big.gif\"\nis larger than 7 MB.");
  // A missing file gives the cannot-read reason, not the damaged one.
  tool->window.loadImageFile(test::temporaryHome().getChildFile("missing.png"));
  waitForLoad(tool->window);
  EXPECT_EQ(statusText(), std::string(text::kUnreadableFile) +
                              "\n\n\"missing.png\"\nis missing or may not be read.");
  // Pixel data identical to before both failures shows that the earlier preview was kept.
  EXPECT_EQ(preview().getPixelData(), before.getPixelData());
  big.deleteFile();
}

TEST_F(MainComponentTest, SnapshotShowsTheLayout) {
  loadPicture();  // a mid-grey picture, 64 x 48, fills the width of the picture area
  const juce::Image shot = window().createComponentSnapshot(window().getLocalBounds(), true, 1.0f);
  ASSERT_EQ(shot.getWidth(), 600);
  ASSERT_EQ(shot.getHeight(), 500);
  const juce::File png =
      juce::File::getCurrentWorkingDirectory().getChildFile("imagetool-main-component.png");
  // FileOutputStream opens an existing file at its end, so moving to 0 and truncating replaces an
  // earlier snapshot instead of appending to it.
  juce::FileOutputStream out(png);
  out.setPosition(0);
  out.truncate();
  juce::PNGImageFormat().writeImageToStream(shot, out);
  const auto argb = [&](int x, int y) { return shot.getPixelAt(x, y).getARGB(); };
  EXPECT_EQ(argb(20, 20), 0xFF000000u);    // title strip
  EXPECT_EQ(argb(20, 100), 0xFF323232u);   // panel
  EXPECT_EQ(argb(300, 110), 0xFF85A5DCu);  // top edge of the picture frame
  // 64 x 48 scaled by 3.75 to 240 wide becomes 240 x 180, which leaves 30 px of the 240-high box
  // free above and below the picture.
  EXPECT_EQ(argb(300, 120), 0xFF323232u);  // above the fitted 240 x 180 preview
  const juce::Colour middle = shot.getPixelAt(300, 230);
  // Only red is checked, within 3 of 128.
  EXPECT_NEAR(middle.getRed(), 128, 3);  // the preview itself
}

}  // namespace
}  // namespace luma::imagetool
