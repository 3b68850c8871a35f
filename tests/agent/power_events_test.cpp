// Sleep and wake from logind's PrepareForSleep signal, sent on a private bus
// that stands in for the system bus.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include <poll.h>
#include <systemd/sd-bus.h>

#include "platform/power_events.h"
#include "tests/support/installed_package.h"
#include "tests/support/temp_folder.h"

namespace luma::platform {
namespace {

using namespace std::chrono_literals;

// The fixture runs a private bus and points DBUS_SYSTEM_BUS_ADDRESS at it, so code that opens the
// system bus reaches this bus. A second connection, logind_, owns org.freedesktop.login1 and sends
// signals as that name.
class PowerEventsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // An empty address means the private bus did not start; every later step needs it.
    ASSERT_FALSE(bus_.address().empty()) << "no private bus";
    setenv("DBUS_SYSTEM_BUS_ADDRESS", bus_.address().c_str(), 1);
    ASSERT_GE(sd_bus_new(&logind_), 0);
    sd_bus_set_address(logind_, bus_.address().c_str());
    // As a bus client the connection registers with the bus and gets a unique name, which
    // sd_bus_request_name needs.
    sd_bus_set_bus_client(logind_, 1);
    ASSERT_GE(sd_bus_start(logind_), 0);
    // Owning this name is what separates logind_ from the "other" connection in
    // SignalsFromOthersAreIgnored.
    ASSERT_GE(sd_bus_request_name(logind_, "org.freedesktop.login1", 0), 0);
  }
  void TearDown() override {
    if (logind_ != nullptr) sd_bus_flush_close_unref(logind_);
    unsetenv("DBUS_SYSTEM_BUS_ADDRESS");
  }

  // The signal's single boolean is true before sleep and false after wake. Flushing writes it out
  // before the test begins polling.
  void prepareForSleep(bool starting) {
    ASSERT_GE(
        sd_bus_emit_signal(logind_, "/org/freedesktop/login1", "org.freedesktop.login1.Manager",
                           "PrepareForSleep", "b", static_cast<int>(starting)),
        0);
    sd_bus_flush(logind_);
  }

  // Dispatches until `count` events arrived or a second passed.
  void waitForEvents(PowerEvents &events, size_t count) {
    luma::test::waitUntil(
        [&] {
          // The zero timeout keeps poll from blocking. dispatch runs only when the descriptor is
          // readable, and waitUntil retries until the count is reached or one second passes.
          pollfd ready{events.fd(), POLLIN, 0};
          if (poll(&ready, 1, 0) > 0) events.dispatch();
          return received_.size() >= count;
        },
        1s);
  }

  luma::test::TempFolder folder_;
  luma::test::PrivateSessionBus bus_{folder_.path(), false};
  sd_bus *logind_ = nullptr;
  std::vector<PowerEvents::Event> received_;
};

TEST_F(PowerEventsTest, SleepAndWakeArriveInOrder) {
  auto events = listenForPrepareForSleep([this](PowerEvents::Event e) { received_.push_back(e); });
  ASSERT_NE(events, nullptr);
  prepareForSleep(true);
  prepareForSleep(false);
  waitForEvents(*events, 2);
  // A true signal then a false one must map to WillSleep then HasPoweredOn, in that order.
  EXPECT_EQ(received_, (std::vector<PowerEvents::Event>{PowerEvents::Event::WillSleep,
                                                        PowerEvents::Event::HasPoweredOn}));
}

TEST_F(PowerEventsTest, SignalsFromOthersAreIgnored) {
  auto events = listenForPrepareForSleep([this](PowerEvents::Event e) { received_.push_back(e); });
  ASSERT_NE(events, nullptr);
  sd_bus *other = nullptr;
  ASSERT_GE(sd_bus_new(&other), 0);
  sd_bus_set_address(other, bus_.address().c_str());
  sd_bus_set_bus_client(other, 1);
  ASSERT_GE(sd_bus_start(other), 0);
  // This connection does not own org.freedesktop.login1. Its false signal would otherwise arrive
  // first as HasPoweredOn, ahead of the WillSleep sent on the next line.
  sd_bus_emit_signal(other, "/org/freedesktop/login1", "org.freedesktop.login1.Manager",
                     "PrepareForSleep", "b", 0);
  sd_bus_flush_close_unref(other);
  prepareForSleep(true);
  waitForEvents(*events, 1);
  EXPECT_EQ(received_, std::vector<PowerEvents::Event>{PowerEvents::Event::WillSleep});
}

}  // namespace
}  // namespace luma::platform
