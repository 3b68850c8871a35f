// The library's USB context against emulated controllers: one context kept
// across calls that still sees controllers plugged later, a forked child
// that sets up its own and leaves its parent's working, and a library
// unloaded and loaded again.
#include <dirent.h>
#include <dlfcn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>

#include <gtest/gtest.h>

#include "Framework/include/LUMA-K90Setup.h"
#include "emulator/testbed/test_bed.h"
#include "platform/usb.h"
#include "tests/Framework/settings_test_env.h"

namespace {

using luma::emulator::TestBed;
using luma::platform::usbContextsCreated;

constexpr uint32_t kPid = VLT_PRODUCT_ID;
constexpr uint8_t kSettingWrite = 3;

// Setting writes the controller received.
size_t writesTo(TestBed &bed, int controller) {
  size_t count = 0;
  for (const auto &r : bed.log().entriesOf(controller))
    if (r.bmRequestType == 0x40 && r.bRequest == kSettingWrite) ++count;
  return count;
}

// Threads of this process (libusb runs one while a context lives).
int threadCount() {
  int count = 0;
  if (DIR *dir = opendir("/proc/self/task")) {
    while (dirent *entry = readdir(dir))
      if (entry->d_name[0] != '.') ++count;
    closedir(dir);
  }
  return count;
}

class UsbContextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(bed.valid()) << bed.error();
    first = bed.plug();
    ASSERT_GT(first, 0) << bed.error();
  }
  void TearDown() override { luma::platform::releaseKeptUsbContext(); }

  luma::test::TempHome home;
  TestBed bed;
  int first = 0;
};

TEST_F(UsbContextTest, OneContextServesEveryCallAndFollowsPlugging) {
  const uint64_t before = usbContextsCreated();
  ASSERT_EQ(VLT_SetPADModeIndex(kPid, 1), VLT_RESULT_SUCCESS);
  EXPECT_EQ(usbContextsCreated(), before + 1);
  for (uint32_t index : {0u, 1u, 0u}) ASSERT_EQ(VLT_SetPADModeIndex(kPid, index), 100u);
  EXPECT_EQ(usbContextsCreated(), before + 1) << "set up once, kept across calls";
  EXPECT_EQ(writesTo(bed, first), 4u);

  // The kept context learns of the plug from its event and the next call
  // reaches both; an unplugged controller is no longer counted.
  const int second = bed.plug();
  ASSERT_GT(second, 0) << bed.error();
  EXPECT_EQ(CheckUSBAudio(kPid), 2u);
  ASSERT_EQ(VLT_SetPADModeIndex(kPid, 1), 100u);
  EXPECT_EQ(writesTo(bed, first), 5u);
  EXPECT_EQ(writesTo(bed, second), 1u);
  ASSERT_TRUE(bed.unplug(first));
  EXPECT_EQ(CheckUSBAudio(kPid), 1u);
  EXPECT_EQ(usbContextsCreated(), before + 1);
}

// The child sets up a context of its own (the parent's was ended before
// the fork) and reaches the controller; the parent goes on working and
// still hears plug events afterwards.
TEST_F(UsbContextTest, ForkedChildUsesItsOwnContext) {
  ASSERT_EQ(VLT_SetPADModeIndex(kPid, 1), 100u);
  const uint64_t parentContexts = usbContextsCreated();

  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const bool written = VLT_SetPADModeIndex(kPid, 0) == VLT_RESULT_SUCCESS;
    const bool own = usbContextsCreated() == parentContexts + 1;
    const bool counted = CheckUSBAudio(kPid) == 1;
    _exit((written ? 0 : 1) | (own ? 0 : 2) | (counted ? 0 : 4));
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: call failed, 2: no own context, 4: count wrong";
  EXPECT_EQ(writesTo(bed, first), 2u) << "the child's write reached the controller";

  const int second = bed.plug();
  ASSERT_GT(second, 0) << bed.error();
  ASSERT_EQ(VLT_SetPADModeIndex(kPid, 1), 100u);
  EXPECT_EQ(writesTo(bed, first), 3u);
  EXPECT_EQ(writesTo(bed, second), 1u);
  ASSERT_EQ(VLT_SetPADModeIndex(kPid, 0), 100u);
  EXPECT_EQ(writesTo(bed, second), 2u);
}

using Setter = VLTResult (*)(uint32_t, uint32_t);

// The library as programs load it. Unloading it ends its context (libusb's
// thread goes with it); loaded again, it sets up a new one and works.
TEST_F(UsbContextTest, LibraryUnloadedAndLoadedAgainStillWorks) {
  // A first use of USB starts helper threads that stay; count after it.
  luma::platform::enumerateUsbDevices();
  const int threadsBefore = threadCount();
  for (int round = 1; round <= 2; ++round) {
    void *library = dlopen(LUMA_FRAMEWORK_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    auto set = reinterpret_cast<Setter>(dlsym(library, "VLT_SetPADModeIndex"));
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set(kPid, 1), VLT_RESULT_SUCCESS);
    EXPECT_EQ(set(kPid, 0), VLT_RESULT_SUCCESS);
    EXPECT_EQ(writesTo(bed, first), 2u * round) << "round " << round;
    EXPECT_GT(threadCount(), threadsBefore) << "the context lives between calls";
    ASSERT_EQ(dlclose(library), 0);
    EXPECT_EQ(dlopen(LUMA_FRAMEWORK_LIBRARY, RTLD_NOW | RTLD_NOLOAD), nullptr) << "unloaded";
    EXPECT_EQ(threadCount(), threadsBefore) << "its context ended with it";
  }
}

}  // namespace
