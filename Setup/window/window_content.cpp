#include "Setup/window/window_content.h"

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

// Layout from the bottom left of the window.
constexpr int kTabStripY = 729;  // 45 pixels below the top
constexpr int kArrowAreaX = 400;
constexpr int kArrowAreaY = 420;
constexpr int kArrowAreaHeight = 250;
constexpr int kArrowWidth = 36;
constexpr int kArrowHeight = 200;

}  // namespace

WindowContent::WindowContent(ViewOwner &owner, const PictureSource &pictures,
                             const TextSource &texts, std::string appDeviceName)
    : owner_(owner),
      pictures_(pictures),
      back_(pictures, texts, std::move(appDeviceName)),
      tabs_(owner, pictures, texts),
      connect_(back_, texts),
      flash_(owner, pictures),
      mixer_(back_),
      centreLine_(back_),
      controllerRoute_(back_),
      computerRoute_(back_) {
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

void WindowContent::paintOverChildren(juce::Graphics &) {
  if (painted_) return;
  painted_ = true;
  if (onFirstPaint) onFirstPaint();
}

}  // namespace luma::setup
