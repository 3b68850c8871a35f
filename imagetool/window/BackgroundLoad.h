// Prepares a picture file away from the message thread, so the window keeps
// repainting while a big photo decodes, and hands the result back on the
// message thread.
#pragma once

#include <juce_events/juce_events.h>

#include <functional>

#include "imagetool/picture/PicturePreparer.h"

namespace luma::imagetool {

class BackgroundLoad : private juce::Thread {
 public:
  using Done = std::function<void(const PreparedPicture &)>;

  explicit BackgroundLoad(PicturePreparer &preparer);
  // Waits for a load that is still running; its result is dropped.
  ~BackgroundLoad() override;

  // Starts preparing the file, the preview fitting previewSize; `done` runs
  // on the message thread afterwards, unless this object is gone by then.
  // False when a load is still running.
  bool start(const juce::File &file, juce::Rectangle<int> previewSize, Done done);
  bool running() const { return isThreadRunning() || resultPending_; }

 private:
  void run() override;
  void deliver(const PreparedPicture &prepared);

  PicturePreparer &preparer_;
  juce::File file_;
  juce::Rectangle<int> previewSize_;
  Done done_;
  bool resultPending_ = false;  // message thread only
  // Lets a result posted to the message thread find out whether this
  // object still exists.
  std::shared_ptr<BackgroundLoad *> self_ = std::make_shared<BackgroundLoad *>(this);
};

}  // namespace luma::imagetool
