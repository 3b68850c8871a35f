/*
 * Builds and lays out the window's widgets and keeps them in step with the panel, whose change
 * callback runs showPanel. Presses reach the session first: Transfer directly, Delete before the
 * question window opens, Open before a file is chosen. A chosen, dropped or command-line file goes
 * through loadImageFile, which asks the session to start and runs the background load. finishLoad
 * then hands the JPEG to the session and shows the preview. The session decides each step; this
 * class shows its answers.
 */
#include "imagetool/window/MainComponent.h"

#include "imagetool/window/DropRules.h"
#include "imagetool/window/Logo.h"
#include "imagetool/window/PictureBrowser.h"
#include "imagetool/window/Style.h"
#include "imagetool/window/Texts.h"
#include "imagetool/window/Version.h"

namespace luma::imagetool {

MainComponent::MainComponent(ToolSession &session, Panel &panel, LastFileSettings &settings,
                             PicturePreparer &preparer)
    : session_(session), panel_(panel), settings_(settings), load_(preparer) {
  buildWidgets();
  setSize(600, 500);
  // The question window reports its answer here, and answerDelete passes it on to the session.
  deleteAskWindow_.onAnswer = [this](bool confirmed) { answerDelete(confirmed); };
  // Registered after buildWidgets, because the callback sets the widgets; the call below shows the
  // starting state without waiting for a change.
  panel_.onChange([this] { showPanel(); });
  showPanel();
}

MainComponent::~MainComponent() {
  // The panel outlives this component in ImageTool, so a later change must not call into a
  // destroyed object.
  panel_.onChange(nullptr);
}

void MainComponent::buildWidgets() {
  imageView_.setScrollBarsShown(false, false);
  // Not owned by the viewport, because previewComponent_ is a member.
  imageView_.setViewedComponent(&previewComponent_, false);
  style::label(imageFrameLabel_, text::kDropHint, 15.0f, juce::Justification::centred);
  imageFrameLabel_.setColour(juce::Label::textColourId, juce::Colours::white);
  imageFrameLabel_.setColour(juce::Label::outlineColourId, style::kAccent);
  style::label(versionLabel_, text::kVersionLine, 10.0f, juce::Justification::centredLeft);
  style::label(copyrightLabel_, text::kCopyrightLine, 10.0f, juce::Justification::centredRight);
  style::button(transferButton_, "Transfer", false);
  style::button(deleteButton_, "Delete", false);
  style::button(fileOpenButton_, "Open", true);
  style::label(reportLabel_, " ", 14.0f, juce::Justification::centredLeft);
  // Long texts wrap onto more lines instead of being squeezed.
  reportLabel_.setMinimumHorizontalScale(1.0f);
  style::label(connectionLabel_, "", 13.0f, juce::Justification::centredLeft);
  style::label(logoBackLabel_, "", 15.0f, juce::Justification::centredLeft);
  logoBackLabel_.setColour(juce::Label::backgroundColourId, juce::Colours::black);
  // Drawn at the 211 x 40 size that logoButton_ gets in resized.
  const juce::Image logo = drawLogo(211, 40);
  // The button keeps the logo's proportions and rescales it with its own size.
  logoButton_.setImages(false, true, true, logo, 1.0f, {}, {}, 1.0f, {}, {}, 1.0f, {});

  for (juce::Component *c : std::initializer_list<juce::Component *>{
           &imageView_, &imageFrameLabel_, &versionLabel_, &copyrightLabel_, &toHardwareGroup_,
           &transferButton_, &deleteButton_, &fileOpenButton_, &reportLabel_, &logoBackLabel_,
           &logoButton_, &connectionLabel_})
    addAndMakeVisible(c);
  shade_.setName("shade");
  // Added last and hidden, so it lies over every other child; showPanel shows it only while the
  // delete question is open.
  addChildComponent(shade_);
  transferButton_.onClick = [this] { session_.transferPressed(); };
  deleteButton_.onClick = [this] { askDelete(); };
  fileOpenButton_.onClick = [this] { openFile(); };
}

// Mirrors the button-state table and the status line.
void MainComponent::showPanel() {
  transferButton_.setEnabled(panel_.enabled(Button::Transfer));
  deleteButton_.setEnabled(panel_.enabled(Button::Delete));
  fileOpenButton_.setEnabled(panel_.enabled(Button::Open));
  const StatusLine &status = panel_.status();
  reportLabel_.setText(juce::String::fromUTF8(status.text.c_str()), juce::dontSendNotification);
  reportLabel_.setColour(juce::Label::textColourId, juce::Colour(status.argb));
  // The shade follows the session's delete question and is updated whenever the panel changes.
  shade_.setVisible(session_.deleteQuestionOpen());
  const bool connected = session_.connected();
  connectionLabel_.setText(connected ? text::kConnected : text::kNotConnected,
                           juce::dontSendNotification);
  connectionLabel_.setColour(juce::Label::textColourId,
                             juce::Colour(connected ? 0xFF8FD88Fu : 0xFFB4B4B4u));
}

void MainComponent::refreshLookAndFeel() {
  // Only a LookAndFeel_V4 default has a colour scheme to adjust; any other is left as it is.
  auto *lf = dynamic_cast<juce::LookAndFeel_V4 *>(&juce::LookAndFeel::getDefaultLookAndFeel());
  if (lf == nullptr) return;
  auto scheme = lf->getCurrentColourScheme();
  // Returns early once the scheme already has the window background, so the scheme is set once
  // rather than on every paint and resize.
  if (scheme.getUIColour(juce::LookAndFeel_V4::ColourScheme::widgetBackground) ==
      style::kBackground)
    return;
  scheme.setUIColour(juce::LookAndFeel_V4::ColourScheme::widgetBackground, style::kBackground);
  lf->setColourScheme(scheme);
}

void MainComponent::paint(juce::Graphics &g) {
  refreshLookAndFeel();
  g.fillAll(style::kBackground);
}

void MainComponent::resized() {
  refreshLookAndFeel();
  // Fixed layout for the 600 x 500 content. With W = 600 the picture box spans x 180 to 420, and
  // the status line starts at x 428, 166 wide.
  const int W = getWidth(), H = getHeight();
  imageView_.setBounds(W / 2 - 120, 110, 240, 240);
  imageFrameLabel_.setBounds(W / 2 - 120, 110, 240, 240);
  versionLabel_.setBounds(0, H - 24, 150, 24);
  copyrightLabel_.setBounds(W - 340, H - 24, 320, 24);
  toHardwareGroup_.setBounds(W / 2 - 240, 390, 510, 72);
  transferButton_.setBounds(W / 2 - 75, 414, 150, 32);
  deleteButton_.setBounds(W / 2 + 155, 414, 80, 32);
  fileOpenButton_.setBounds(W / 2 - 240, 190, 80, 32);
  reportLabel_.setBounds(W / 2 + 128, 110, W / 2 - 134, 240);
  connectionLabel_.setBounds(W / 2 - 232, 414, 150, 32);
  logoBackLabel_.setBounds(0, 0, W, 40);
  logoButton_.setBounds(W - 211, 0, 211, 40);
  // Covers the whole content, so it dims every control.
  shade_.setBounds(getLocalBounds());
}

// ---- presses and drops -----------------------------------------------------

void MainComponent::askDelete() {
  // The session is told first. The question then opens centred over the whole top-level window,
  // not only this content.
  session_.deletePressed();
  deleteAskWindow_.askOver(getTopLevelComponent()->getScreenBounds());
}

void MainComponent::answerDelete(bool confirmed) {
  if (confirmed)
    session_.deleteConfirmed();
  else
    session_.deleteCancelled();
}

void MainComponent::openFile() {
  // The session hears of the press before any dialog, even when the user then cancels.
  session_.openPressed();
  const juce::String patterns = "*.jpg;*.jpeg;*.png;*.gif;*.bmp";
  juce::File chosen;
  // A native dialog when one exists, else the tool's own browser in its own window; a cancel in
  // either returns without loading.
  if (juce::FileChooser::isPlatformDialogAvailable()) {
    fileChooser_ = std::make_unique<juce::FileChooser>(
        text::kChooserTitle, settings_.chooserStart(), patterns, true, false, this);
    if (!fileChooser_->browseForFileToOpen()) return;
    chosen = fileChooser_->getResult();
  } else {
    chosen = browseForPicture(text::kChooserTitle, settings_.chooserStart(), patterns);
    // An empty File from browseForPicture means cancelled.
    if (chosen == juce::File()) return;
  }
  // Remembered before loading, so even a file that then fails becomes the next start of the
  // chooser.
  settings_.remember(chosen);
  loadImageFile(chosen);
}

bool MainComponent::isInterestedInFileDrag(const juce::StringArray &files) {
  // Takes any drag with files, so a drop of several can still be answered.
  return takesDrag(static_cast<std::size_t>(files.size()));
}

void MainComponent::filesDropped(const juce::StringArray &files, int, int) {
  std::vector<std::string> paths;
  for (const auto &f : files) paths.push_back(f.toStdString());
  // Loads only when the session accepts the drop, and then only the first name.
  if (session_.fileDropped(paths)) loadImageFile(juce::File(files[0]));
}

void MainComponent::openFromCommandLine(const juce::File &file) {
  // Goes through the same check as a drop of one file.
  if (session_.fileDropped({file.getFullPathName().toStdString()})) loadImageFile(file);
}

// ---- loading ---------------------------------------------------------------

void MainComponent::loadImageFile(const juce::File &file) {
  // When the session refuses to start, nothing changes, not even the cursor.
  if (!session_.loadStarted()) return;
  juce::MouseCursor::showWaitCursor();
  // The SafePointer turns null if this component is destroyed before the load completes, and the
  // callback then drops the result.
  const juce::Component::SafePointer<MainComponent> self(this);
  const juce::String name = file.getFileName();
  const bool started =
      load_.start(file, imageView_.getLocalBounds(), [self, name](const auto &prepared) {
        if (self != nullptr) self->finishLoad(prepared, name);
      });
  // A load that could not start is reported as unreadable through the same path, which also
  // restores the cursor.
  if (!started) finishLoad({PictureFailure::Unreadable, {}, {}}, name);
}

void MainComponent::finishLoad(const PreparedPicture &prepared, const juce::String &fileName) {
  // Restores the cursor on success and on failure alike.
  juce::MouseCursor::hideWaitCursor();
  // The failure goes to the session with the file's name, for the status text.
  if (prepared.failure) return session_.pictureFailed(*prepared.failure, fileName.toStdString());
  // A view over devicePicture's bytes, made without copying them here.
  const std::span<const std::uint8_t> jpeg{
      static_cast<const std::uint8_t *>(prepared.devicePicture.getData()),
      prepared.devicePicture.getSize()};
  // When the session rejects the picture, the earlier preview stays.
  if (!session_.pictureLoaded(jpeg)) return;
  showPreview(prepared.preview);
  // Clears the drop hint once a picture is shown.
  imageFrameLabel_.setText("", juce::dontSendNotification);
}

void MainComponent::showPreview(const juce::Image &preview) {
  const auto box = imageView_.getLocalBounds();
  previewComponent_.setImage(preview);
  previewComponent_.setSize(preview.getWidth(), preview.getHeight());
  // Centres the preview in the box; a 240 x 180 preview goes to (0, 30). This is skipped for an
  // empty preview or before the viewport has a size.
  if (preview.getWidth() > 0 && box.getWidth() > 0)
    previewComponent_.setTopLeftPosition((box.getWidth() - preview.getWidth()) / 2,
                                         (box.getHeight() - preview.getHeight()) / 2);
  imageView_.repaint();
}

}  // namespace luma::imagetool
