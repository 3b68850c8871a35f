// The window's content: the background with every page's texts, the tab
// strip, the connection view with its flashing icon, the pictures of the
// routing pages with their pop-up buttons, open list, selection frame and
// caution. It is what the controller's view calls reach, and it hands the
// window's key presses to the owner.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>

#include "Setup/views/back_view.h"
#include "Setup/views/caution_view.h"
#include "Setup/views/connect_view.h"
#include "Setup/views/flash_icon.h"
#include "Setup/views/frame_view.h"
#include "Setup/views/image_view.h"
#include "Setup/views/menu_view.h"
#include "Setup/views/popup_entries.h"
#include "Setup/views/pulldown_view.h"
#include "Setup/views/state_line.h"
#include "Setup/views/tab_view.h"
#include "Setup/window/effect_controls.h"
#include "Setup/window/preference_controls.h"
#include "Setup/window/window_views.h"

namespace luma::setup {

class WindowContent : public juce::Component,
                      public WindowViews,
                      private juce::FocusChangeListener {
 public:
  WindowContent(ViewOwner &owner, EffectActions &effectActions, const PictureSource &pictures,
                const TextSource &texts, std::string appDeviceName);
  ~WindowContent() override;

  // The owner's queries answer from here on: the background reads the
  // installed versions and the connection view follows the owner.
  void ownerReady();

  // Called once, after the window's first paint.
  std::function<void()> onFirstPaint;

  BackView &back() { return back_; }

  // The Pref page's controls and where their clicks go.
  PreferenceViews &preferenceViews() { return *preferenceControls_; }
  PreferenceControls &preferenceControls() { return *preferenceControls_; }
  void setPreferenceActions(PreferenceActions &actions) {
    preferenceControls_->setActions(actions);
  }
  TabView &tabs() { return tabs_; }
  EffectControls &effectControls() { return effectControls_; }
  EffectViews &effectViews() { return effectControls_; }

  // Draws the focus ring round the control that has the keyboard focus.
  void paintOverChildren(juce::Graphics &g) override;
  // Ctrl+Tab / Ctrl+Page Down: next tab; with Shift / Ctrl+Page Up: the
  // previous one; other keys go to an open list.
  bool keyPressed(const juce::KeyPress &key) override;
  // Where the focus ring of the focused control goes (empty: none).
  juce::Rectangle<int> focusRing() const;
  // Tab past the last control comes back to the first, Shift+Tab the
  // other way round.
  std::unique_ptr<juce::ComponentTraverser> createKeyboardFocusTraverser() override;
  // Ctrl+Q.
  std::function<void()> onQuitKey;

  // WindowViews.
  void selectTab(int tab) override { tabs_.select(tab); }
  void setBackTab(int page) override;
  void setBackCertify(int32_t level) override { back_.setCertify(level); }
  void setBackUsbPort(int port) override { back_.setUsbPort(port); }
  void setBackFirmVer(uint32_t version) override { back_.setFirmVer(version); }
  void setBackNoFirmVer() override { back_.setNoFirmVer(); }
  void setBackFxType(int type) override { back_.setFxType(type); }
  void repaintBack() override { back_.repaint(); }
  void repaintConnection() override { connect_.repaint(); }
  void showLinkStatus(const LinkStatus &status) override;
  StateLine &stateLine() { return stateLine_; }
  void showCentreLine(std::optional<std::string> picture) override;
  void showRoutingPictures(bool shown) override;
  void showRoutes(std::optional<int> controllerRoute, std::optional<int> computerRoute) override;
  void showArrows(std::optional<ArrowPictures> arrows) override;

  void setPopup(int channel, int index) override;
  void setPopupCertify(int channel, int32_t level) override;
  void repaintPopup(int channel) override;
  void showPopup(int channel, bool shown) override;
  void openList(int channel, int current, int32_t certifyLevel) override;
  void closeList() override;
  void moveInList(int direction) override;
  void openCaution(int channel, int warning, uint32_t result) override;
  void closeCautionWindow() override;
  void showSelectionFrame(std::optional<std::string> picture) override;
  void showMixerFrame(std::optional<int> frame) override;

  void hideEffectFrames() override;
  void showPageControls(PageControls page, bool shown) override;

 private:
  void place(juce::Component &child, int x, int y, int w, int h);
  void showPicture(ImageView &view, const char *name);
  PulldownView *popup(int channel);
  void globalFocusChanged(juce::Component *focused) override;

  ViewOwner &owner_;
  const PictureSource &pictures_;
  const TextSource &texts_;
  LibraryPopupEntries entries_;
  BackView back_;
  TabView tabs_;
  ConnectView connect_;
  FlashIcon flash_;
  ImageView mixer_;
  ImageView centreLine_;
  ImageView controllerRoute_;
  ImageView computerRoute_;
  std::array<std::unique_ptr<ImageView>, 5> arrows_;
  FrameView selectionFrame_;
  std::array<std::unique_ptr<PulldownView>, 7> popups_;
  EffectControls effectControls_;
  std::unique_ptr<MenuView> list_;
  std::unique_ptr<CautionView> caution_;
  std::unique_ptr<PreferenceControls> preferenceControls_;
  StateLine stateLine_;
  bool painted_ = false;
  juce::Rectangle<int> ringShown_;
};

}  // namespace luma::setup
