/*
 * Builds the tool's main window content and connects it to the controller. HID events and button
 * clicks go to the exchange object, which calls back through the ExchangeHost methods to send
 * reports, run the time-out timer, enable buttons and show status text. A chosen or dropped file
 * is decoded on the image loader thread, turned into a preview and a device-sized JPEG, and handed
 * to the shared Command. A CommandThread started by startDataSending() then sends the data reports
 * through a HidReportSender. The delete question appears in a separate modal window, and this
 * component also listens to that window's buttons.
 */
#include "MainComponent.h"

#include "HidUtilJuce.h"
#include "ImageConversion.h"
#include "ImageFormats.h"
#include "LogoData.h"
#include "Texts.h"

namespace luma::imagetool {
namespace {

const juce::Colour kBackground(0xFF323232);
const juce::Colour kButtonColour(0xFFE1E1E1);

// Sends the data reports through the HID connection, which it keeps alive
// for as long as a sending thread holds it.
class HidReportSender : public ReportSender {
 public:
  explicit HidReportSender(std::shared_ptr<HidUtil> hid) : hid_(std::move(hid)) {}
  void sendReport(const Report& report) override { hid_->sendReport(report); }

 private:
  std::shared_ptr<HidUtil> hid_;
};

void styleLabel(juce::Label& label, const juce::String& text, float height,
                juce::Justification justification) {
  label.setText(text, juce::dontSendNotification);
  label.setFont(juce::Font(height, juce::Font::plain));
  label.setJustificationType(justification);
  label.setEditable(false, false, false);
  label.setColour(juce::TextEditor::textColourId, juce::Colours::black);
  label.setColour(juce::TextEditor::backgroundColourId, juce::Colour(0x00000000));
}

void styleButton(juce::TextButton& button, const juce::String& text, bool onColour) {
  button.setButtonText(text);
  button.setColour(juce::TextButton::buttonColourId, kButtonColour);
  button.setColour(juce::TextButton::textColourOffId, juce::Colours::black);
  if (onColour) button.setColour(juce::TextButton::textColourOnId, juce::Colours::black);
}

// Qualified so that the call reaches the string version rather than this wrapper.
juce::String extensionOf(const juce::File& file) {
  return luma::imagetool::extensionOf(file.getFullPathName().toStdString());
}

}  // namespace

// exchange_ is given command_ in the initialiser list. The HID connection opens only after the
// widgets exist, with this component as the receiver of device events. Transfer and Delete start
// disabled, and setButtonEnabled lets the exchange turn them on later.
MainComponent::MainComponent(HidUtil::WatcherFactory watcherFactory)
    : command_(std::make_shared<Command>(downscaleStep_)), exchange_(command_, *this) {
  buildWidgets();
  setSize(600, 500);
  hidUtil_ = std::make_shared<HidUtil>(juceMessageThread(), std::move(watcherFactory));
  reportSender_ = std::make_shared<HidReportSender>(hidUtil_);
  hidUtil_->open(this);
  deleteButton_.setEnabled(false);
  transferButton_.setEnabled(false);
  buildDeleteWindow();
  openSettings();
}

// The HID connection is closed before anything else is torn down. saveIfNeeded writes a change
// still waiting for the delayed save.
MainComponent::~MainComponent() {
  hidUtil_->close();
  stopTimer();
  appProperties_.saveIfNeeded();
  appProperties_.closeFiles();
  commandThread_.reset();
  imageLoader_.stopThread(1000);
}

void MainComponent::buildWidgets() {
  imageView_.setScrollBarsShown(false, false);
  // false: the viewport does not own the preview component, which is a member here.
  imageView_.setViewedComponent(&previewComponent_, false);
  styleLabel(imageFrameLabel_, text::kDropHint, 15.0f, juce::Justification::centred);
  imageFrameLabel_.setColour(juce::Label::textColourId, juce::Colours::white);
  imageFrameLabel_.setColour(juce::Label::outlineColourId, juce::Colour(0xFF85A5DC));
  styleLabel(versionLabel_, text::kVersionLine, 10.0f, juce::Justification::centredLeft);
  styleLabel(copyrightLabel_, text::kCopyrightLine, 10.0f, juce::Justification::centredRight);
  styleButton(transferButton_, "Transfer", false);
  styleButton(deleteButton_, "Delete", false);
  styleButton(fileOpenButton_, "Open", true);
  styleLabel(reportLabel_, " ", 15.0f, juce::Justification::centredLeft);
  reportLabel_.setColour(juce::Label::textColourId, juce::Colours::white);
  styleLabel(logoBackLabel_, "", 15.0f, juce::Justification::centredLeft);
  logoBackLabel_.setColour(juce::Label::backgroundColourId, juce::Colours::black);
  const juce::Image logo = juce::ImageCache::getFromMemory(logo_png, logo_pngSize);
  // The button is not resized to the logo; the logo scales with the button and keeps its
  // proportions. Only the normal image is given.
  logoButton_.setImages(false, true, true, logo, 1.0f, {}, {}, 1.0f, {}, {}, 1.0f, {});

  // imageFrameLabel_ is added after imageView_ with the same bounds, so it lies on top of the
  // preview and shows the drop hint until loadImageFile clears it.
  for (juce::Component* c : std::initializer_list<juce::Component*>{
           &imageView_, &imageFrameLabel_, &versionLabel_, &copyrightLabel_,
           &toHardwareGroup_, &transferButton_, &deleteButton_, &fileOpenButton_,
           &reportLabel_, &logoBackLabel_, &logoButton_})
    addAndMakeVisible(c);
  for (juce::Button* b : std::initializer_list<juce::Button*>{
           &transferButton_, &deleteButton_, &fileOpenButton_, &logoButton_})
    b->addListener(this);
}

void MainComponent::buildDeleteWindow() {
  styleLabel(captionLabel_, text::kDeleteQuestion, 15.0f, juce::Justification::centred);
  styleButton(cancelButton_, "Cancel", true);
  styleButton(okButton_, "OK", true);
  // The window's constructor fixes its size at 400 by 150, so for w = 400 the buttons start at x
  // 50 and x 250 in window coordinates, title bar included.
  const int w = deleteAskWindow_.getWidth();
  captionLabel_.setBounds(0, 30, w, 20);
  cancelButton_.setBounds(w / 2 - 150, 80, 100, 32);
  okButton_.setBounds(w / 2 + 50, 80, 100, 32);
  for (juce::Component* c :
       std::initializer_list<juce::Component*>{&captionLabel_, &cancelButton_, &okButton_})
    deleteAskWindow_.addChild(*c);
  cancelButton_.addListener(this);
  okButton_.addListener(this);
}

void MainComponent::openSettings() {
  juce::PropertiesFile::Options options;
  options.applicationName = text::kSettingsAppName;
  options.filenameSuffix = text::kSettingsSuffix;
  options.folderName = text::kSettingsFolder;
  options.osxLibrarySubFolder = text::kLibrarySubFolder;
  options.commonToAllUsers = false;
  options.ignoreCaseOfKeyNames = false;
  options.doNotSave = false;
  // Changes are written 3 seconds after the last setValue; the destructor's saveIfNeeded writes
  // any that are still pending.
  options.millisecondsBeforeSaving = 3000;
  options.storageFormat = juce::PropertiesFile::storeAsXML;
  options.processLock = nullptr;
  appProperties_.setStorageParameters(options);
  userSettings_ = appProperties_.getUserSettings();
}

// Gives the default LookAndFeel_V4 this component's background as its widget background. It
// returns early when the colour already matches, so repeated paints and resizes do not reset the
// scheme each time.
void MainComponent::refreshLookAndFeel() {
  auto* lf = dynamic_cast<juce::LookAndFeel_V4*>(
      &juce::LookAndFeel::getDefaultLookAndFeel());
  if (lf == nullptr) return;
  auto scheme = lf->getCurrentColourScheme();
  if (scheme.getUIColour(juce::LookAndFeel_V4::ColourScheme::widgetBackground) == kBackground)
    return;
  scheme.setUIColour(juce::LookAndFeel_V4::ColourScheme::widgetBackground, kBackground);
  lf->setColourScheme(scheme);
}

void MainComponent::paint(juce::Graphics& g) {
  refreshLookAndFeel();
  g.fillAll(kBackground);
}

void MainComponent::resized() {
  refreshLookAndFeel();
  // Positions are fixed offsets from the centre. At the constructor's 600 by 500, the 240-pixel
  // image box runs from x 180 to 420 and from y 110 to 350.
  const int W = getWidth(), H = getHeight();
  imageView_.setBounds(W / 2 - 120, 110, 240, 240);
  imageFrameLabel_.setBounds(W / 2 - 120, 110, 240, 240);
  versionLabel_.setBounds(0, H - 24, 150, 24);
  copyrightLabel_.setBounds(W - 340, H - 24, 320, 24);
  toHardwareGroup_.setBounds(W / 2 - 240, 390, 510, 72);
  transferButton_.setBounds(W / 2 - 75, 414, 150, 32);
  deleteButton_.setBounds(W / 2 + 155, 414, 80, 32);
  fileOpenButton_.setBounds(W / 2 - 240, 190, 80, 32);
  reportLabel_.setBounds(W / 2 + 130, 110, 160, 240);
  logoBackLabel_.setBounds(0, 0, W, 40);
  logoButton_.setBounds(W - 211, 0, 211, 40);
}

// ---- buttons and drops ---------------------------------------------------

void MainComponent::buttonClicked(juce::Button* button) {
  if (button == &transferButton_) {
    exchange_.startTransfer();
  } else if (button == &deleteButton_) {
    askDelete();
  } else if (button == &cancelButton_) {
    closeDeleteWindow();
    if (exchange_.connected()) {
      if (pictureReady()) transferButton_.setEnabled(true);
      deleteButton_.setEnabled(true);
    }
    fileOpenButton_.setEnabled(true);
  } else if (button == &okButton_) {
    // The question window closes before the delete starts; the buttons that askDelete disabled
    // stay off here.
    closeDeleteWindow();
    exchange_.startDelete();
  } else if (button == &fileOpenButton_) {
    openFile();
  }
}

void MainComponent::askDelete() {
  deleteButton_.setEnabled(false);
  transferButton_.setEnabled(false);
  fileOpenButton_.setEnabled(false);
  clearStatus();
  // Centres the question over the main window in screen coordinates. For a 600 by 500 window at
  // (100, 100) and the 400 by 150 question, the top left is (200, 275).
  const auto main = getTopLevelComponent()->getScreenBounds();
  deleteAskWindow_.setTopLeftPosition(main.getX() + main.getWidth() / 2 - deleteAskWindow_.getWidth() / 2,
                                      main.getY() + main.getHeight() / 2 - deleteAskWindow_.getHeight() / 2);
  deleteAskWindow_.setVisible(true);
  // Modal, with no callback and no deletion when dismissed; it stays until closeDeleteWindow hides
  // it.
  deleteAskWindow_.enterModalState(true, nullptr, false);
}

void MainComponent::closeDeleteWindow() {
  deleteAskWindow_.setVisible(false);
  deleteAskWindow_.exitModalState(0);
}

juce::File MainComponent::chooserStart() const {
  // The chooser starts at the last chosen path when one is stored, is absolute and still exists.
  // Otherwise, or without a valid settings file, it starts in the user's pictures folder.
  if (userSettings_ != nullptr && userSettings_->isValidFile()) {
    const juce::String dir = userSettings_->getValue(text::kLastFileKey, "");
    if (dir.isNotEmpty() && juce::File::isAbsolutePath(dir) && juce::File(dir).exists())
      return juce::File(dir);
  }
  return juce::File::getSpecialLocation(juce::File::userPicturesDirectory);
}

void MainComponent::openFile() {
  clearStatus();
  fileChooser_ = std::make_unique<juce::FileChooser>(
      text::kChooserTitle, chooserStart(), "*.jpg;*.jpeg;*.png;*.gif;*.bmp", true, false, this);
  // false means the user cancelled; the stored path and the ready picture then stay as they were.
  if (!fileChooser_->browseForFileToOpen()) return;
  const juce::File chosen = fileChooser_->getResult();
  if (userSettings_ != nullptr) userSettings_->setValue(text::kLastFileKey, chosen.getFullPathName());
  loadImageFile(chosen);
}

bool MainComponent::isInterestedInFileDrag(const juce::StringArray& files) {
  return files.size() == 1;
}

void MainComponent::filesDropped(const juce::StringArray& files, int, int) {
  // Drops are ignored while an exchange runs or the delete question is open.
  if (exchange_.running() || deleteAskWindow_.isVisible() || files.size() != 1) return;
  const juce::File file(files[0]);
  if (!isSupportedExtension(extensionOf(file).toStdString())) {
    showStatus(text::kUnsupportedFile, kRed);
    return;
  }
  clearStatus();
  loadImageFile(file);
}

// ---- loading -------------------------------------------------------------

void MainComponent::failLoad(const char* text) {
  // Drops the decoded source and the loader's copy, and ends the wait cursor that loadImageFile
  // started.
  sourceImage_ = {};
  imageLoader_.releaseResult();
  juce::MouseCursor::hideWaitCursor();
  showStatus(text, kRed);
}

void MainComponent::loadImageFile(const juce::File& file) {
  const juce::String ext = extensionOf(file);
  // sizeLimitFor gives no value for an unknown extension, so that case reports an unsupported file
  // rather than a size. A file with an empty path counts as 0 bytes.
  const auto limit = sizeLimitFor(ext.toStdString());
  const auto size = static_cast<double>(file.getFullPathName().isEmpty() ? 0 : file.getSize());
  if (!limit || size > *limit) {
    showStatus(limit ? text::kFileTooLarge : text::kUnsupportedFile, kRed);
    return;
  }
  juce::MouseCursor::showWaitCursor();
  repaint();
  // The decode runs on the loader thread, but this call waits for it, so the message thread is
  // held until it ends.
  if (!decodeOnLoaderThread(file, ext)) return failLoad(text::kUnreadableFile);
  sourceImage_ = imageLoader_.result;

  // orientation() is empty for non-JPEG files. The preview and the device picture get the same
  // value, so both turn the same way.
  const auto orientation = imageLoader_.orientation();
  const auto box = imageView_.getLocalBounds();
  juce::Image preview =
      makePreview(sourceImage_, box.getWidth(), box.getHeight(), downscaleStep_, orientation);
  const juce::MemoryBlock encoded = encodeJpeg(makeDevicePicture(
      sourceImage_, deviceImageSize_, command_->downscaleStep(), orientation));
  // A picture the controller cannot hold is refused whole; the previous one
  // stays ready.
  if (!command_->setImage({static_cast<const std::uint8_t*>(encoded.getData()), encoded.getSize()}))
    return failLoad(text::kFileTooLarge);
  // The preview changes only after the Command accepts the picture, so the preview shown stays the
  // one for the ready picture.
  showPreview(preview);

  // The full-size source is released once both derived pictures exist.
  sourceImage_ = {};
  imageLoader_.releaseResult();
  juce::MouseCursor::hideWaitCursor();
  // Transfer comes on only with a connected controller. For a controller that connects later,
  // pictureReady() tells whether a picture is waiting.
  if (exchange_.connected()) transferButton_.setEnabled(true);
  imageFrameLabel_.setText("", juce::dontSendNotification);
}

// Starts the loader, then polls every 500 ms, for up to 20 s, until the thread is seen running or
// has marked itself started. It then waits up to 20 s more for the thread to finish. It succeeds
// only if the thread stopped within 1 s and produced a valid image.
bool MainComponent::decodeOnLoaderThread(const juce::File& file, const juce::String& ext) {
  imageLoader_.setFile(file.getFullPathName(), ext);
  if (!imageLoader_.startThread()) return false;
  // A quick decode may already be over by the time this looks.
  for (int waited = 0; !imageLoader_.isThreadRunning() && !imageLoader_.hasStarted() &&
                       waited < 20000;
       waited += 500)
    juce::Thread::sleep(500);
  imageLoader_.waitForThreadToExit(20000);
  return imageLoader_.stopThread(1000) && imageLoader_.result.isValid();
}

void MainComponent::showPreview(const juce::Image& preview) {
  const auto box = imageView_.getLocalBounds();
  previewComponent_.setImage(preview);
  previewImage_ = preview.createCopy();
  previewComponent_.setSize(preview.getWidth(), preview.getHeight());
  // Centres the preview in the view box: a 240 by 160 preview in the 240 by 240 box sits at (0,
  // 40). Centring is skipped while the preview or the box has no width.
  if (preview.getWidth() > 0 && box.getWidth() > 0)
    previewComponent_.setTopLeftPosition((box.getWidth() - preview.getWidth()) / 2,
                                         (box.getHeight() - preview.getHeight()) / 2);
  imageView_.repaint();
}

// ---- HID listener and time-out --------------------------------------------

void MainComponent::deviceRemoved() { exchange_.deviceRemoved(); }

void MainComponent::deviceAdded() { exchange_.deviceAdded(); }

// The report bytes come from the HidUtil instance's input buffer rather than from an argument;
// with no instance the event is dropped.
void MainComponent::inputReportReceived() {
  const HidUtil* hid = HidUtil::instance();
  if (hid == nullptr) return;
  exchange_.reportReceived({hid->inputBuffer(), hid->inputLength()});
}

void MainComponent::timerCallback() { exchange_.timeout(); }

// ---- ExchangeHost ----------------------------------------------------------

void MainComponent::sendReport(const Report& report) { hidUtil_->sendReport(report); }

// One timer serves every exchange time-out. Starting it again replaces the pending time-out, and
// timerCallback hands its expiry to the exchange.
void MainComponent::startTimeout(int milliseconds) { startTimer(milliseconds); }

void MainComponent::stopTimeout() { stopTimer(); }

// The new thread starts before it replaces commandThread_, so the previous CommandThread is
// released only after its successor runs.
void MainComponent::startDataSending() {
  auto next = std::make_unique<CommandThread>(command_, reportSender_);
  next->startThread();
  commandThread_ = std::move(next);
}

// The text is read as UTF-8 and coloured with a full ARGB value.
void MainComponent::showStatus(const std::string& text, std::uint32_t argb) {
  reportLabel_.setText(juce::String::fromUTF8(text.c_str()), juce::dontSendNotification);
  reportLabel_.setColour(juce::Label::textColourId, juce::Colour(argb));
}

void MainComponent::clearStatus() {
  reportLabel_.setText("", juce::dontSendNotification);
}

void MainComponent::setButtonEnabled(Button button, bool enabled) {
  switch (button) {
    case Button::Transfer: transferButton_.setEnabled(enabled); break;
    case Button::Delete: deleteButton_.setEnabled(enabled); break;
    case Button::Open: fileOpenButton_.setEnabled(enabled); break;
  }
}

// A picture counts as ready once a preview has been stored, and showPreview stores one only after
// the Command has accepted the picture.
bool MainComponent::pictureReady() const { return previewImage_.isValid(); }

}  // namespace luma::imagetool
