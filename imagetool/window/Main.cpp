// The image transfer tool's application object, its window and entry point.
#include <juce_gui_basics/juce_gui_basics.h>

#include "imagetool/window/CommandLine.h"
#include "imagetool/window/ImageTool.h"
#include "imagetool/window/Style.h"
#include "imagetool/window/Texts.h"
#include "imagetool/window/Version.h"

namespace luma::imagetool {

class ImageTransferToolApplication : public juce::JUCEApplication {
 public:
  const juce::String getApplicationName() override { return text::kApplicationName; }
  const juce::String getApplicationVersion() override { return text::kVersion; }
  // Each start runs its own instance, since anotherInstanceStarted below does nothing.
  bool moreThanOneInstanceAllowed() override { return true; }

  void initialise(const juce::String &) override {
    mainWindow_ = std::make_unique<MainWindow>(getApplicationName());
    std::vector<std::string> arguments;
    for (const auto &argument : getCommandLineParameterArray())
      arguments.push_back(argument.toStdString());
    // When pictureArgument finds a picture, a relative path is resolved against the working
    // directory, and the window takes it like a dropped file.
    if (const auto picture = pictureArgument(arguments))
      mainWindow_->openFromCommandLine(juce::File::getCurrentWorkingDirectory().getChildFile(
          juce::String::fromUTF8(picture->c_str())));
  }
  // Destroying the window destroys its ImageTool, and with it the settings, whose destructor
  // writes a pending change.
  void shutdown() override { mainWindow_.reset(); }
  void systemRequestedQuit() override { quit(); }
  void anotherInstanceStarted(const juce::String &) override {}

  class MainWindow : public juce::DocumentWindow {
   public:
    explicit MainWindow(const juce::String &title)
        : juce::DocumentWindow(
              title, style::kBackground,
              juce::DocumentWindow::minimiseButton | juce::DocumentWindow::closeButton) {
      setUsingNativeTitleBar(false);
      // Non-owned because the content is a member of tool_. The window takes the content's 600 x
      // 500 size and follows later changes of it.
      setContentNonOwned(&tool_.window, true);
      setResizable(false, false);
      centreWithSize(getWidth(), getHeight());
      setVisible(true);
    }
    // Detaches the content before tool_, which holds it, is destroyed after this body.
    ~MainWindow() override { clearContentComponent(); }
    void openFromCommandLine(const juce::File &file) { tool_.window.openFromCommandLine(file); }
    // The close button quits the whole application by the same route as a system request.
    void closeButtonPressed() override {
      juce::JUCEApplication::getInstance()->systemRequestedQuit();
    }

   private:
    // Built before the constructor body runs, so tool_.window exists when it becomes the content.
    ImageTool tool_;
  };

 private:
  std::unique_ptr<MainWindow> mainWindow_;
};

}  // namespace luma::imagetool

START_JUCE_APPLICATION(luma::imagetool::ImageTransferToolApplication)
