// The settings file: where it is, what it remembers, when it is written.
#include <gtest/gtest.h>

#include <cstdlib>

#include "imagetool/window/LastFileSettings.h"
#include "tests/imagetool/juce_environment.h"

namespace luma::imagetool {
namespace {

// Paths are checked against test::temporaryHome(), so the settings file is expected under that
// folder's .config; the test deletes it at the end so later tests start with none.
TEST(LastFileSettings, RemembersTheLastFile) {
  auto settings = std::make_unique<LastFileSettings>();
  const juce::File expected = test::temporaryHome().getChildFile(
      ".config/Veltran/LUMA-K90/LUMA-K90_ImageTransferTool.settings");
  EXPECT_EQ(settings->file(), expected);
  const juce::File pictures = juce::File::getSpecialLocation(juce::File::userPicturesDirectory);
  // With nothing remembered yet, the chooser starts in the user Pictures folder as JUCE reports
  // it.
  EXPECT_EQ(settings->chooserStart(), pictures);

  const juce::File chosen = test::temporaryHome().getChildFile("chosen.png");
  ASSERT_TRUE(chosen.replaceWithText("x"));
  settings->remember(chosen);
  // A remembered file that exists becomes the chooser's start itself, not merely its folder.
  EXPECT_EQ(settings->chooserStart(), chosen);
  // Destroying the object writes the pending change, so the file can be parsed at once without
  // waiting out the delayed save.
  settings.reset();  // saves the pending change

  // Exactly one VALUE element, named "dir" and holding the full path, is what a fresh instance
  // reads back below.
  const auto xml = juce::XmlDocument::parse(expected);
  ASSERT_NE(xml, nullptr);
  EXPECT_EQ(xml->getTagName(), "PROPERTIES");
  ASSERT_EQ(xml->getNumChildElements(), 1);
  EXPECT_EQ(xml->getChildElement(0)->getTagName(), "VALUE");
  EXPECT_EQ(xml->getChildElement(0)->getStringAttribute("name"), "dir");
  EXPECT_EQ(xml->getChildElement(0)->getStringAttribute("val"), chosen.getFullPathName());

  settings = std::make_unique<LastFileSettings>();
  EXPECT_EQ(settings->chooserStart(), chosen);
  // Deleting the file changes the answer of the same instance, so the start is decided at call
  // time, not when the settings were read.
  chosen.deleteFile();
  EXPECT_EQ(settings->chooserStart(), pictures);
  settings.reset();
  expected.deleteFile();
}

TEST(LastFileSettings, IsWrittenThreeSecondsAfterAChoice) {
  auto settings = std::make_unique<LastFileSettings>();
  const juce::File file = settings->file();
  // Deleting first means existsAsFile below can only see the delayed write.
  file.deleteFile();
  settings->remember(juce::File("/somewhere/picture.png"));
  EXPECT_TRUE(settings->savePending());
  // 2500 ms is inside the 3 s delay, so nothing may be on disk yet; the next 1000 ms brings the
  // total to 3500 ms, past it.
  juce::MessageManager::getInstance()->runDispatchLoopUntil(2500);
  EXPECT_FALSE(file.existsAsFile());
  juce::MessageManager::getInstance()->runDispatchLoopUntil(1000);
  ASSERT_TRUE(file.existsAsFile());
  EXPECT_TRUE(file.loadFileAsString().contains("val=\"/somewhere/picture.png\""));
  settings.reset();
  file.deleteFile();
}

// The file lives under $XDG_CONFIG_HOME, by default ~/.config; a file left
// in ~/Veltran/LUMA-K90 is read once, when the new place has none yet.
TEST(LastFileSettings, LivesInTheConfigurationFolderAndTakesOverTheEarlierFile) {
  const juce::File home = test::temporaryHome();
  const juce::File earlier =
      home.getChildFile("Veltran/LUMA-K90/LUMA-K90_ImageTransferTool.settings");
  ASSERT_TRUE(earlier.getParentDirectory().createDirectory().wasOk());
  ASSERT_TRUE(earlier.replaceWithText(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<PROPERTIES><VALUE name=\"dir\" val=\"/earlier/picture.png\"/></PROPERTIES>\n"));
  const char *const kPlaces[][2] = {
      {"other-config", "other-config/Veltran/LUMA-K90/LUMA-K90_ImageTransferTool.settings"},
      {nullptr, ".config/Veltran/LUMA-K90/LUMA-K90_ImageTransferTool.settings"}};
  for (const auto &[config, place] : kPlaces) {
    SCOPED_TRACE(place);
    const juce::File configHome = home.getChildFile(config != nullptr ? config : ".config");
    if (config != nullptr)
      setenv("XDG_CONFIG_HOME", configHome.getFullPathName().toRawUTF8(), 1);
    else
      unsetenv("XDG_CONFIG_HOME");
    auto settings = std::make_unique<LastFileSettings>();
    EXPECT_EQ(settings->file(), home.getChildFile(place));
    EXPECT_EQ(settings->lastFile(), "/earlier/picture.png");
    settings->remember(juce::File("/later/picture.png"));
    settings.reset();
    // The takeover only reads the earlier file; its old value stays in it.
    EXPECT_TRUE(earlier.loadFileAsString().contains("/earlier/picture.png"));  // left alone
    settings = std::make_unique<LastFileSettings>();
    // Once the new place holds a file, the earlier one is no longer consulted.
    EXPECT_EQ(settings->lastFile(), "/later/picture.png");  // read once only
    settings.reset();
    // Removing the config folder gives the next run an empty new place again.
    configHome.deleteRecursively();
  }
  // Leaves XDG_CONFIG_HOME pointing at the home's .config for later tests, then removes the
  // earlier file's folder two levels up.
  setenv("XDG_CONFIG_HOME", home.getChildFile(".config").getFullPathName().toRawUTF8(), 1);
  earlier.getParentDirectory().getParentDirectory().deleteRecursively();
}

}  // namespace
}  // namespace luma::imagetool
