#include "imagetool/window/BackgroundLoad.h"

namespace luma::imagetool {

BackgroundLoad::BackgroundLoad(PicturePreparer &preparer)
    : juce::Thread("Picture Preparation"), preparer_(preparer) {}

BackgroundLoad::~BackgroundLoad() {
  // The preparer gives up on its own decode after about 21 s.
  stopThread(25000);
}

bool BackgroundLoad::start(const juce::File &file, juce::Rectangle<int> previewSize, Done done) {
  if (running()) return false;
  file_ = file;
  previewSize_ = previewSize;
  done_ = std::move(done);
  resultPending_ = true;
  if (startThread()) return true;
  resultPending_ = false;
  return false;
}

void BackgroundLoad::run() {
  const PreparedPicture prepared =
      preparer_.prepare(file_, previewSize_.getWidth(), previewSize_.getHeight());
  const std::weak_ptr<BackgroundLoad *> self = self_;
  juce::MessageManager::callAsync([self, prepared] {
    if (const auto alive = self.lock()) (*alive)->deliver(prepared);
  });
}

void BackgroundLoad::deliver(const PreparedPicture &prepared) {
  // The thread posted this as its last act; let it end before another load.
  waitForThreadToExit(1000);
  resultPending_ = false;
  const Done done = std::move(done_);
  if (done) done(prepared);
}

}  // namespace luma::imagetool
