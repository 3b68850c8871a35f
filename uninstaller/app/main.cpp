// The Uninstaller application: no window of its own besides its alerts,
// one pass of the uninstall flow, then it quits.
#include <juce_gui_basics/juce_gui_basics.h>

#include "platform/admin_runner.h"
#include "platform/own_executable.h"
#include "platform/system_restart.h"
#include "uninstaller/app/juce_alerts.h"
#include "uninstaller/flow/app_controller.h"

namespace luma::uninstaller {

class UninstallerApplication : public juce::JUCEApplication {
 public:
  const juce::String getApplicationName() override { return "Uninstaller"; }
  const juce::String getApplicationVersion() override { return "1.0.0"; }
  bool moreThanOneInstanceAllowed() override { return true; }

  // The pass runs here, its alerts in modal loops of their own; the quit
  // it ends with is the first message the main loop handles.
  void initialise(const juce::String &) override { runPass(); }
  void shutdown() override {}
  void systemRequestedQuit() override { quit(); }
  void anotherInstanceStarted(const juce::String &) override {}

 private:
  void runPass() {
    JuceAlerts alerts;
    platform::PkexecRunner runner(!platform::runningAsAdministrator());
    platform::LogindRestartRequester restart;
    {
      AppController controller(
          {alerts, runner, restart, platform::ownApplicationBundle().value_or("")});
      controller.applicationDidFinishLaunching();
      controller.applicationWillTerminate();
    }
    quit();
  }
};

}  // namespace luma::uninstaller

START_JUCE_APPLICATION(luma::uninstaller::UninstallerApplication)
