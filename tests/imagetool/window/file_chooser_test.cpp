// The Open button without a display. JUCE's chooser on Linux runs the
// desktop's dialog program (zenity) and reads the chosen path from its
// output; here a stand-in zenity plays the user: it records how it was
// started and answers with a prepared path, or cancels.
#include <gtest/gtest.h>

#include <cstdlib>

#include "imagetool/window/ImageTool.h"
#include "imagetool/window/Texts.h"
#include "tests/common/picture/test_jpeg.h"
#include "tests/imagetool/juce_environment.h"

namespace luma::imagetool {
namespace {

using test::childNamed;

std::unique_ptr<platform::HidDeviceWatcher> noDevices(uint16_t, uint16_t,
                                                      platform::HidDeviceWatcher::Events) {
  return nullptr;
}

class FileChooserTest : public testing::Test {
 protected:
  void SetUp() override {
    const juce::File home = test::temporaryHome();
    dialog_ = home.getChildFile("dialog");
    ASSERT_TRUE(dialog_.createDirectory().wasOk());
    const juce::File zenity = dialog_.getChildFile("zenity");
    ASSERT_TRUE(
        zenity.replaceWithText("#!/bin/sh\n"
                               "dir=\"$(dirname \"$0\")\"\n"
                               "pwd > \"$dir/started-in\"\n"
                               "printf '%s\\n' \"$@\" > \"$dir/arguments\"\n"
                               "[ -s \"$dir/answer\" ] || exit 1\n"
                               "cat \"$dir/answer\"\n",
                               false, false, "\n"));
    ASSERT_TRUE(zenity.setExecutePermission(true));
    oldPath_ = juce::SystemStats::getEnvironmentVariable("PATH", "");
    setenv("PATH", (dialog_.getFullPathName() + ":" + oldPath_).toRawUTF8(), 1);
    unsetenv("KDE_FULL_SESSION");

    // The XDG Pictures folder, under a name of its own so that it is not
    // mistaken for the ~/Pictures fallback.
    pictures_ = home.getChildFile("Bilder");
    ASSERT_TRUE(pictures_.createDirectory().wasOk());
    userDirs_ = home.getChildFile(".config/user-dirs.dirs");
    ASSERT_TRUE(userDirs_.getParentDirectory().createDirectory().wasOk());
    ASSERT_TRUE(userDirs_.replaceWithText("XDG_PICTURES_DIR=\"$HOME/Bilder\"\n"));

    workingDir_ = juce::File::getCurrentWorkingDirectory();
    LastFileSettings().file().deleteFile();
    tool_ = std::make_unique<ImageTool>(noDevices);
  }

  void TearDown() override {
    const juce::File settings = tool_ ? tool_->settings.file() : juce::File();
    tool_.reset();
    settings.deleteFile();
    // JUCE's chooser moves the process into the starting folder.
    workingDir_.setAsCurrentWorkingDirectory();
    setenv("PATH", oldPath_.toRawUTF8(), 1);
    userDirs_.deleteFile();
    pictures_.deleteRecursively();
    dialog_.deleteRecursively();
  }

  // Presses Open; the dialog answers `chosen`, or cancels when it is empty.
  void open(const juce::String &chosen) {
    ASSERT_TRUE(dialog_.getChildFile("answer").replaceWithText(chosen));
    childNamed<juce::Button>(tool_->window, "file open button").onClick();
    for (int waited = 0; tool_->window.loading() && waited < 20000; waited += 10)
      juce::MessageManager::getInstance()->runDispatchLoopUntil(10);
  }
  juce::File startedIn() {
    return juce::File(dialog_.getChildFile("started-in").loadFileAsString().trim());
  }
  juce::StringArray arguments() {
    juce::StringArray lines;
    dialog_.getChildFile("arguments").readLines(lines);
    lines.removeEmptyStrings();
    return lines;
  }
  juce::String status() { return childNamed<juce::Label>(tool_->window, "report label").getText(); }
  bool previewShown() {
    return childNamed<juce::ImageComponent>(tool_->window, "preview_image").getImage().isValid();
  }
  juce::String remembered() { return tool_->settings.lastFile(); }

  juce::File pictures_;
  std::unique_ptr<ImageTool> tool_;

 private:
  juce::File dialog_, userDirs_, workingDir_;
  juce::String oldPath_;
};

TEST_F(FileChooserTest, AChosenPictureIsLoadedAndRemembered) {
  const juce::File elsewhere = test::temporaryHome().getChildFile("elsewhere");
  ASSERT_TRUE(elsewhere.createDirectory().wasOk());
  const juce::File picture = elsewhere.getChildFile("holiday.jpg");
  const auto jpeg = test::grayJpeg(80, 60);
  ASSERT_TRUE(picture.replaceWithData(jpeg.data(), jpeg.size()));
  tool_->window.filesDropped({"/nowhere/notes.txt"}, 0, 0);  // leaves an error on the status line
  ASSERT_EQ(status(), text::kUnsupportedFile);

  open(picture.getFullPathName());
  EXPECT_EQ(startedIn(), pictures_);  // no settings yet: the XDG Pictures folder
  const juce::StringArray args = arguments();
  EXPECT_TRUE(args.contains("--file-selection"));
  EXPECT_TRUE(args.contains("--title=Choose an image file."));
  EXPECT_TRUE(args.contains("--file-filter=*.jpg *.jpeg *.png *.gif *.bmp"));
  EXPECT_FALSE(args.contains("--multiple"));
  EXPECT_FALSE(args.contains("--save"));

  EXPECT_EQ(status(), "");
  EXPECT_TRUE(previewShown());
  EXPECT_GT(tool_->command->imageSize(), 0u);
  EXPECT_EQ(remembered(), picture.getFullPathName());
  EXPECT_TRUE(tool_->settings.savePending());  // written 3 s later

  // The next Open starts at that file; once it is gone, at the Pictures folder.
  open("");
  EXPECT_EQ(startedIn(), elsewhere);
  EXPECT_TRUE(arguments().contains("--filename=holiday.jpg"));
  ASSERT_TRUE(picture.deleteFile());
  open("");
  EXPECT_EQ(startedIn(), pictures_);
  elsewhere.deleteRecursively();
}

TEST_F(FileChooserTest, CancelChangesNothing) {
  const juce::File picture = pictures_.getChildFile("kept.png");
  const auto jpeg = test::grayJpeg(40, 40);  // JPEG content, told apart by its bytes
  ASSERT_TRUE(picture.replaceWithData(jpeg.data(), jpeg.size()));
  open(picture.getFullPathName());
  ASSERT_TRUE(previewShown());
  const auto size = tool_->command->imageSize();

  open("");
  EXPECT_EQ(remembered(), picture.getFullPathName());
  EXPECT_TRUE(previewShown());
  EXPECT_EQ(tool_->command->imageSize(), size);
  EXPECT_EQ(status(), "");
}

TEST_F(FileChooserTest, AnUnreadableSettingsFileStartsInThePictures) {
  const juce::File settings = tool_->settings.file();
  const juce::File picture = pictures_.getChildFile("somewhere.bmp");
  ASSERT_TRUE(picture.replaceWithText("BM"));
  tool_.reset();
  ASSERT_TRUE(settings.getParentDirectory().createDirectory().wasOk());
  ASSERT_TRUE(
      settings.replaceWithText("<?xml version=\"1.0\"?><PROPERTIES><VALUE name=\"dir\" val=\"" +
                               picture.getFullPathName() + "\"/>"));  // cut off
  tool_ = std::make_unique<ImageTool>(noDevices);
  EXPECT_FALSE(tool_->settings.readable());
  open("");
  EXPECT_EQ(startedIn(), pictures_);
}

}  // namespace
}  // namespace luma::imagetool
