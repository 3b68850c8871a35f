// A three-piece button (left cap, stretched centre, right cap) for the effect
// banks, the save command and the logo tool. It lights up under the pointer,
// shows pressed while held, and tells the owner on release.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

#include "Setup/views/resources.h"
#include "Setup/views/view_owner.h"

namespace luma::setup {

class BankButton : public juce::Component {
 public:
  enum class Mode { kNormal = 0, kOver = 1, kPressed = 2 };

  // Button `index` (0 bank A, 1 bank B, 2 save, 3 logo); another index shows
  // `ownTitle`.
  BankButton(ViewOwner &owner, const PictureSource &pictures, const TextSource &texts, int index,
             const juce::String &ownTitle = {});

  Mode mode() const { return mode_; }
  int index() const { return index_; }
  const juce::String &title() const { return title_; }

  void paint(juce::Graphics &g) override;
  void mouseEnter(const juce::MouseEvent &event) override;
  void mouseExit(const juce::MouseEvent &event) override;
  void mouseDown(const juce::MouseEvent &event) override;
  void mouseDrag(const juce::MouseEvent &event) override;
  void mouseUp(const juce::MouseEvent &event) override;

  // What the pointer does, without the events.
  void pointerEntered();
  void pointerLeft();
  void pressed();
  void released();
  // Space or Return: a press and its release.
  bool keyPressed(const juce::KeyPress &key) override;

 private:
  using Pieces = std::array<juce::Image, 3>;  // left, centre, right
  static Pieces loadPieces(const PictureSource &pictures, const char *look);
  const Pieces &piecesFor(Mode mode) const;
  void setMode(Mode mode);

  ViewOwner &owner_;
  int index_;
  juce::String title_;
  Pieces normal_, over_, on_;
  Mode mode_ = Mode::kNormal;
};

}  // namespace luma::setup
