// The image transfer tool's application object, its window and entry point.
#include <juce_gui_basics/juce_gui_basics.h>

#include "MainComponent.h"
#include "Texts.h"

namespace luma::imagetool {

class ImageTransferToolApplication : public juce::JUCEApplication {
 public:
  const juce::String getApplicationName() override { return text::kApplicationName; }
  const juce::String getApplicationVersion() override { return text::kVersion; }
  bool moreThanOneInstanceAllowed() override { return true; }

  void initialise(const juce::String&) override {
    // The window builds its MainComponent, which opens the HID connection and the settings as it
    // is constructed.
    mainWindow_ = std::make_unique<MainWindow>(getApplicationName());
  }
  // Resetting the window destroys MainComponent, whose destructor closes the HID connection and
  // writes pending settings.
  void shutdown() override { mainWindow_.reset(); }
  void systemRequestedQuit() override { quit(); }
  void anotherInstanceStarted(const juce::String&) override {}

  class MainWindow : public juce::DocumentWindow {
   public:
    explicit MainWindow(const juce::String& title)
        : juce::DocumentWindow(title, juce::Colour(0xFF323232),
                               juce::DocumentWindow::minimiseButton |
                                   juce::DocumentWindow::closeButton) {
      setUsingNativeTitleBar(false);
      // The window owns the content and resizes to fit it, so getWidth() and getHeight() already
      // give the content's size plus the title bar when it is centred.
      setContentOwned(new MainComponent(), true);
      setResizable(false, false);
      centreWithSize(getWidth(), getHeight());
      setVisible(true);
    }
    // The close button quits the whole application through the normal quit request, which leads to
    // shutdown().
    void closeButtonPressed() override {
      juce::JUCEApplication::getInstance()->systemRequestedQuit();
    }
  };

 private:
  std::unique_ptr<MainWindow> mainWindow_;
};

}  // namespace luma::imagetool

START_JUCE_APPLICATION(luma::imagetool::ImageTransferToolApplication)
