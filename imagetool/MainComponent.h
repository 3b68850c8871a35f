// The content of the tool's window: the picture area that takes a dropped
// file, the Open button, the status line and the Transfer and Delete buttons.
// It owns the HID connection, the exchange with the controller and the
// picture loading, and remembers the last opened file.
#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

#include "Command.h"
#include "CommandThread.h"
#include "DeleteAskWindow.h"
#include "Exchange.h"
#include "HidUtil.h"
#include "ImageLoader.h"

namespace luma::imagetool {

class MainComponent : public juce::Component,
                      public juce::FileDragAndDropTarget,
                      public HidHandler,
                      public juce::Timer,
                      public juce::Button::Listener,
                      private ExchangeHost {
 public:
  explicit MainComponent(HidUtil::WatcherFactory watcherFactory = makeHidDeviceWatcher);
  ~MainComponent() override;

  void paint(juce::Graphics& g) override;
  void resized() override;

  bool isInterestedInFileDrag(const juce::StringArray& files) override;
  void filesDropped(const juce::StringArray& files, int x, int y) override;

  void deviceRemoved() override;
  void deviceAdded() override;
  void inputReportReceived() override;
  void timerCallback() override;
  void buttonClicked(juce::Button* button) override;

  // The whole load of one picture file; the outcome shows in the window.
  void loadImageFile(const juce::File& file);

  const Exchange& exchange() const { return exchange_; }
  Exchange& exchange() { return exchange_; }
  const juce::Image& preview() const { return previewImage_; }
  const DeleteAskWindow& deleteAskWindow() const { return deleteAskWindow_; }
  juce::PropertiesFile* userSettings() const { return userSettings_; }
  CommandThread* commandThread() const { return commandThread_.get(); }
  // Where the next Open starts: the last chosen file, else the Pictures folder.
  juce::File chooserStart() const;

 private:
  // ExchangeHost
  void sendReport(const Report& report) override;
  void startTimeout(int milliseconds) override;
  void stopTimeout() override;
  void startDataSending() override;
  void showStatus(const std::string& text, std::uint32_t argb) override;
  void setButtonEnabled(Button button, bool enabled) override;
  bool pictureReady() const override;

  void buildWidgets();
  void buildDeleteWindow();
  void openSettings();
  void openFile();
  void askDelete();
  void closeDeleteWindow();
  // Decodes the file on the loader thread; true when it gave a picture.
  bool decodeOnLoaderThread(const juce::File& file, const juce::String& ext);
  void showPreview(const juce::Image& preview);
  void failLoad(const char* text);
  void clearStatus();
  void refreshLookAndFeel();

  juce::Image sourceImage_;
  juce::Image previewImage_;
  ImageLoader imageLoader_;
  juce::ImageComponent previewComponent_{"preview_image"};
  const int deviceImageSize_ = 240;
  std::unique_ptr<juce::FileChooser> fileChooser_;
  const float downscaleStep_ = 0.7f;
  DeleteAskWindow deleteAskWindow_;
  juce::TextButton cancelButton_{"cancel button"};
  juce::TextButton okButton_{"ok button"};
  juce::Label captionLabel_{"caption label"};
  std::shared_ptr<Command> command_;
  std::shared_ptr<HidUtil> hidUtil_;
  std::shared_ptr<ReportSender> reportSender_;
  Exchange exchange_;
  juce::ApplicationProperties appProperties_;
  juce::PropertiesFile* userSettings_ = nullptr;
  std::unique_ptr<CommandThread> commandThread_;

  juce::Viewport imageView_{"image view"};
  juce::Label imageFrameLabel_{"image frame label"};
  juce::Label versionLabel_{"version label"};
  juce::Label copyrightLabel_{"copyright label"};
  juce::GroupComponent toHardwareGroup_{"to hardware group", "To Hardware"};
  juce::TextButton transferButton_{"transfer button"};
  juce::TextButton deleteButton_{"delete button"};
  juce::TextButton fileOpenButton_{"file open button"};
  juce::Label reportLabel_{"report label"};
  juce::Label logoBackLabel_{"logo back label"};
  juce::ImageButton logoButton_{"logo"};
};

}  // namespace luma::imagetool
