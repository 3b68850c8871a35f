#include "Setup/window/window_content.h"

#include <iterator>

#include "Setup/views/geometry.h"
#include "Setup/views/routing_layout.h"
#include "platform/log.h"

namespace luma::setup {

namespace {

constexpr const char *kArrowPictures[] = {
    "p32_route_MIXER_In_gray",  "p32_route_MIXER_In_blue",       "p32_route_MIXER_out_gray",
    "p32_route_MIXER_out_blue", "p32_route_MIXER_In_light_gray", "p32_route_MIXER_out_light_gray"};
constexpr const char *kControllerRoutePictures[] = {
    "p32_route_AI_in_gray",           "p32_route_AI_in_blue_cert",
    "p32_route_AI_out_gray",          "p32_route_AI_out_blue_cert",
    "p32_route_AI_in_gray",           "p32_route_AI_in_blue_not_cert",
    "p32_route_AI_out_gray_not_cert", "p32_route_AI_out_blue_not_cert"};
constexpr const char *kComputerRoutePictures[] = {"p32_route_PC_in_gray",
                                                  "p32_route_PC_out_gray_cert",
                                                  "p32_route_PC_in_gray_disconnect",
                                                  "p32_route_PC_out_gray_not_cert",
                                                  "p32_route_PC_in_gray_not_cert",
                                                  "p32_route_PC_in_gray_cert"};
constexpr const char *kConnectionPictures[] = {"p32_connect_in", "p32_connect_out"};
constexpr const char *kMixerFramePictures[] = {"p32_frame_inputselector",
                                               "p32_frame_Control_Tone",
                                               "p32_frame_Control_Tone2",
                                               "p32_frame_MIX_REC_OUT",
                                               "p32_frame_TC4",
                                               "p32_frame_Post_CH1_Fader",
                                               "p32_frame_Post_CH2_Fader",
                                               "p32_frame_CH3FD",
                                               "p32_frame_CH4FD",
                                               "p32_frame_Cross_Fader_A",
                                               "p32_frame_Cross_Fader_B",
                                               "p32_frame_MIC",
                                               "p32_frame_AUX",
                                               "p32_frame_Input"};

// Layout from the bottom left of the window. The tab strip stands on the
// page's top edge, so the selected tab runs into the page.
constexpr int kTabStripY = BackView::kHeight - BackView::kTabBandHeight;
// The routing pictures. The routes run along the page's rows (one row of
// the pictures is one page row, centred on it): the computer's between the
// deck labels and the "USB" labels, the centre line after it, the
// controller's between the "USB" labels and the mixer column. The mixer
// picture stands above the rows with the arrows into or out of its columns
// just above it, the connection view at the top left.
constexpr int kRoutesHeight = routing::kRowStep * routing::kInputRows;
constexpr int kRoutesY = routing::rowCentreY(0) + routing::kRowStep / 2 - kRoutesHeight;
constexpr int kComputerRouteX = 66;
constexpr int kComputerRouteWidth = 200;
constexpr int kCentreLineX = 290;
constexpr int kCentreLineWidth = 16;
constexpr int kControllerRouteX = 358;
constexpr int kControllerRouteWidth = 44;
constexpr int kMixerX = 108;  // left of the Input page's switch sketch
constexpr int kMixerY = 415;
constexpr int kMixerWidth = 360;
constexpr int kMixerHeight = 150;
constexpr int kConnectX = 10;
constexpr int kConnectY = 600;
// The arrows stand over the mixer picture's columns: the four channel
// strips and the REC OUT / CH4 column on its right (centres from the
// mixer's left edge).
constexpr int kArrowCentres[] = {87, 143, 199, 255, 322};
constexpr int kArrowWidth = 18;
constexpr int kArrowHeight = 28;
// The pages' arrow heights (40 into the mixer, 26 out of it) less this is
// the arrows' bottom above the mixer's top.
constexpr int kArrowLift = 30;

}  // namespace

WindowContent::WindowContent(ViewOwner &owner, EffectActions &effectActions,
                             const PictureSource &pictures, const TextSource &texts,
                             std::string appDeviceName)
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
      selectionFrame_(owner, pictures, texts),
      effectControls_(owner, effectActions, pictures, texts, entries_),
      stateLine_(texts) {
  setSize(BackView::kWidth, BackView::kHeight);
  place(back_, 0, 0, BackView::kWidth, BackView::kHeight);
  place(tabs_, 0, kTabStripY, TabView::kWidth, TabView::kHeight);
  place(computerRoute_, kComputerRouteX, kRoutesY, kComputerRouteWidth, kRoutesHeight);
  place(connect_, kConnectX, kConnectY, ConnectView::kWidth, ConnectView::kHeight);
  connect_.addAndMakeVisible(flash_);
  flash_.setBounds(ConnectView::iconArea());
  place(centreLine_, kCentreLineX, kRoutesY, kCentreLineWidth, kRoutesHeight);
  place(controllerRoute_, kControllerRouteX, kRoutesY, kControllerRouteWidth, kRoutesHeight);
  place(mixer_, kMixerX, kMixerY, kMixerWidth, kMixerHeight);
  mixer_.setImage(pictures.picture("p32_mixer"));
  for (auto &arrow : arrows_) {
    arrow = std::make_unique<ImageView>(back_);
    addChildComponent(*arrow);
  }
  addChildComponent(selectionFrame_);
  selectionFrame_.setBounds(mixer_.getBounds());
  for (size_t channel = 0; channel < popups_.size(); ++channel) {
    auto &button = popups_[channel];
    button = std::make_unique<PulldownView>(owner, pictures, texts, entries_);
    button->setChannel(static_cast<int>(channel), 0);
    const auto place = routing::popupFrame(static_cast<int>(channel));
    addChildComponent(*button);
    button->setBounds(fromBottomLeft(place.getX(), place.getY(), place.getWidth(),
                                     place.getHeight(), BackView::kHeight));
  }
  {
    // The FX page's controls over the whole window, shown with the page.
    addChildComponent(effectControls_);
    effectControls_.setBounds(getLocalBounds());
  }

  // The Pref page's controls cover the page; the page shows them.
  preferenceControls_ = std::make_unique<PreferenceControls>(owner, pictures, texts, entries_);
  addChildComponent(*preferenceControls_);
  preferenceControls_->setBounds(getLocalBounds());

  // The state line along the bottom, over every page.
  place(stateLine_, 0, 0, BackView::kWidth, StateLine::kHeight);

  // Tab goes from the tab strip through the shown page's controls in
  // reading order (JUCE orders the rest top to bottom, left to right).
  back_.setWantsKeyboardFocus(false);
  tabs_.setExplicitFocusOrder(1);
  setFocusContainerType(FocusContainerType::keyboardFocusContainer);
  juce::Desktop::getInstance().addFocusChangeListener(this);
}

void WindowContent::setBackTab(int page) {
  back_.setTab(page);
  // The focused control may have gone with its page: the tab strip takes
  // the focus then.
  auto *focused = juce::Component::getCurrentlyFocusedComponent();
  const bool focusHere = focused != nullptr && isParentOf(focused) && focused->isShowing();
  if (!focusHere && tabs_.isShowing()) tabs_.grabKeyboardFocus();
  globalFocusChanged(nullptr);  // the tab strip's ring follows its tab
}

namespace {

constexpr int kRingGap = 2;
constexpr float kRingThickness = 2.0f;
const juce::Colour kRingColour = juce::Colour::fromRGB(0, 90, 200);

}  // namespace

namespace {

class WrappingFocusTraverser : public juce::KeyboardFocusTraverser {
 public:
  juce::Component *getNextComponent(juce::Component *current) override {
    if (auto *next = juce::KeyboardFocusTraverser::getNextComponent(current)) return next;
    return end(current, true);
  }
  juce::Component *getPreviousComponent(juce::Component *current) override {
    if (auto *previous = juce::KeyboardFocusTraverser::getPreviousComponent(current))
      return previous;
    return end(current, false);
  }

 private:
  juce::Component *end(juce::Component *current, bool first) {
    auto *container = current != nullptr ? current->findKeyboardFocusContainer() : nullptr;
    if (container == nullptr) return nullptr;
    const auto all = getAllComponents(container);
    if (all.empty()) return nullptr;
    return first ? all.front() : all.back();
  }
};

}  // namespace

std::unique_ptr<juce::ComponentTraverser> WindowContent::createKeyboardFocusTraverser() {
  return std::make_unique<WrappingFocusTraverser>();
}

juce::Rectangle<int> WindowContent::focusRing() const {
  auto *focused = juce::Component::getCurrentlyFocusedComponent();
  if (focused == nullptr || !isParentOf(focused) || !focused->isShowing()) return {};
  juce::Rectangle<int> area = focused->getLocalBounds();
  if (auto *own = dynamic_cast<FocusRingArea *>(focused))
    area = own->focusRingArea().translated(-focused->getX(), -focused->getY());
  return getLocalArea(focused, area).expanded(kRingGap + 1);
}

void WindowContent::globalFocusChanged(juce::Component *) {
  const juce::Rectangle<int> ring = focusRing();
  if (ring == ringShown_) return;
  repaint(ringShown_);
  repaint(ring);
  ringShown_ = ring;
}

// Every line shown is logged too.
void WindowContent::showLinkStatus(const LinkStatus &status) {
  stateLine_.setStatus(status);
  platform::logf("state line: %s", stateLine_.text().toRawUTF8());
  connect_.setLink(status.link);
  // The FX page's first note depends on a controller being there.
  if (back_.page() == 2) back_.repaint();
}

WindowContent::~WindowContent() {
  juce::Desktop::getInstance().removeFocusChangeListener(this);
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
  if (!shown)
    for (auto &arrow : arrows_) arrow->setVisible(false);
}

void WindowContent::showRoutes(std::optional<int> controllerRoute,
                               std::optional<int> computerRoute) {
  controllerRoute_.setVisible(false);
  computerRoute_.setVisible(false);
  if (controllerRoute) showPicture(controllerRoute_, kControllerRoutePictures[*controllerRoute]);
  if (computerRoute) showPicture(computerRoute_, kComputerRoutePictures[*computerRoute]);
}

// The arrows stand over the mixer's channels at the page's height.
void WindowContent::showArrows(std::optional<ArrowPictures> arrows) {
  for (auto &arrow : arrows_) arrow->setVisible(false);
  if (!arrows) {
    connect_.setVisible(false);
    return;
  }
  for (size_t i = 0; i < arrows_.size(); ++i) {
    const int x = kMixerX + kArrowCentres[i] - kArrowWidth / 2;
    const int y = kMixerY + kMixerHeight + arrows->arrowY - kArrowLift;
    arrows_[i]->setBounds(fromBottomLeft(x, y, kArrowWidth, kArrowHeight, BackView::kHeight));
    showPicture(*arrows_[i], kArrowPictures[arrows->arrows[i]]);
  }
  connect_.setImage(pictures_.picture(kConnectionPictures[arrows->connection]));
  connect_.setVisible(true);
}

PulldownView *WindowContent::popup(int channel) {
  if (isEffectPopup(channel)) return effectControls_.popup(channel);
  if (channel == kCrossfaderPopup) return &preferenceControls_->crossfaderPopup();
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
void WindowContent::closeList() {
  list_.reset();
}

void WindowContent::moveInList(int direction) {
  if (list_) list_->keyDown2(direction);
}

void WindowContent::openCaution(int channel, int warning, uint32_t result) {
  caution_ = std::make_unique<CautionView>(owner_, pictures_, texts_, channel, warning,
                                           static_cast<int>(result), BackView::kHeight);
  addAndMakeVisible(*caution_);
  caution_->toFront(false);
}

void WindowContent::closeCautionWindow() {
  caution_.reset();
}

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

void WindowContent::hideEffectFrames() {
  for (int slot = 0; slot < 6; ++slot) effectControls_.showEffectFrame(slot, false);
}

void WindowContent::showPageControls(PageControls page, bool shown) {
  if (page == PageControls::kEffects) effectControls_.setVisible(shown);
}

// Key presses of the window reach the owner, which drives an open list.
bool WindowContent::keyPressed(const juce::KeyPress &key) {
  const auto modifiers = key.getModifiers();
  const int code = key.getKeyCode();
  if (modifiers.isCtrlDown() && (code == 'Q' || code == 'q') && onQuitKey) {
    onQuitKey();
    return true;
  }
  if (modifiers.isCtrlDown() && !modifiers.isAltDown()) {
    int step = 0;
    if (code == juce::KeyPress::tabKey) step = modifiers.isShiftDown() ? -1 : 1;
    if (code == juce::KeyPress::pageDownKey) step = 1;
    if (code == juce::KeyPress::pageUpKey) step = -1;
    if (step != 0) {
      tabs_.step(step);
      return true;
    }
  }
  return owner_.keyDown2(code);
}

void WindowContent::paintOverChildren(juce::Graphics &g) {
  const juce::Rectangle<int> ring = focusRing();
  if (!ring.isEmpty()) {
    g.setColour(kRingColour);
    g.drawRoundedRectangle(ring.toFloat().reduced(kRingThickness / 2), 3.0f, kRingThickness);
  }
  if (painted_) return;
  painted_ = true;
  if (onFirstPaint) onFirstPaint();
}

}  // namespace luma::setup
