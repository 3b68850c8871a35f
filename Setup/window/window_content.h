// The window's content: the background with every page's texts, the tab
// strip, the connection view with its flashing icon and the pictures of
// the routing pages. It is what the controller's view calls reach.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>

#include "Setup/views/back_view.h"
#include "Setup/views/connect_view.h"
#include "Setup/views/flash_icon.h"
#include "Setup/views/image_view.h"
#include "Setup/views/tab_view.h"
#include "Setup/window/window_views.h"

namespace luma::setup {

class WindowContent : public juce::Component, public WindowViews {
 public:
  WindowContent(ViewOwner &owner, const PictureSource &pictures, const TextSource &texts,
                std::string appDeviceName);

  // The owner's queries answer from here on: the background reads the
  // installed versions and the connection view follows the owner.
  void ownerReady();

  // Called once, after the window's first paint.
  std::function<void()> onFirstPaint;

  BackView &back() { return back_; }
  TabView &tabs() { return tabs_; }

  void paintOverChildren(juce::Graphics &g) override;

  // WindowViews.
  void selectTab(int tab) override { tabs_.select(tab); }
  void setBackTab(int page) override { back_.setTab(page); }
  void setBackCertify(int32_t level) override { back_.setCertify(level); }
  void setBackUsbPort(int port) override { back_.setUsbPort(port); }
  void setBackFirmVer(uint32_t version) override { back_.setFirmVer(version); }
  void setBackNoFirmVer() override { back_.setNoFirmVer(); }
  void setBackFxType(int type) override { back_.setFxType(type); }
  void repaintBack() override { back_.repaint(); }
  void repaintConnection() override { connect_.repaint(); }
  void showCentreLine(std::optional<std::string> picture) override;
  void showRoutingPictures(bool shown) override;
  void showRoutes(std::optional<int> controllerRoute, std::optional<int> computerRoute) override;
  void showArrows(std::optional<ArrowPictures> arrows) override;

  // The pop-up buttons, lists, selection frame, caution window and the
  // effect and preference controls are not part of this window yet; what
  // the controller tells them is dropped until they join it.
  void setPopup(int, int) override {}
  void setPopupCertify(int, int32_t) override {}
  void repaintPopup(int) override {}
  void showPopup(int, bool) override {}
  void openList(int, int, int32_t) override {}
  void closeList() override {}
  void moveInList(int) override {}
  void openCaution(int, int, uint32_t) override {}
  void closeCautionWindow() override {}
  void showSelectionFrame(std::optional<std::string>) override {}
  void showMixerFrame(std::optional<int>) override {}
  void hideEffectFrames() override {}
  void showPageControls(PageControls, bool) override {}

 private:
  void place(juce::Component &child, int x, int y, int w, int h);
  void showPicture(ImageView &view, const char *name);

  ViewOwner &owner_;
  const PictureSource &pictures_;
  BackView back_;
  TabView tabs_;
  ConnectView connect_;
  FlashIcon flash_;
  ImageView mixer_;
  ImageView centreLine_;
  ImageView controllerRoute_;
  ImageView computerRoute_;
  std::array<std::unique_ptr<ImageView>, 5> arrows_;
  bool painted_ = false;
};

}  // namespace luma::setup
