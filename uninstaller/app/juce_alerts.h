// The uninstaller's alerts as JUCE alert windows, run modally on the
// message thread: the message is the alert's bold title, the informative
// text the line below it.
#pragma once

#include "uninstaller/app/alert_look.h"
#include "uninstaller/flow/alerts.h"

namespace luma::uninstaller {

// Alerts in the uninstaller's look, which is the default look while this
// object lives.
class JuceAlerts : public Alerts {
 public:
  JuceAlerts();
  ~JuceAlerts() override;
  JuceAlerts(const JuceAlerts &) = delete;
  JuceAlerts &operator=(const JuceAlerts &) = delete;

  bool confirm(const std::string &message, const std::string &firstButton,
               const std::string &secondButton) override;
  void inform(const std::string &message, const std::string &informative,
              const std::string &button) override;

 private:
  AlertLook look_;
};

}  // namespace luma::uninstaller
