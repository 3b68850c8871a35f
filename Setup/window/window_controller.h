// The setup utility's window controller: start-up, the 0.2-second tick
// that follows the controllers and their switches, the connect handling
// that sends the utility's settings to a new controller, the tabs, the
// About data, keyboard routing to an open list, quitting.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "Setup/binding/change_callbacks.h"
#include "Setup/pages/controller_state.h"
#include "Setup/pages/effect_page.h"
#include "Setup/pages/effect_views.h"
#include "Setup/pages/link_status.h"
#include "Setup/pages/preference_views.h"
#include "Setup/pages/preferences_page.h"
#include "Setup/pages/routing_page.h"
#include "Setup/views/view_owner.h"
#include "Setup/window/window_host.h"
#include "Setup/window/window_views.h"
#include "platform/clock.h"

namespace luma::setup {

inline constexpr int kConnectHoldOffTicks = 20;
inline constexpr int kTickMilliseconds = 200;
inline constexpr int kLogoButton = 3;

// Bundle values and start-up facts the controller is given.
struct WindowConfig {
  std::string deviceName;      // "Device Name"
  std::string appDeviceName;   // "Application Display Device Name"
  uint16_t productId = 0;      // "ProductID", for hot-plug matching
  std::string settingsPath;    // the user's settings file
  bool libraryLoaded = false;  // the settings library was bound
  int initTab = 0;             // from readInitialTab
};

struct WindowParts {
  WindowViews &views;
  EffectViews &effectViews;
  PreferenceViews &preferenceViews;
  ControllerPresence &presence;
  WindowHost &host;
  platform::Clock &clock;
};

class WindowController : public ViewOwner,
                         public OutputChangeListener,
                         public EffectActions,
                         public PreferenceActions {
 public:
  WindowController(WindowConfig config, WindowParts parts);

  // Start-up in its order; the caller then runs tick() every 0.2 s.
  void start();
  void tick();
  void quit();
  void about();
  void autoStart();
  // The stored settings changed behind the pages (a profile was switched
  // to): every page reads them again and shows them.
  void reloadSettings();

  int getTab() const { return state_.currentTab; }
  bool timerOn() const { return timerOn_; }
  uint32_t versionNumber() const { return versionNumber_; }
  const ControllerState &state() const { return state_; }
  int invalidCount() const { return invalidCount_; }
  bool isVendorCommandEnabled() const { return effects_.isVendorCommandEnabled(); }
  const EffectPage &effects() const { return effects_; }
  const LinkStatus &linkStatus() const { return link_; }

  // ViewOwner.
  bool isZMXSetup() const override { return config_.libraryLoaded; }
  bool ifConnected() const override { return state_.connected(); }
  uint8_t getSw(int index) const override;
  bool getBuildNumberState() const override { return buildNumberState_; }
  void changeTab(int tab) override;
  void setBuildNumberState(bool full) override { buildNumberState_ = full; }
  void setPulldownMenu(int popup) override;
  void closeCaution() override { routing_.closeCaution(); }
  void setOutput(int popup, int value, bool doCommand) override;
  void setSliderPosition(int popup, int select) override;
  void setMixerFrame(int entry) override { routing_.setMixerFrame(entry); }
  void setParamLabel(int index, int channel) override;
  void setMaxMinLabel(int index, int channel) override;
  void setValueLabel(int index, int channel) override;
  void pressBankBtn(int index) override;
  void setEffectArea(int slot) override;
  void hideEffectArea(int slot) override;
  bool keyDown2(int keyCode) override;

  // OutputChangeListener: changes reported by the library's callbacks.
  void setOutput(uint32_t output, uint32_t value, bool doCommand) override;

  // PreferenceActions: the Pref page's controls.
  void onCheckBox(PreferenceBox box, bool on) override;
  void onRadioButton(PreferencePair pair, RadioButton button, bool on) override;
  void onSliderChange(PreferenceSlider slider, int value) override;
  const Preferences &preferences() const { return preferences_.values(); }
  // EffectActions: the FX page's sliders, switches and save question.
  void effectSliderMoved(int channel, int item, int value) override;
  void effectSwitchClicked(EffectSwitch which, int slot) override;
  void saveQuestionAnswered(int button) override;

 private:
  struct TickFlags {
    bool update = false;
    bool certify = false;
  };

  void placeWindow();
  void applyOutput(int popup, int value, bool doCommand);
  // Runs a change the user made; when one of its requests did not reach
  // the controller, the state line names the setting.
  template <typename Change>
  void userChange(SettingLabel setting, Change change);
  // The state line after a change of the controller count, and after the
  // status reads of a tick (`answered`: none of them failed).
  void readControllerIdentity();
  void statusReadsAnswered(bool answered);
  void showLink();
  void getDeviceConfig();
  void updateDeviceConfig();
  void getDeviceInfo(int device, TickFlags &flags);
  void handCertify();
  void showFirmware();
  int popupValue(int channel) const;

  WindowConfig config_;
  WindowViews &views_;
  ControllerPresence &presence_;
  WindowHost &host_;
  ControllerState state_;
  RoutingPage routing_;
  EffectPage effects_;
  PreferencesPage preferences_;

  bool timerOn_ = false;
  bool buildNumberState_ = false;
  bool connectPending_ = false;  // forces the next tick's connect handling
  int invalidCount_ = 0;
  uint32_t toggle_ = 0;
  uint32_t versionNumber_ = 0;
  std::array<std::array<uint8_t, 4>, VLT_DEVICE_TABLE_SIZE> inputSelector_{};
  LinkStatus link_;
  bool answering_ = true;
  std::optional<LinkStatus> linkShown_;
};

}  // namespace luma::setup
