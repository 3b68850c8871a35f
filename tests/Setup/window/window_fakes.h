// What the window controller's tests put around it: views that record what
// they were told, a controller table whose count the test sets, a host
// that records the window's requests, and a clock that only counts.
#pragma once

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Setup/window/window_host.h"
#include "Setup/window/window_views.h"
#include "platform/clock.h"

namespace luma::setup::testing {

// Each view call except showLinkStatus appends one text line to `told`, in call order, numbers in
// decimal. Tests then check an exact line with was() or the latest line of a kind with last().
class RecordingViews : public WindowViews {
 public:
  std::vector<std::string> told;

  bool was(const std::string &line) const {
    return std::find(told.begin(), told.end(), line) != told.end();
  }
  // The last line that starts with `prefix`, or "" when none.
  std::string last(const std::string &prefix) const {
    for (auto it = told.rbegin(); it != told.rend(); ++it)
      if (it->rfind(prefix, 0) == 0) return *it;
    return "";
  }

  void selectTab(int tab) override { say("selectTab " + n(tab)); }
  void setBackTab(int page) override { say("setBackTab " + n(page)); }
  void setBackCertify(int32_t level) override { say("setBackCertify " + n(level)); }
  void setBackUsbPort(int port) override { say("setBackUsbPort " + n(port)); }
  void setBackFirmVer(uint32_t version) override { say("setBackFirmVer " + n(version)); }
  void setBackNoFirmVer() override { say("setBackNoFirmVer"); }
  void setBackFxType(int type) override { say("setBackFxType " + n(type)); }
  void repaintBack() override { say("repaintBack"); }
  void repaintConnection() override { say("repaintConnection"); }
  LinkStatus link;
  int linkShown = 0;
  // Kept apart from `told`: `link` holds the last status shown and `linkShown` counts the calls,
  // so a test can check both the content and how many times it was shown.
  void showLinkStatus(const LinkStatus &status) override {
    link = status;
    ++linkShown;
  }
  void setPopup(int channel, int index) override { say("setPopup " + n(channel) + " " + n(index)); }
  void setPopupCertify(int channel, int32_t level) override {
    say("setPopupCertify " + n(channel) + " " + n(level));
  }
  void repaintPopup(int channel) override { say("repaintPopup " + n(channel)); }
  void showPopup(int channel, bool shown) override {
    say("showPopup " + n(channel) + (shown ? " shown" : " hidden"));
  }
  void openList(int channel, int current, int32_t level) override {
    say("openList " + n(channel) + " " + n(current) + " " + n(level));
  }
  void closeList() override { say("closeList"); }
  void moveInList(int direction) override { say("moveInList " + n(direction)); }
  void openCaution(int channel, int warning, uint32_t result) override {
    say("openCaution " + n(channel) + " " + n(warning) + " " + n(result));
  }
  void closeCautionWindow() override { say("closeCautionWindow"); }
  // An empty optional is told as "hidden", the same way in showCentreLine below.
  void showSelectionFrame(std::optional<std::string> picture) override {
    say("selectionFrame " + picture.value_or("hidden"));
  }
  void showCentreLine(std::optional<std::string> picture) override {
    say("centreLine " + picture.value_or("hidden"));
  }
  void showRoutingPictures(bool shown) override {
    say(std::string("routingPictures ") + (shown ? "shown" : "hidden"));
  }
  void showRoutes(std::optional<int> controller, std::optional<int> computer) override {
    // With a controller the line carries both numbers, e.g. controller 2 and computer 1 give
    // "routes 2 1". Only `controller` decides between the two forms.
    say(controller ? "routes " + n(*controller) + " " + n(*computer) : "routes hidden");
  }
  void showArrows(std::optional<ArrowPictures> arrows) override {
    if (!arrows) {
      say("arrows hidden");
      return;
    }
    std::string line = "arrows";
    // Arrows {1, 3} with arrowY 40 are told as "arrows 1 3 y40".
    for (int arrow : arrows->arrows) line += " " + n(arrow);
    say(line + " y" + n(arrows->arrowY));
  }
  void showMixerFrame(std::optional<int> frame) override {
    say(frame ? "mixerFrame " + n(*frame) : "mixerFrame hidden");
  }
  void hideEffectFrames() override { say("hideEffectFrames"); }
  // Any page other than kEffects is told as "preferences".
  void showPageControls(PageControls page, bool shown) override {
    say(std::string(page == PageControls::kEffects ? "effects " : "preferences ") +
        (shown ? "shown" : "hidden"));
  }

 private:
  template <typename Number>
  static std::string n(Number value) {
    return std::to_string(value);
  }
  void say(std::string line) { told.push_back(std::move(line)); }
};

// `connected` is what is on the bus, and `latest` is what the window last saw. Only plug() and
// checkUSBAudio() change `latest`, so a test can change `connected` and the window sees it only at
// its next check.
class FakePresence : public ControllerPresence {
 public:
  int32_t connected = 0;  // controllers on the bus
  int32_t latest = 0;     // what the last check found
  uint16_t hotplugProductId = 0;
  bool released = false;

  // A hot-plug event: the table is refilled.
  void plug(int32_t count) {
    connected = count;
    latest = count;
  }

  void startHotplug(uint16_t productId) override { hotplugProductId = productId; }
  // Copies `connected` into `latest` and returns it.
  int32_t checkUSBAudio() override { return latest = connected; }
  int32_t latestCount() const override { return latest; }
  // Indexes below `latest` get distinct non-null fake handles, e.g. index 2 gives 0x1200. Indexes
  // at or past `latest` give nullptr.
  VLTDeviceInterfaceRef handle(uint32_t index) const override {
    if (index >= static_cast<uint32_t>(latest)) return nullptr;
    return reinterpret_cast<VLTDeviceInterfaceRef>(0x1000 + 0x100 * index);
  }
  void releaseUSBAudio() override { released = true; }
  std::string serial = "K90A00123";
  // Every index below `latest` reports the same serial; any index past it gets "".
  std::string serialNumber(uint32_t index) const override {
    return index < static_cast<uint32_t>(latest) ? serial : "";
  }
};

// moveWindow stores the origin that windowOrigin then returns. `observed` maps a notification name
// to its handler, so a test can call the handler to play a post. Registering a name again replaces
// its handler.
class FakeHost : public WindowHost {
 public:
  WindowOrigin centred{100, 200};
  WindowOrigin origin{};
  std::map<std::string, std::function<void()>> observed;
  int imageToolOpened = 0;
  bool terminated = false;

  WindowOrigin centredOrigin() const override { return centred; }
  void moveWindow(WindowOrigin where) override { origin = where; }
  WindowOrigin windowOrigin() const override { return origin; }
  void observeNotification(const std::string &name, std::function<void()> handler) override {
    observed[name] = std::move(handler);
  }
  void openImageTool() override { ++imageToolOpened; }
  void terminate() override { terminated = true; }
};

// now() always returns the default TimePoint. sleepFor returns at once and records the duration,
// so tests check waits without waiting.
class CountingClock : public platform::Clock {
 public:
  std::vector<std::chrono::milliseconds> sleeps;
  TimePoint now() const override { return TimePoint{}; }
  void sleepFor(std::chrono::milliseconds duration) override { sleeps.push_back(duration); }
};

}  // namespace luma::setup::testing
