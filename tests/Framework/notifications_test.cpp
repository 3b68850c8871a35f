// Change notifications between processes on a private session bus: the
// routing and output-level callbacks, unregistering and registering again,
// foreign product identifiers, the auto-setup notification, the signal on
// the wire, and life without a bus.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <poll.h>
#include <systemd/sd-bus.h>

#include "Framework/Class/notifications.h"
#include "Framework/include/LUMA-K90Setup.h"
#include "tests/Framework/settings_test_env.h"
#include "tests/support/child_process.h"

namespace {

using luma::test::ChildProcess;

constexpr uint32_t kPid = VLT_PRODUCT_ID;

void onInputAudio(uint32_t channel, uint32_t index, void *context) {
  static_cast<ChildProcess *>(context)->report("input " + std::to_string(channel) + " " +
                                               std::to_string(index));
}

void onBoostLevel(uint32_t index, void *context) {
  static_cast<ChildProcess *>(context)->report("boost " + std::to_string(index));
}

void onAutoSetup(void *context) {
  static_cast<ChildProcess *>(context)->report("autosetup");
}

// A program that registers the change callbacks, runs its loop over the
// notification fd and obeys the parent's commands:
//   u/r unregister/register the input-audio callback, a/A register/
//   unregister the auto-setup callback, i change the routing itself,
//   p post the auto-setup notification itself, q quit.
void observerProgram(ChildProcess &self) {
  VLT_RegisterInputAudioChangedCallback(kPid, onInputAudio, &self);
  VLT_RegisterBoostLevelChangedCallback(kPid, onBoostLevel, &self);
  self.report("ready");
  for (;;) {
    pollfd fds[2] = {{self.commandFd(), POLLIN, 0}, {VLT_GetNotificationFd(), POLLIN, 0}};
    if (poll(fds, 2, -1) < 0) continue;
    if (fds[1].revents != 0) VLT_DispatchNotifications();
    if (fds[0].revents == 0) continue;
    const char command = self.readCommand();
    switch (command) {
      case 'u':
        VLT_UnregisterInputAudioChangedCallback(kPid);
        break;
      case 'r':
        VLT_RegisterInputAudioChangedCallback(kPid, onInputAudio, &self);
        break;
      case 'a':
        VLT_RegisterAutoSetupCallback("LUMA-K90", onAutoSetup, &self);
        break;
      case 'A':
        VLT_UnregisterAutoSetupCallback("LUMA-K90");
        break;
      case 'i':
        VLT_SetUSBInputAudio(kPid, 1, 2);
        break;
      case 'p':
        VLT_PostAutoSetupNotification("LUMA-K90");
        break;
      default:
        return;  // 'q' or the parent went away
    }
    self.report(std::string("ack ") + command);
  }
}

class NotificationTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(bus.running()); }

  // Starts the observer program and waits until it listens.
  void startObserver() {
    observer = std::make_unique<ChildProcess>(observerProgram);
    ASSERT_EQ(observer->nextLine(), "ready");
  }

  void command(char c) {
    observer->send(c);
    ASSERT_EQ(observer->nextLine(), std::string("ack ") + c);
  }

  // The output-level change serves as a marker: a process receives one
  // sender's signals in order, so whatever arrives before it was sent first.
  std::optional<std::string> lineBeforeMarker() {
    EXPECT_EQ(VLT_SetBoostLevelIndex(kPid, 3), 100u);
    std::optional<std::string> line = observer->nextLine();
    if (line == "boost 3") return std::nullopt;
    EXPECT_EQ(observer->nextLine(), "boost 3");
    return line;
  }

  luma::test::TempHome home;
  luma::test::NoControllers none;
  luma::test::ScopedSessionBus bus;
  std::unique_ptr<ChildProcess> observer;
};

TEST_F(NotificationTest, ChangesReachAnotherProcessUntilUnregistered) {
  startObserver();
  EXPECT_EQ(VLT_SetUSBInputAudio(kPid, 1, 5), 100u);
  EXPECT_EQ(observer->nextLine(), "input 1 5");
  EXPECT_EQ(VLT_SetBoostLevelIndex(kPid, 2), 100u);
  EXPECT_EQ(observer->nextLine(), "boost 2");

  command('u');
  EXPECT_EQ(VLT_SetUSBInputAudio(kPid, 0, 3), 100u);
  EXPECT_EQ(lineBeforeMarker(), std::nullopt);

  command('r');
  EXPECT_EQ(VLT_SetUSBInputAudio(kPid, 2, 6), 100u);
  EXPECT_EQ(observer->nextLine(), "input 2 6");
}

TEST_F(NotificationTest, AProcessReceivesItsOwnNotificationsOnItsLoop) {
  startObserver();
  observer->send('i');
  // The callback runs when the loop dispatches, never inside the setter:
  // the setter's acknowledgement comes first.
  EXPECT_EQ(observer->nextLine(), "ack i");
  EXPECT_EQ(observer->nextLine(), "input 1 2");
}

TEST_F(NotificationTest, ForeignOrMissingProductIdentifiersAreIgnored) {
  startObserver();
  const auto postNotification = [](const std::string &name, const luma::platform::UserInfo &info) {
    return luma::platform::postNotification(luma::framework::kNotificationChannel, name, info);
  };
  const std::string name = "LUMA-K90 InputAudio Change";
  ASSERT_TRUE(postNotification(name, {{"ProductID", 99}, {"Channel", 1}, {"Index", 1}}));
  ASSERT_TRUE(postNotification(name, {{"Channel", 1}, {"Index", 1}}));
  ASSERT_TRUE(postNotification(name, {{"ProductID", 19}, {"Channel", 1}, {"Index", 1}}));
  EXPECT_EQ(lineBeforeMarker(), std::nullopt);
  // The keys are found by name, in any order.
  ASSERT_TRUE(postNotification(name, {{"Index", 4}, {"Channel", 2}, {"ProductID", 20}}));
  EXPECT_EQ(observer->nextLine(), "input 2 4");
}

TEST_F(NotificationTest, AutoSetupIsPostedAndObservedByName) {
  startObserver();
  command('a');
  EXPECT_EQ(VLT_PostAutoSetupNotification("LUMA-K90"), 100u);
  EXPECT_EQ(observer->nextLine(), "autosetup");
  observer->send('p');  // its own post arrives too
  EXPECT_EQ(observer->nextLine(), "ack p");
  EXPECT_EQ(observer->nextLine(), "autosetup");
  // Another device name is another notification.
  EXPECT_EQ(VLT_PostAutoSetupNotification("OTHER"), 100u);
  EXPECT_EQ(lineBeforeMarker(), std::nullopt);
  command('A');
  EXPECT_EQ(VLT_PostAutoSetupNotification("LUMA-K90"), 100u);
  EXPECT_EQ(lineBeforeMarker(), std::nullopt);
  EXPECT_EQ(VLT_PostAutoSetupNotification(nullptr), 102u);
}

// Reads signals with a connection of its own, as any D-Bus program would.
struct RawSignal {
  std::string path, interface, member, name;
  std::vector<std::pair<std::string, int64_t>> userInfo;
};

RawSignal nextSignal(sd_bus *bus) {
  RawSignal out;
  for (int i = 0; i < 100; ++i) {
    sd_bus_message *m = nullptr;
    if (sd_bus_process(bus, &m) > 0 && m != nullptr &&
        sd_bus_message_is_signal(m, luma::framework::kNotificationChannel.interface, nullptr)) {
      out.path = sd_bus_message_get_path(m);
      out.interface = sd_bus_message_get_interface(m);
      out.member = sd_bus_message_get_member(m);
      const char *name = nullptr;
      sd_bus_message_read(m, "s", &name);
      out.name = name;
      sd_bus_message_enter_container(m, 'a', "{sx}");
      const char *key = nullptr;
      int64_t value = 0;
      while (sd_bus_message_read(m, "{sx}", &key, &value) > 0)
        out.userInfo.emplace_back(key, value);
      sd_bus_message_unref(m);
      return out;
    }
    sd_bus_message_unref(m);
    sd_bus_wait(bus, 100000);
  }
  return out;
}

TEST_F(NotificationTest, TheSignalCarriesTheNameAndTheValuesInOrder) {
  sd_bus *bus = nullptr;
  ASSERT_GE(sd_bus_open_user(&bus), 0);
  ASSERT_GE(
      sd_bus_add_match(bus, nullptr, "type='signal',interface='com.veltronic.LUMAK90.Notification'",
                       nullptr, nullptr),
      0);
  EXPECT_EQ(VLT_SetUSBInputAudio(kPid, 2, 3), 100u);
  RawSignal s = nextSignal(bus);
  EXPECT_EQ(s.path, "/com/veltronic/LUMAK90/Notification");
  EXPECT_EQ(s.member, "Posted");
  EXPECT_EQ(s.name, "LUMA-K90 InputAudio Change");
  EXPECT_EQ(s.userInfo, (decltype(s.userInfo){{"ProductID", 20}, {"Channel", 2}, {"Index", 3}}));
  EXPECT_EQ(VLT_SetBoostLevelIndex(kPid, 0), 100u);
  s = nextSignal(bus);
  EXPECT_EQ(s.name, "LUMA-K90 BoostLevel Change");
  EXPECT_EQ(s.userInfo, (decltype(s.userInfo){{"ProductID", 20}, {"Index", 0}}));
  // Storing a value that is not announced sends nothing.
  EXPECT_EQ(VLT_SetPADModeIndex(kPid, 1), 100u);
  EXPECT_EQ(VLT_SetBoostLevelIndex(kPid, 1), 100u);
  EXPECT_EQ(nextSignal(bus).name, "LUMA-K90 BoostLevel Change");
  sd_bus_flush_close_unref(bus);
}

TEST_F(NotificationTest, TheLastPostedChangeIsKeptUntilACallbackRegisters) {
  using luma::framework::UserInfo;
  EXPECT_EQ(VLT_SetUSBInputAudio(kPid, 1, 7), 100u);
  EXPECT_EQ(VLT_SetUSBInputAudio(kPid, 0, 6), 100u);
  ASSERT_NE(inputAudioInfo, nullptr);
  EXPECT_EQ(*static_cast<UserInfo *>(inputAudioInfo),
            (UserInfo{{"ProductID", 20}, {"Channel", 0}, {"Index", 6}}));
  EXPECT_EQ(VLT_SetBoostLevelIndex(kPid, 2), 100u);
  ASSERT_NE(boostLevelInfo, nullptr);
  EXPECT_EQ(*static_cast<UserInfo *>(boostLevelInfo), (UserInfo{{"ProductID", 20}, {"Index", 2}}));
  EXPECT_EQ(midiChannelInfo, nullptr);
  EXPECT_EQ(VLT_RegisterInputAudioChangedCallback(kPid, onInputAudio, nullptr), 100u);
  EXPECT_EQ(inputAudioInfo, nullptr);
  EXPECT_NE(boostLevelInfo, nullptr);
  EXPECT_NE(_VLTFunc, nullptr);
  EXPECT_EQ(InputAudioChangedCallbackFunc[20], &onInputAudio);
  EXPECT_EQ(VLT_UnregisterInputAudioChangedCallback(kPid), 100u);
  EXPECT_EQ(InputAudioChangedCallbackFunc[20], nullptr);
}

TEST(NotificationWithoutBus, RegistrationAnswers100AndPostingDoesNothing) {
  luma::test::TempHome home;
  luma::test::NoControllers none;
  luma::test::TempFolder runtime;
  luma::test::ScopedEnv address("DBUS_SESSION_BUS_ADDRESS",
                                "unix:path=" + runtime.path() + "/none");
  luma::test::ScopedEnv xdg("XDG_RUNTIME_DIR", runtime.path());
  // A process of its own, so that no earlier connection is reused.
  ChildProcess program([](ChildProcess &self) {
    self.report("register " +
                std::to_string(VLT_RegisterInputAudioChangedCallback(kPid, onInputAudio, &self)));
    self.report("fd " + std::to_string(VLT_GetNotificationFd()));
    self.report("set " + std::to_string(VLT_SetUSBInputAudio(kPid, 0, 0)));
    self.report("post " + std::to_string(VLT_PostAutoSetupNotification("LUMA-K90")));
    self.report("dispatch " + std::to_string(VLT_DispatchNotifications()));
  });
  for (const char *expected : {"register 100", "fd -1", "set 101", "post 100", "dispatch -1"})
    EXPECT_EQ(program.nextLine(), expected);
  EXPECT_EQ(program.wait(), 0);
  EXPECT_EQ(home.settings().getInteger("Output0"), 0);
}

}  // namespace
