// The uninstaller's alerts as JUCE alert windows, run modally on the
// message thread: the message is the alert's bold title, the informative
// text the line below it.
#pragma once

#include "uninstaller/flow/alerts.h"

namespace luma::uninstaller {

class JuceAlerts : public Alerts {
 public:
  bool confirm(const std::string &message, const std::string &firstButton,
               const std::string &secondButton) override;
  void inform(const std::string &message, const std::string &informative,
              const std::string &button) override;
};

}  // namespace luma::uninstaller
