// The tool's windows on a real display (run under Xvfb): the delete question
// as a dialog over the shaded main window, and JUCE's own file browser, used
// when neither zenity nor kdialog is installed, as a dialog window of its own
// with the usual places. Each is saved as a screenshot of the whole screen
// in the test's working folder.
#include <gtest/gtest.h>

#include <cstdlib>

#include "imagetool/window/ImageTool.h"
#include "imagetool/window/PictureBrowser.h"
#include "imagetool/window/Style.h"
#include "imagetool/window/Texts.h"
#include "tests/imagetool/juce_environment.h"

namespace luma::imagetool {
namespace {

using test::childNamed;

std::unique_ptr<platform::HidDeviceWatcher> noDevices(uint16_t, uint16_t,
                                                      platform::HidDeviceWatcher::Events) {
  return nullptr;
}

void runMessages(int milliseconds) {
  juce::MessageManager::getInstance()->runDispatchLoopUntil(milliseconds);
}

// The whole screen as a PNG file, read back.
juce::Image screenshot(const juce::String &name) {
  const juce::File png = juce::File::getCurrentWorkingDirectory().getChildFile(name);
  const juce::String command = juce::String(LUMA_XWD) + " -root -silent | " +
                               LUMA_IMAGEMAGICK_CONVERT + " xwd:- png:'" + png.getFullPathName() +
                               "'";
  if (std::system(command.toRawUTF8()) != 0) return {};
  return juce::ImageFileFormat::loadFrom(png);
}

class MainWindow : public juce::DocumentWindow {
 public:
  explicit MainWindow(juce::Component &content)
      : juce::DocumentWindow(text::kApplicationName, style::kBackground,
                             juce::DocumentWindow::closeButton) {
    setUsingNativeTitleBar(false);
    setContentNonOwned(&content, true);
    centreWithSize(getWidth(), getHeight());
    setVisible(true);
  }
  ~MainWindow() override { clearContentComponent(); }
};

class WindowScreens : public testing::Test {
 protected:
  // Hides zenity and kdialog, before JUCE looks for them the first time.
  static void SetUpTestSuite() { setenv("PATH", "/nonexistent", 1); }

  std::unique_ptr<ImageTool> tool = std::make_unique<ImageTool>(noDevices);
  MainWindow window{tool->window};
};

TEST_F(WindowScreens, DeleteQuestionReadsAsADialog) {
  tool->session.deviceAdded();
  runMessages(300);
  childNamed<juce::Button>(tool->window, "delete button").onClick();
  runMessages(500);
  auto *question = dynamic_cast<DeleteAskWindow *>(juce::Component::getCurrentlyModalComponent());
  ASSERT_NE(question, nullptr);
  EXPECT_TRUE(question->isOnDesktop());
  // A window manager raises a newly shown window; the bare display has none.
  const auto raise =
      juce::String(LUMA_XDOTOOL) + " windowraise " +
      juce::String(reinterpret_cast<juce::pointer_sized_uint>(question->getWindowHandle()));
  ASSERT_EQ(std::system(raise.toRawUTF8()), 0);
  runMessages(300);
  const juce::Image shot = screenshot("imagetool-delete-question.png");
  ASSERT_TRUE(shot.isValid());
  const auto box = question->getScreenBounds();
  const auto main = window.getScreenBounds();
  EXPECT_TRUE(main.contains(box));
  // Its frame, and the main window shaded around it.
  EXPECT_EQ(shot.getPixelAt(box.getCentreX(), box.getY()).getARGB(), style::kAccent.getARGB());
  EXPECT_EQ(shot.getPixelAt(box.getX(), box.getCentreY()).getARGB(), style::kAccent.getARGB());
  const juce::Colour shaded = shot.getPixelAt(main.getX() + 20, main.getCentreY());
  EXPECT_LT(shaded.getBrightness(), style::kBackground.getBrightness());
  childNamed<juce::Button>(*question, "cancel button").onClick();
}

// A long error text wraps in the column beside the picture, in the light red.
TEST_F(WindowScreens, AnErrorNamesTheFileAndWraps) {
  const juce::File broken = test::temporaryHome().getChildFile("holiday-photo-from-the-beach.png");
  ASSERT_TRUE(broken.replaceWithText("not a picture"));
  tool->window.filesDropped({broken.getFullPathName()}, 0, 0);
  for (int waited = 0; tool->window.loading() && waited < 20000; waited += 10) runMessages(10);
  runMessages(300);
  const auto &label = childNamed<juce::Label>(tool->window, "report label");
  EXPECT_TRUE(label.getText().contains("holiday-photo-from-the-beach.png"));
  const juce::Image shot = screenshot("imagetool-error.png");
  ASSERT_TRUE(shot.isValid());
  const auto area = label.getScreenBounds();
  int redPixels = 0;
  for (int y = area.getY(); y < area.getBottom(); ++y)
    for (int x = area.getX(); x < area.getRight(); ++x)
      if (shot.getPixelAt(x, y).getARGB() == kRed) ++redPixels;
  EXPECT_GT(redPixels, 50);
  broken.deleteFile();
}

// Dismisses the modal file browser once it has been looked at.
class BrowserInspector : public juce::Timer {
 public:
  void timerCallback() override {
    stopTimer();
    auto *modal = juce::Component::getCurrentlyModalComponent();
    dialog = dynamic_cast<juce::FileChooserDialogBox *>(modal);
    if (dialog != nullptr) {
      onDesktop = dialog->isOnDesktop();
      if (auto *box = dynamic_cast<juce::ComboBox *>(test::findChild(*dialog, "path")))
        for (int i = 0; i < box->getNumItems(); ++i) places.add(box->getItemText(i));
      shot = screenshot("imagetool-file-browser.png");
    }
    if (modal != nullptr) modal->exitModalState(0);
  }

  juce::FileChooserDialogBox *dialog = nullptr;
  bool onDesktop = false;
  juce::StringArray places;
  juce::Image shot;
};

TEST_F(WindowScreens, WithoutADesktopChooserJucesBrowserOpensAsItsOwnDialog) {
  ASSERT_FALSE(juce::FileChooser::isPlatformDialogAvailable());
  for (const char *place : {"Pictures", "Desktop"})
    ASSERT_TRUE(test::temporaryHome().getChildFile(place).createDirectory().wasOk());
  runMessages(300);
  BrowserInspector inspector;
  inspector.startTimer(800);
  childNamed<juce::Button>(tool->window, "file open button").onClick();
  ASSERT_NE(inspector.dialog, nullptr);
  EXPECT_TRUE(inspector.onDesktop);
  EXPECT_EQ(inspector.dialog->getParentComponent(), nullptr);
  for (const char *place : {"Home", "Pictures", "Desktop"})
    EXPECT_TRUE(inspector.places.contains(place))
        << place << " in " << inspector.places.joinIntoString(", ").toStdString();
  EXPECT_TRUE(inspector.shot.isValid());
  EXPECT_FALSE(tool->window.loading());  // cancelled: nothing loads
}

}  // namespace
}  // namespace luma::imagetool
