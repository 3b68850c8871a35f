// The window's own keys of the settings file: the tab it opens on and the
// removal of "launch".
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Setup/window/window_settings.h"
#include "common/program_settings.h"
#include "tests/support/case_names.h"
#include "tests/support/temp_folder.h"

namespace luma::setup {
namespace {

// A nullopt field leaves its key out of the file. `expected` is the tab readInitialTab must
// return.
struct InitialTabCase {
  std::optional<int64_t> currentTab;
  std::optional<bool> launch;
  int expected;
};

class InitialTabTest : public ::testing::TestWithParam<InitialTabCase> {
 protected:
  luma::test::TempFolder folder_;
};

TEST_P(InitialTabTest, OpensOnTheStoredTabOrOutputOnLaunchAndAlwaysRewritesWithoutLaunch) {
  const std::string path = folder_.path() + "/settings.plist";
  // Written as a foreign text with an extra key, so a rewrite is visible.
  platform::PlistDict settings;
  settings.setInteger("Boost", 2);
  if (GetParam().currentTab) settings.setInteger("currentTab", *GetParam().currentTab);
  if (GetParam().launch) settings.setBool("launch", *GetParam().launch);
  ASSERT_TRUE(common::writeSettings(path, settings));
  // Sets the file time back to the clock's epoch, so the check at the end shows readInitialTab
  // rewrote the file in every case, including those with no "launch" key.
  std::filesystem::last_write_time(path, std::filesystem::file_time_type{});

  EXPECT_EQ(readInitialTab(path), GetParam().expected);

  const auto after = common::readSettingsDictionary(path);
  ASSERT_TRUE(after);
  EXPECT_FALSE(after->has("launch"));
  // The foreign key survives the rewrite, so only "launch" is removed.
  EXPECT_EQ(after->getInteger("Boost"), 2);
  EXPECT_NE(std::filesystem::last_write_time(path), std::filesystem::file_time_type{});
}

// With no keys the tab is 0, a stored 3 is kept, and launch true gives 1 even with 3 stored.
// Launch false keeps the stored 2, and 7 is returned unchanged.
INSTANTIATE_TEST_SUITE_P(Cases, InitialTabTest,
                         ::testing::Values(InitialTabCase{std::nullopt, std::nullopt, 0},
                                           InitialTabCase{3, std::nullopt, 3},
                                           InitialTabCase{3, true, 1}, InitialTabCase{2, false, 2},
                                           InitialTabCase{7, std::nullopt, 7}),
                         luma::test::CaseNumber());

// A missing file gives tab 0 and is not created. An unparsable file also gives 0 and keeps its
// bytes unchanged.
TEST(InitialTab, AMissingOrForeignFileGivesTheInputTabAndIsNotCreated) {
  luma::test::TempFolder folder;
  const std::string missing = folder.path() + "/missing.plist";
  EXPECT_EQ(readInitialTab(missing), 0);
  EXPECT_FALSE(std::filesystem::exists(missing));
  const std::string foreign = folder.path() + "/foreign.plist";
  std::ofstream(foreign) << "not a property list";
  EXPECT_EQ(readInitialTab(foreign), 0);
  std::ifstream in(foreign);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "not a property list");
}

// With no file the fallback {5, 6} comes back. With only posy 70 stored, x stays at the fallback 5
// and y becomes 70.
TEST(WindowOrigin, EachStoredCoordinateReplacesItsOwn) {
  luma::test::TempFolder folder;
  const std::string path = folder.path() + "/settings.plist";
  EXPECT_EQ(savedWindowOrigin(path, {5, 6}).x, 5);
  platform::PlistDict settings;
  settings.setInteger("posy", 70);
  ASSERT_TRUE(common::writeSettings(path, settings));
  const WindowOrigin origin = savedWindowOrigin(path, {5, 6});
  EXPECT_EQ(origin.x, 5);
  EXPECT_EQ(origin.y, 70);
}

// A 1024 x 768 screen with a panel on top, and a 1366 x 768 laptop screen
// to its right; the window is 530 x 695.
TEST(WindowOrigin, APlaceOffEveryScreenComesBackAndOneHalfOutMovesIn) {
  // Areas are x, y, width, height. With the first area from y 28 to 768, y 300 plus 695 passes
  // 768, so y becomes 768 − 695 = 73. The second area ends at x 2390, so x 2100 becomes 2390 − 530
  // = 1860. Origins at x 3000 or y −900 lie off every area and get `centred`.
  const std::vector<DesktopArea> screens = {{0, 28, 1024, 740}, {1024, 0, 1366, 740}};
  const WindowOrigin centred{247, 50};
  struct Case {
    const char *what;
    WindowOrigin asked, placed;
  } cases[] = {
      {"inside the first", {100, 40}, {100, 40}},
      {"inside the second", {1500, 10}, {1500, 10}},
      {"a monitor unplugged since (far right)", {3000, 200}, centred},
      {"above every screen", {100, -900}, centred},
      {"title bar above the panel", {100, 0}, {100, 28}},
      {"bottom below the screen", {100, 300}, {100, 73}},
      {"most on the second, half out at the right", {2100, 20}, {1860, 20}},
      {"left of and below the first", {-200, 100}, {0, 73}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    const WindowOrigin placed = placeInside(c.asked, 530, 695, screens, centred);
    EXPECT_EQ(placed.x, c.placed.x);
    EXPECT_EQ(placed.y, c.placed.y);
  }
  // A screen smaller than the window: its title bar at the area's top left.
  const WindowOrigin small = placeInside({50, 50}, 530, 695, {{0, 0, 800, 600}}, centred);
  EXPECT_EQ(small.x, 50);
  EXPECT_EQ(small.y, 0);
}

// Creates the missing Preferences folder and writes exactly three keys, keeping a negative x as it
// is.
TEST(WindowState, AMissingFileGetsOnlyTheThreeKeys) {
  luma::test::TempFolder folder;
  const std::string path = folder.path() + "/Preferences/settings.plist";
  ASSERT_TRUE(saveWindowState(path, 2, {-10, 300}));
  const auto written = common::readSettingsDictionary(path);
  ASSERT_TRUE(written);
  EXPECT_EQ(written->size(), 3u);
  EXPECT_EQ(written->getInteger("posx"), -10);
  EXPECT_EQ(written->getInteger("currentTab"), 2);
}

}  // namespace
}  // namespace luma::setup

// The utility keeps its own copy of the signal it observes "AutoSetup" on;
// it must stay the one the settings library posts on.
#include "Framework/Class/notifications.h"
#include "Setup/window/notification_channel.h"

namespace luma::setup {
namespace {

// EXPECT_STREQ compares the text of path, interface and member, not the pointers. The suffix must
// keep its leading space.
TEST(NotificationChannel, IsTheOneTheSettingsLibraryPostsOn) {
  EXPECT_STREQ(kPackageNotificationChannel.path, framework::kNotificationChannel.path);
  EXPECT_STREQ(kPackageNotificationChannel.interface, framework::kNotificationChannel.interface);
  EXPECT_STREQ(kPackageNotificationChannel.member, framework::kNotificationChannel.member);
  EXPECT_STREQ(framework::kAutoSetupSuffix, " AutoSetup");
}

}  // namespace
}  // namespace luma::setup
