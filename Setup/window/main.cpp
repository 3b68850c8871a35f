// LUMA-K90 Setup: the application object, its one window and the entry
// point. The settings file's start rules run before the window exists.
#include <juce_gui_basics/juce_gui_basics.h>

#include <chrono>

#include "Setup/binding/init_binding.h"
#include "Setup/binding/wrappers.h"
#include "Setup/resources/bundle_pictures.h"
#include "Setup/resources/bundle_texts.h"
#include "Setup/window/desktop_host.h"
#include "Setup/window/profile_menu.h"
#include "Setup/window/fitted_content.h"
#include "Setup/window/window_content.h"
#include "Setup/window/window_controller.h"
#include "Setup/window/window_settings.h"
#include "common/fx_catalogue/fx_catalogue.h"
#include "common/language/japanese_font.h"
#include "common/program_bundle.h"
#include "platform/log.h"
#include "protocol/usb_identity.h"

namespace luma::setup {

namespace {

// This is captured during static initialisation, before initialise() runs, so the first-paint log
// measures from close to the start of the process.
const auto kProcessStart = std::chrono::steady_clock::now();
constexpr const char *kApplicationName = "LUMA-K90 Setup";
constexpr short kReadable = 1;  // POLLIN

// Each bundle key has a fallback: the device name falls back to the protocol's name, the display
// name to the device name, and the product ID to the protocol's ID. The initial tab is read from
// the settings file for that device.
WindowConfig readWindowConfig() {
  const platform::PlistDict info = common::ownBundleInfo();
  WindowConfig config;
  config.deviceName = info.getString("Device Name").value_or(protocol::kDeviceName);
  config.appDeviceName =
      info.getString("Application Display Device Name").value_or(config.deviceName);
  config.productId =
      static_cast<uint16_t>(info.getInteger("ProductID").value_or(protocol::kProductId));
  config.settingsPath = common::settingsFilePath(config.deviceName);
  config.initTab = readInitialTab(config.settingsPath);
  return config;
}

// A localized format ("Hardware", "About", "Quit") with the display name.
juce::String withName(const TextSource &texts, const char *key, const std::string &name) {
  const juce::String format = texts.text(TextTable::kLocalizable, key);
  // "%@" is replaced by the name; a format without it gets the name after a space.
  return format.contains("%@") ? format.replace("%@", name) : format + " " + juce::String(name);
}

// The application menu (About and Quit) and the Profiles menu.
class SetupMenu : public juce::MenuBarModel {
 public:
  // Item IDs start at 1 because JUCE's popup menus reserve 0 for no selection.
  enum Item { kAbout = 1, kQuit };

  SetupMenu(WindowController &controller, const TextSource &texts, std::string appDeviceName)
      : controller_(controller),
        texts_(texts),
        name_(std::move(appDeviceName)),
        profiles_(texts, [this] { controller_.reloadSettings(); }) {}

  juce::StringArray getMenuBarNames() override { return {juce::String(name_), profiles_.title()}; }
  juce::PopupMenu getMenuForIndex(int index, const juce::String &) override {
    if (index == 1) return profiles_.menu();
    juce::PopupMenu menu;
    menu.addItem(kAbout, withName(texts_, "About", name_));
    menu.addSeparator();
    menu.addItem(kQuit, withName(texts_, "Quit", name_));
    return menu;
  }
  void menuItemSelected(int item, int) override {
    // The profile menu gets the first look at every ID, so an ID it claims never reaches About or
    // Quit.
    if (profiles_.itemSelected(item)) return;
    if (item == kAbout) controller_.about();
    if (item == kQuit) controller_.quit();
  }

 private:
  WindowController &controller_;
  const TextSource &texts_;
  std::string name_;
  ProfileMenu profiles_;
};

// JUCE draws every text in one family: Japanese texts need a family that
// holds their characters.
void useFontForTexts(const TextSource &texts) {
  // The "Input" text of the common table decides whether the language needs a Japanese family;
  // with no such family installed, the default typeface stays.
  if (!common::needsJapaneseFont(texts.text(TextTable::kCommon, "Input"))) return;
  const juce::String family = common::installedJapaneseFamily();
  if (family.isNotEmpty())
    juce::LookAndFeel::getDefaultLookAndFeel().setDefaultSansSerifTypefaceName(family);
}

// The effect catalogue's slider names come from the bundle's tables.
void useTextsForEffectNames(const TextSource &texts) {
  // The lookup keeps a reference to the window's texts, so it is only valid while the window
  // lives.
  fx::installTextLookup([&texts](std::string_view table, std::string_view key) {
    // Any table name other than "Localizable" reads from the common table.
    const TextTable which = table == "Localizable" ? TextTable::kLocalizable : TextTable::kCommon;
    const juce::String name(key.data(), key.size());
    return texts.text(which, name).toStdString();
  });
}

class SetupWindow : public juce::DocumentWindow, private juce::Timer {
 public:
  // Members are built in declaration order: content_ receives controller_ before controller_ is
  // constructed, and host_ and presence_ exist before they go into WindowParts.
  explicit SetupWindow(WindowConfig config)
      : juce::DocumentWindow(
            kApplicationName, juce::Colours::black,
            juce::DocumentWindow::minimiseButton | juce::DocumentWindow::closeButton),
        content_(controller_, controller_, pictures_, texts_, config.appDeviceName),
        host_(*this, config.deviceName),
        controller_(config,
                    WindowParts{content_, content_.effectViews(), content_.preferenceViews(),
                                presence_, host_, platform::systemClock()}),
        menu_(controller_, texts_, config.appDeviceName) {
    useFontForTexts(texts_);
    useTextsForEffectNames(texts_);
    setName(withName(texts_, "Hardware", config.appDeviceName));
    setMenuBar(&menu_);
    setUsingNativeTitleBar(false);
    // fitted_ is a member, so the window does not own it; true sizes the window to it.
    setContentNonOwned(&fitted_, true);
    setResizable(false, false);
    content_.setPreferenceActions(controller_);
    content_.onQuitKey = [this] { controller_.quit(); };
    content_.onFirstPaint = [] {
      const auto elapsed = std::chrono::steady_clock::now() - kProcessStart;
      platform::logf("first window painted after %lld ms",
                     static_cast<long long>(
                         std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count()));
    };
    // The controller starts before the content is told its owner is ready and before library
    // notifications can arrive; ticking begins last.
    controller_.start();
    content_.ownerReady();
    watchLibraryNotifications();
    setVisible(true);
    // Focus is taken only after setVisible(), because a hidden component cannot take it.
    content_.tabs().grabKeyboardFocus();
    startTimer(kTickMilliseconds);
  }

  ~SetupWindow() override {
    // Members are destroyed before the DocumentWindow base, so the descriptor, menu bar and
    // content are detached here first.
    if (libraryFd_ >= 0) juce::LinuxEventLoop::unregisterFdCallback(libraryFd_);
    setMenuBar(nullptr);
    clearContentComponent();
  }

  // The close button goes through the controller's quit rather than closing the window directly.
  void closeButtonPressed() override { controller_.quit(); }

 private:
  // The library's change callbacks run when its descriptor is readable.
  void watchLibraryNotifications() {
    libraryFd_ = VLT_GetNotificationFd();
    // With no descriptor from the library, no change callbacks are watched.
    if (libraryFd_ < 0) return;
    juce::LinuxEventLoop::registerFdCallback(
        libraryFd_, [](int) { VLT_DispatchNotifications(); }, kReadable);
  }

  // The timer drives the controller's periodic work every kTickMilliseconds.
  void timerCallback() override { controller_.tick(); }

  // The bundle's artwork and string tables.
  const std::string resources_ = common::ownResourcesFolder();
  BundlePictures pictures_{juce::File(resources_)};
  BundleTexts texts_{resources_};
  WindowContent content_;
  FittedContent fitted_{content_};
  DeviceTablePresence presence_;
  DesktopWindowHost host_;
  WindowController controller_;
  SetupMenu menu_;
  int libraryFd_ = -1;
};

}  // namespace

class SetupApplication : public juce::JUCEApplication {
 public:
  const juce::String getApplicationName() override { return kApplicationName; }
  const juce::String getApplicationVersion() override { return LUMA_SETUP_VERSION; }
  // Each start gets its own window; the notice of a second instance is ignored.
  bool moreThanOneInstanceAllowed() override { return true; }

  void initialise(const juce::String &) override {
    platform::setLogIdentifier("LUMA-K90-Setup");
    WindowConfig config = readWindowConfig();
    // The library's load result only goes into the config; the window is created either way.
    config.libraryLoaded = InitZMXSetup();
    window_ = std::make_unique<SetupWindow>(std::move(config));
  }
  void shutdown() override { window_.reset(); }
  void systemRequestedQuit() override {
    // An OS quit request takes the same path as the close button; without a window the application
    // quits at once.
    if (window_)
      window_->closeButtonPressed();
    else
      quit();
  }
  void anotherInstanceStarted(const juce::String &) override {}

 private:
  std::unique_ptr<SetupWindow> window_;
};

}  // namespace luma::setup

START_JUCE_APPLICATION(luma::setup::SetupApplication)
