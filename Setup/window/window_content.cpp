#include "Setup/window/window_content.h"

#include <iterator>

#include "Setup/views/geometry.h"

namespace luma::setup {

namespace {

constexpr const char *kArrowPictures[] = {
    "p32_route_MIXER_In_gray",       "p32_route_MIXER_In_blue",
    "p32_route_MIXER_out_gray",      "p32_route_MIXER_out_blue",
    "p32_route_MIXER_In_light_gray", "p32_route_MIXER_out_light_gray"};
constexpr const char *kControllerRoutePictures[] = {
    "p32_route_AI_in_gray",          "p32_route_AI_in_blue_cert",
    "p32_route_AI_out_gray",         "p32_route_AI_out_blue_cert",
    "p32_route_AI_in_gray",          "p32_route_AI_in_blue_not_cert",
    "p32_route_AI_out_gray_not_cert", "p32_route_AI_out_blue_not_cert"};
constexpr const char *kComputerRoutePictures[] = {
    "p32_route_PC_in_gray",           "p32_route_PC_out_gray_cert",
    "p32_route_PC_in_gray_disconnect", "p32_route_PC_out_gray_not_cert",
    "p32_route_PC_in_gray_not_cert",  "p32_route_PC_in_gray_cert"};
constexpr const char *kConnectionPictures[] = {"p32_connect_in", "p32_connect_out"};
constexpr const char *kMixerFramePictures[] = {
    "p32_frame_inputselector",   "p32_frame_Control_Tone",   "p32_frame_Control_Tone2",
    "p32_frame_MIX_REC_OUT",     "p32_frame_TC4",            "p32_frame_Post_CH1_Fader",
    "p32_frame_Post_CH2_Fader",  "p32_frame_CH3FD",          "p32_frame_CH4FD",
    "p32_frame_Cross_Fader_A",   "p32_frame_Cross_Fader_B",  "p32_frame_MIC",
    "p32_frame_AUX",             "p32_frame_Input"};

// Layout from the bottom left of the window.
constexpr int kTabStripY = 729;  // 45 pixels below the top
constexpr int kArrowAreaX = 400;
constexpr int kArrowAreaY = 420;
constexpr int kArrowAreaHeight = 250;
constexpr int kArrowWidth = 36;
constexpr int kArrowHeight = 200;

// The routing pop-up buttons stand on the page's rows, 32 pixels apart,
// right of the "USB" row labels; each list opens just below its button.
constexpr int kPopupX = 404;
constexpr int kPopupWidth = 184;
constexpr int kPopupHeight = 20;
constexpr int kFirstRowY = 350;
constexpr int kRowStep = 32;
constexpr int kOutputLevelY = 162;  // under the "USB Level" heading
constexpr int kMidiChannelX = 195;
constexpr int kMidiChannelY = 10;
constexpr int kMidiChannelWidth = 86;

juce::Rectangle<int> popupPlace(int channel) {
  if (channel == kOutputLevelPopup) return {kPopupX, kOutputLevelY, kPopupWidth, kPopupHeight};
  if (channel == kMidiChannelPopup)
    return {kMidiChannelX, kMidiChannelY, kMidiChannelWidth, kPopupHeight};
  return {kPopupX, kFirstRowY - kRowStep * channel, kPopupWidth, kPopupHeight};
}

}  // namespace

WindowContent::WindowContent(ViewOwner &owner, const PictureSource &pictures,
                             const TextSource &texts, std::string appDeviceName)
    : owner_(owner),
      pictures_(pictures),
      texts_(texts),
      back_(pictures, texts, std::move(appDeviceName)),
      tabs_(owner, pictures, texts),
      connect_(back_, texts),
      flash_(owner, pictures),
      mixer_(back_),
      centreLine_(back_),
      controllerRoute_(back_),
      computerRoute_(back_),
      selectionFrame_(owner, pictures, texts) {
  setSize(BackView::kWidth, BackView::kHeight);
  place(back_, 0, 0, BackView::kWidth, BackView::kHeight);
  place(tabs_, 0, kTabStripY, TabView::kWidth, TabView::kHeight);
  place(computerRoute_, 30, 420, 240, 130);
  place(connect_, 30, 560, ConnectView::kWidth, ConnectView::kHeight);
  connect_.addAndMakeVisible(flash_);
  flash_.setBounds(fromBottomLeft(FlashIcon::kX, FlashIcon::kY, FlashIcon::kSize,
                                  FlashIcon::kSize, ConnectView::kHeight));
  place(centreLine_, 280, 400, 20, 280);
  place(controllerRoute_, 310, 420, 80, 250);
  place(mixer_, kArrowAreaX, kArrowAreaY, 200, kArrowAreaHeight);
  mixer_.setImage(pictures.picture("p32_mixer"));
  for (auto &arrow : arrows_) arrow = std::make_unique<ImageView>(back_);
  for (size_t i = 0; i < arrows_.size(); ++i) {
    mixer_.addChildComponent(*arrows_[i]);
    arrows_[i]->setBounds(fromBottomLeft(static_cast<int>(i) * kArrowWidth, 40, kArrowWidth,
                                         kArrowHeight, kArrowAreaHeight));
  }
  addChildComponent(selectionFrame_);
  // The frames are drawn over the mixer picture, which stands at the top
  // left of its view.
  const juce::Image mixerPicture = pictures.picture("p32_mixer");
  selectionFrame_.setBounds(mixer_.getX(), mixer_.getY(), mixerPicture.getWidth(),
                            mixerPicture.getHeight());
  for (size_t channel = 0; channel < popups_.size(); ++channel) {
    auto &button = popups_[channel];
    button = std::make_unique<PulldownView>(owner, pictures, texts, entries_);
    button->setChannel(static_cast<int>(channel), 0);
    const auto place = popupPlace(static_cast<int>(channel));
    addChildComponent(*button);
    button->setBounds(fromBottomLeft(place.getX(), place.getY(), place.getWidth(),
                                     place.getHeight(), BackView::kHeight));
  }
}

WindowContent::~WindowContent() {
  list_.reset();
  caution_.reset();
}

void WindowContent::ownerReady() {
  back_.setOwner(owner_);
  connect_.setOwner(owner_);
}

void WindowContent::place(juce::Component &child, int x, int y, int w, int h) {
  addAndMakeVisible(child);
  child.setBounds(fromBottomLeft(x, y, w, h, BackView::kHeight));
}

void WindowContent::showPicture(ImageView &view, const char *name) {
  view.setImage(pictures_.picture(name));
  view.setVisible(true);
}

void WindowContent::showCentreLine(std::optional<std::string> picture) {
  if (!picture) {
    centreLine_.setVisible(false);
    return;
  }
  showPicture(centreLine_, picture->c_str());
}

void WindowContent::showRoutingPictures(bool shown) {
  mixer_.setVisible(shown);
  connect_.setVisible(shown);
}

void WindowContent::showRoutes(std::optional<int> controllerRoute,
                               std::optional<int> computerRoute) {
  controllerRoute_.setVisible(false);
  computerRoute_.setVisible(false);
  if (controllerRoute) showPicture(controllerRoute_, kControllerRoutePictures[*controllerRoute]);
  if (computerRoute) showPicture(computerRoute_, kComputerRoutePictures[*computerRoute]);
}

// Each arrow keeps its x and width and takes the page's y.
void WindowContent::showArrows(std::optional<ArrowPictures> arrows) {
  for (auto &arrow : arrows_) arrow->setVisible(false);
  if (!arrows) {
    connect_.setVisible(false);
    return;
  }
  for (size_t i = 0; i < arrows_.size(); ++i) {
    ImageView &arrow = *arrows_[i];
    arrow.setBounds(fromBottomLeft(arrow.getX(), arrows->arrowY, arrow.getWidth(),
                                   arrow.getHeight(), kArrowAreaHeight));
    showPicture(arrow, kArrowPictures[arrows->arrows[i]]);
  }
  connect_.setImage(pictures_.picture(kConnectionPictures[arrows->connection]));
  connect_.setVisible(true);
}

PulldownView *WindowContent::popup(int channel) {
  if (channel < 0 || channel >= static_cast<int>(popups_.size())) return nullptr;
  return popups_[static_cast<size_t>(channel)].get();
}

void WindowContent::setPopup(int channel, int index) {
  if (auto *button = popup(channel)) button->setChannel(channel, index);
}

void WindowContent::setPopupCertify(int channel, int32_t level) {
  if (auto *button = popup(channel)) button->setCertify(level);
}

void WindowContent::repaintPopup(int channel) {
  if (auto *button = popup(channel)) button->repaint();
}

void WindowContent::showPopup(int channel, bool shown) {
  if (auto *button = popup(channel)) button->setVisible(shown);
}

void WindowContent::openList(int channel, int current, int32_t certifyLevel) {
  list_ = std::make_unique<MenuView>(owner_, pictures_, texts_, entries_, channel, current,
                                     certifyLevel, BackView::kHeight);
  addAndMakeVisible(*list_);
  list_->toFront(false);
}

// The list may be the one whose mouse-up led here; JUCE lets a component
// be deleted from inside its own mouse callback.
void WindowContent::closeList() { list_.reset(); }

void WindowContent::moveInList(int direction) {
  if (list_) list_->keyDown2(direction);
}

void WindowContent::openCaution(int channel, int warning, uint32_t result) {
  caution_ = std::make_unique<CautionView>(owner_, pictures_, texts_, channel, warning,
                                           static_cast<int>(result), BackView::kHeight);
  addAndMakeVisible(*caution_);
  caution_->toFront(false);
}

void WindowContent::closeCautionWindow() { caution_.reset(); }

void WindowContent::showSelectionFrame(std::optional<std::string> picture) {
  if (!picture) {
    selectionFrame_.setVisible(false);
    return;
  }
  selectionFrame_.setImage(pictures_.picture(picture->c_str()));
  selectionFrame_.setVisible(true);
}

void WindowContent::showMixerFrame(std::optional<int> frame) {
  constexpr int kFrameCount = static_cast<int>(std::size(kMixerFramePictures));
  if (!frame || *frame < 0 || *frame >= kFrameCount) {
    showSelectionFrame(std::nullopt);
    return;
  }
  showSelectionFrame(std::string(kMixerFramePictures[*frame]));
}

// Key presses of the window reach the owner, which drives an open list.
bool WindowContent::keyPressed(const juce::KeyPress &key) {
  return owner_.keyDown2(key.getKeyCode());
}

void WindowContent::paintOverChildren(juce::Graphics &) {
  if (painted_) return;
  painted_ = true;
  if (onFirstPaint) onFirstPaint();
}

}  // namespace luma::setup
