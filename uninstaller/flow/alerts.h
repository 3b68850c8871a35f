// The two alerts of the uninstaller, shown modally. The window layer shows
// them; tests answer them.
#pragma once

#include <string>

namespace luma::uninstaller {

class Alerts {
 public:
  virtual ~Alerts() = default;
  // A question with two buttons; true when the first one was chosen.
  virtual bool confirm(const std::string &message, const std::string &firstButton,
                       const std::string &secondButton) = 0;
  // A message with a smaller informative text and one button.
  virtual void inform(const std::string &message, const std::string &informative,
                      const std::string &button) = 0;
};

}  // namespace luma::uninstaller
