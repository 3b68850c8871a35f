// The main component without a display: drops, button states, status line,
// size limits, the settings file and the sending thread.
#include <gtest/gtest.h>

#include <fstream>

#include "MainComponent.h"
#include "Texts.h"
#include "juce_environment.h"
#include "test_jpeg.h"

namespace luma::imagetool {
namespace {

using test::childNamed;

// No controller: a watcher that never reports a device.
std::unique_ptr<HidDeviceWatcher> noDevices(uint16_t, uint16_t, HidDeviceWatcher::Events) {
  // Returning no watcher means device presence changes only through the deviceAdded and
  // deviceRemoved calls the tests make themselves.
  return nullptr;
}

// Files go under the temporary home, so every test file is removed with it.
juce::File writeFile(const juce::String& name, const std::vector<std::uint8_t>& bytes) {
  const juce::File file = test::temporaryHome().getChildFile(name);
  file.replaceWithData(bytes.data(), bytes.size());
  return file;
}

class MainComponentTest : public testing::Test {
 protected:
  MainComponentTest() : main(std::make_unique<MainComponent>(noDevices)) {}

  juce::Button& button(const char* name) { return childNamed<juce::Button>(*main, name); }
  juce::Button& deleteWindowButton(const char* name) {
    // deleteAskWindow() returns a const reference, and childNamed needs a mutable Component to
    // search.
    return childNamed<juce::Button>(const_cast<DeleteAskWindow&>(main->deleteAskWindow()), name);
  }
  juce::Label& status() { return childNamed<juce::Label>(*main, "report label"); }
  std::string statusText() { return status().getText().toStdString(); }
  // Read as ARGB: 0xFFFF0000 is opaque red, 0xFFFFFFFF opaque white.
  juce::uint32 statusColour() { return status().findColour(juce::Label::textColourId).getARGB(); }
  // Transfer, Delete, Open.
  std::vector<bool> enabled() {
    return {button("transfer button").isEnabled(), button("delete button").isEnabled(),
            button("file open button").isEnabled()};
  }
  // Asserts inside a helper only end the helper; the test itself goes on after a failed load.
  void loadPicture() {
    main->loadImageFile(writeFile("picture.jpg", test::grayJpeg(64, 48)));
    ASSERT_TRUE(main->preview().isValid());
  }

  std::unique_ptr<MainComponent> main;
};

// Order: Transfer needs both a device and a picture, Delete needs a device, and Open stays enabled
// until the delete question or an exchange is running.
TEST_F(MainComponentTest, ButtonStatesFollowDeviceAndPicture) {
  EXPECT_EQ(enabled(), (std::vector<bool>{false, false, true}));  // just built
  main->deviceAdded();
  EXPECT_EQ(enabled(), (std::vector<bool>{false, true, true}));   // device, no picture
  loadPicture();
  EXPECT_EQ(enabled(), (std::vector<bool>{true, true, true}));    // device and picture
  main->deviceRemoved();
  EXPECT_EQ(enabled(), (std::vector<bool>{false, false, true}));  // picture, no device
  main->deviceAdded();
  main->buttonClicked(&button("delete button"));
  EXPECT_TRUE(main->deleteAskWindow().isVisible());
  // While the delete question is open all three buttons are disabled.
  EXPECT_EQ(enabled(), (std::vector<bool>{false, false, false}));  // delete window open
  main->buttonClicked(&deleteWindowButton("cancel button"));
  EXPECT_FALSE(main->deleteAskWindow().isVisible());
  EXPECT_EQ(enabled(), (std::vector<bool>{true, true, true}));
  main->buttonClicked(&button("transfer button"));
  // Starting a transfer disables all three until the exchange ends.
  EXPECT_EQ(enabled(), (std::vector<bool>{false, false, false}));  // exchange running
}

TEST_F(MainComponentTest, PictureLoadedWithoutDeviceKeepsTransferDisabled) {
  loadPicture();
  EXPECT_EQ(enabled(), (std::vector<bool>{false, false, true}));
  // With no device the frame label stays empty after a load.
  EXPECT_EQ(childNamed<juce::Label>(*main, "image frame label").getText(), "");
}

TEST_F(MainComponentTest, DeleteWindowAsksModallyOverTheMainWindow) {
  auto& window = const_cast<DeleteAskWindow&>(main->deleteAskWindow());
  EXPECT_EQ(window.getName(), "");
  EXPECT_EQ(window.getBackgroundColour().getARGB(), 0xFF323232u);
  // No close button in the window's style flags.
  EXPECT_EQ(window.getDesktopWindowStyleFlags() & juce::ComponentPeer::windowHasCloseButton, 0);
  const auto& caption = childNamed<juce::Label>(window, "caption label");
  EXPECT_EQ(caption.getText(), "Delete the image saved to the hardware?");
  const struct {
    const char* name;
    const char* text;
    juce::Rectangle<int> bounds;
  } children[] = {{"caption label", nullptr, {0, 30, 400, 20}},
                  {"cancel button", "Cancel", {50, 80, 100, 32}},
                  {"ok button", "OK", {250, 80, 100, 32}}};
  for (const auto& c : children) {
    auto* child = test::findChild(window, c.name);
    ASSERT_NE(child, nullptr) << c.name;
    // Each child sits directly on the window, with the bounds listed above.
    EXPECT_EQ(child->getParentComponent(), &window) << c.name;  // not in a content area
    EXPECT_EQ(child->getBounds(), c.bounds) << c.name;
    if (c.text != nullptr) {
      EXPECT_EQ(dynamic_cast<juce::Button*>(child)->getButtonText(), c.text);
    }
  }

  main->deviceAdded();
  main->buttonClicked(&button("delete button"));
  EXPECT_TRUE(window.isVisible());
  EXPECT_TRUE(window.isCurrentlyModal(false));
  // Centred over the 600 x 500 main window at (0, 0).
  EXPECT_EQ(window.getBounds(), juce::Rectangle<int>(100, 175, 400, 150));
  // The close button does not hide the question; it stays visible until Cancel or OK.
  window.closeButtonPressed();  // only its buttons close it
  EXPECT_TRUE(window.isVisible());
  main->buttonClicked(&deleteWindowButton("cancel button"));
  EXPECT_FALSE(window.isVisible());
  EXPECT_FALSE(window.isCurrentlyModal(false));
}

// The device goes away while the question is open, so Cancel restores only Open.
TEST_F(MainComponentTest, CancelWhileUnpluggedEnablesOnlyOpen) {
  loadPicture();
  main->deviceAdded();
  main->buttonClicked(&button("delete button"));
  main->deviceRemoved();
  main->buttonClicked(&deleteWindowButton("cancel button"));
  EXPECT_EQ(enabled(), (std::vector<bool>{false, false, true}));
}

TEST_F(MainComponentTest, OkWithoutDeviceFailsTheDelete) {
  main->deviceAdded();
  main->buttonClicked(&button("delete button"));
  EXPECT_EQ(statusText(), "");
  main->deviceRemoved();
  main->buttonClicked(&deleteWindowButton("ok button"));
  // OK with no device reports the failure in red and leaves only Open enabled.
  EXPECT_EQ(statusText(), "Delete failed.");
  EXPECT_EQ(statusColour(), 0xFFFF0000u);
  EXPECT_EQ(enabled(), (std::vector<bool>{false, false, true}));
}

TEST_F(MainComponentTest, TransferShowsProgressAndTimesOutInRed) {
  loadPicture();
  main->deviceAdded();
  main->buttonClicked(&button("transfer button"));
  EXPECT_EQ(statusText(), "Transferring image...");
  EXPECT_EQ(statusColour(), 0xFFFFFFFFu);
  EXPECT_TRUE(main->isTimerRunning());
  // The exchange time-out is 10000 ms; calling timerCallback directly stands for its expiry
  // without waiting.
  EXPECT_EQ(main->getTimerInterval(), 10000);
  main->timerCallback();
  EXPECT_FALSE(main->isTimerRunning());
  EXPECT_EQ(statusText(), "Transfer failed.");
  EXPECT_EQ(statusColour(), 0xFFFF0000u);
  // After the time-out both Transfer and Delete come back, because the device is still present.
  EXPECT_EQ(enabled(), (std::vector<bool>{true, true, true}));
}

TEST_F(MainComponentTest, DropRules) {
  const juce::File jpeg = writeFile("UPPER.JPG", test::grayJpeg(32, 32));
  const juce::File text = writeFile("notes.txt", {'h', 'i'});
  const juce::File bare = writeFile("noextension", {'h', 'i'});
  EXPECT_TRUE(main->isInterestedInFileDrag({jpeg.getFullPathName()}));
  // A drag is accepted only for a single supported file; two files are refused.
  EXPECT_FALSE(main->isInterestedInFileDrag({jpeg.getFullPathName(), text.getFullPathName()}));

  main->filesDropped({jpeg.getFullPathName(), text.getFullPathName()}, 0, 0);
  EXPECT_FALSE(main->preview().isValid());
  // The two-file drop changes nothing: no picture and the label's initial single space.
  EXPECT_EQ(statusText(), " ");

  // Both a wrong extension and no extension give the unsupported-file text in red.
  for (const auto& unsupported : {text, bare}) {
    main->filesDropped({unsupported.getFullPathName()}, 0, 0);
    EXPECT_EQ(statusText(), text::kUnsupportedFile);
    EXPECT_EQ(statusColour(), 0xFFFF0000u);
  }

  // The extension check ignores case: "UPPER.JPG" loads.
  main->filesDropped({jpeg.getFullPathName()}, 0, 0);  // upper-case extension is accepted
  EXPECT_TRUE(main->preview().isValid());
  EXPECT_EQ(statusText(), "");
}

TEST_F(MainComponentTest, DropsAreIgnoredDuringAnExchangeAndWithTheDeleteWindowOpen) {
  const juce::File bmp = writeFile("x.bmp", {'B', 'M'});
  main->deviceAdded();
  // Any state other than Idle counts as a running exchange here, and the drop is ignored.
  main->exchange().command()->setState(ExchangeState::TransferAcknowledged);
  main->filesDropped({bmp.getFullPathName()}, 0, 0);
  EXPECT_EQ(statusText(), " ");
  main->exchange().command()->setState(ExchangeState::Idle);
  main->buttonClicked(&button("delete button"));
  main->filesDropped({bmp.getFullPathName()}, 0, 0);
  // Opening the question cleared the status to "", and the ignored drop leaves it so.
  EXPECT_EQ(statusText(), "");
  main->buttonClicked(&deleteWindowButton("cancel button"));
  main->filesDropped({bmp.getFullPathName()}, 0, 0);
  // With the question closed the drop goes through; two bytes are no readable BMP.
  EXPECT_EQ(statusText(), text::kUnreadableFile);
}

// Exactly the limit passes the size check and then fails to decode (unreadable); one byte more is
// refused as too large, so each limit is tested on both sides.
TEST_F(MainComponentTest, SizeLimitsAtTheBoundaryPerFormat) {
  const struct {
    const char* extension;
    juce::int64 limit;
  } cases[] = {{"bmp", 536870912}, {"jpg", 104857600}, {"jpeg", 104857600},
               {"png", 67108864},  {"gif", 7340032}};
  loadPicture();
  const juce::Image before = main->preview();
  for (const auto& c : cases) {
    // Sparse files of exactly the limit and one byte more; neither decodes.
    for (const juce::int64 size : {c.limit, c.limit + 1}) {
      const juce::File file = test::temporaryHome().getChildFile(juce::String("big.") + c.extension);
      ASSERT_TRUE(file.create().wasOk());
      // truncate extends the empty file without writing data, so even the largest case takes no
      // real disk space.
      ASSERT_EQ(truncate(file.getFullPathName().toRawUTF8(), size), 0);
      main->loadImageFile(file);
      EXPECT_EQ(statusText(), size > c.limit ? text::kFileTooLarge : text::kUnreadableFile)
          << c.extension << " " << size;
      EXPECT_EQ(statusColour(), 0xFFFF0000u);
      file.deleteFile();
    }
  }
  // Image shares its pixel data, so an equal pointer shows that no failed load replaced the
  // picture.
  EXPECT_EQ(main->preview().getPixelData(), before.getPixelData());  // the old picture stays
}

TEST_F(MainComponentTest, BrokenFilesOfEveryFormatFailToOpen) {
  for (const char* name : {"a.bmp", "a.jpg", "a.png", "a.gif"}) {
    // The same eight bytes under every extension; none decodes, so each gives the unreadable text.
    main->loadImageFile(writeFile(name, {0xFF, 0xD8, 0xFF, 0xE1, 0x00, 0x08, 'E', 'x'}));
    EXPECT_EQ(statusText(), text::kUnreadableFile) << name;
  }
  // A file that does not exist reports the same text as a broken one.
  main->loadImageFile(test::temporaryHome().getChildFile("missing.png"));
  EXPECT_EQ(statusText(), text::kUnreadableFile);
}

TEST_F(MainComponentTest, ControllerPictureIsTheEncoded240SquareJpeg) {
  loadPicture();
  const auto& command = *main->exchange().command();
  ASSERT_GT(command.imageSize(), 0u);
  const juce::Image decoded = juce::ImageFileFormat::loadFrom(
      command.imageData().data(), static_cast<std::size_t>(command.imageSize()));
  ASSERT_TRUE(decoded.isValid());
  EXPECT_EQ(decoded.getWidth(), 240);
  EXPECT_EQ(decoded.getHeight(), 240);
  const auto& preview = childNamed<juce::ImageComponent>(*main, "preview_image");
  // The preview component is 240 × 240 at its parent's origin, the same size as the encoded
  // picture.
  EXPECT_EQ(preview.getBounds(), juce::Rectangle<int>(0, 0, 240, 240));
}

TEST_F(MainComponentTest, SettingsFileRemembersTheLastFile) {
  juce::PropertiesFile* settings = main->userSettings();
  ASSERT_NE(settings, nullptr);
  // The path lies under the temporary home that the test environment set as HOME.
  const juce::File expected = test::temporaryHome().getChildFile(
      "Veltran/LUMA-K90/LUMA-K90_ImageTransferTool.settings");
  EXPECT_EQ(settings->getFile(), expected);
  const juce::File pictures = juce::File::getSpecialLocation(juce::File::userPicturesDirectory);
  // With no stored "dir" the file chooser starts in the user's pictures directory.
  EXPECT_EQ(main->chooserStart(), pictures);

  const juce::File chosen = writeFile("chosen.png", {1});
  settings->setValue("dir", chosen.getFullPathName());
  // A stored path of an existing file becomes the chooser's start.
  EXPECT_EQ(main->chooserStart(), chosen);
  // Destroying the component writes the change, so the XML below holds exactly one VALUE.
  main.reset();  // saves the pending change

  const auto xml = juce::XmlDocument::parse(expected);
  ASSERT_NE(xml, nullptr);
  EXPECT_EQ(xml->getTagName(), "PROPERTIES");
  ASSERT_EQ(xml->getNumChildElements(), 1);
  EXPECT_EQ(xml->getChildElement(0)->getTagName(), "VALUE");
  EXPECT_EQ(xml->getChildElement(0)->getStringAttribute("name"), "dir");
  EXPECT_EQ(xml->getChildElement(0)->getStringAttribute("val"), chosen.getFullPathName());

  // A new component reads the saved file back; once that file is deleted, the start falls back to
  // pictures.
  main = std::make_unique<MainComponent>(noDevices);
  EXPECT_EQ(main->chooserStart(), chosen);
  chosen.deleteFile();
  EXPECT_EQ(main->chooserStart(), pictures);
  main.reset();
  expected.deleteFile();
}

TEST_F(MainComponentTest, SnapshotShowsTheLayout) {
  // 64 × 48 fitted to a width of 240 gives 240 × 180, centred in the 240 square with 30 rows above
  // and below.
  loadPicture();  // a mid-grey picture, 64 x 48, fills the width of the picture area
  const juce::Image shot = main->createComponentSnapshot(main->getLocalBounds(), true, 1.0f);
  ASSERT_EQ(shot.getWidth(), 600);
  ASSERT_EQ(shot.getHeight(), 500);
  // The PNG is written to the working directory so the layout can be looked at after the run.
  const juce::File png = juce::File::getCurrentWorkingDirectory().getChildFile("imagetool-main-component.png");
  juce::FileOutputStream out(png);
  // FileOutputStream opens an existing file at its end; rewinding and truncating make each run
  // overwrite it.
  out.setPosition(0);
  out.truncate();
  juce::PNGImageFormat().writeImageToStream(shot, out);
  const auto argb = [&](int x, int y) { return shot.getPixelAt(x, y).getARGB(); };
  EXPECT_EQ(argb(20, 20), 0xFF000000u);   // title strip
  EXPECT_EQ(argb(20, 100), 0xFF323232u);  // panel
  EXPECT_EQ(argb(300, 110), 0xFF85A5DCu); // top edge of the picture frame
  // Inside the frame but in the 30 rows above the fitted picture, so only panel colour shows.
  EXPECT_EQ(argb(300, 120), 0xFF323232u); // above the fitted 240 x 180 preview
  const juce::Colour middle = shot.getPixelAt(300, 230);
  // Mid-grey decodes to about 128 per channel; a tolerance of 3 allows for JPEG rounding.
  EXPECT_NEAR(middle.getRed(), 128, 3);   // the preview itself
}

TEST_F(MainComponentTest, SettingsFileIsWrittenThreeSecondsAfterAChoice) {
  const juce::File file = main->userSettings()->getFile();
  file.deleteFile();
  main->userSettings()->setValue("dir", "/somewhere/picture.png");
  // After 2.5 s the file must still be missing and by 3.5 s it must exist, which places the
  // delayed save at about three seconds.
  juce::MessageManager::getInstance()->runDispatchLoopUntil(2500);
  EXPECT_FALSE(file.existsAsFile());
  juce::MessageManager::getInstance()->runDispatchLoopUntil(1000);
  ASSERT_TRUE(file.existsAsFile());
  EXPECT_TRUE(file.loadFileAsString().contains("val=\"/somewhere/picture.png\""));
  main.reset();
  file.deleteFile();
}

// ---- the sending thread ------------------------------------------------------

class SlowSender : public ReportSender {
 public:
  // One report at a time, about 1 ms each, so a full image takes long enough to stop midway.
  void sendReport(const Report&) override {
    ++count;
    juce::Thread::sleep(1);
  }
  std::atomic<int> count{0};
};

// Idle set from outside must end the loop early and must stay Idle.
TEST(CommandThread, StopsWhenTheExchangeEnds) {
  auto command = std::make_shared<Command>();
  ASSERT_TRUE(command->setImage(std::vector<std::uint8_t>(kMaxImageBytes, 1)));
  command->setState(ExchangeState::SendingData);
  auto sender = std::make_shared<SlowSender>();
  CommandThread thread(command, sender);
  EXPECT_EQ(thread.getThreadName(), "sendCommand");
  thread.startThread();
  while (sender->count < 5) juce::Thread::sleep(1);
  command->setState(ExchangeState::Idle);  // time-out or removal on the message thread
  EXPECT_TRUE(thread.waitForThreadToExit(1000));
  EXPECT_LT(thread.reportsSent(), packetCount(kMaxImageBytes));
  EXPECT_EQ(command->state(), ExchangeState::Idle);
}

// Destroying the object stops it; 20 ms later the count must not have grown.
TEST(CommandThread, DestructionStopsARunningThread) {
  auto command = std::make_shared<Command>();
  ASSERT_TRUE(command->setImage(std::vector<std::uint8_t>(kMaxImageBytes, 1)));
  command->setState(ExchangeState::SendingData);
  auto sender = std::make_shared<SlowSender>();
  {
    CommandThread thread(command, sender);
    thread.startThread();
    while (sender->count < 2) juce::Thread::sleep(1);
  }
  const int sent = sender->count;
  EXPECT_LT(sent, static_cast<int>(packetCount(kMaxImageBytes)));
  juce::Thread::sleep(20);
  EXPECT_EQ(sender->count, sent);
}

}  // namespace
}  // namespace luma::imagetool
