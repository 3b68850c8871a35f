// Build-time generator: writes every picture of the catalogue as
// "<folder>/<name>.png", the application icon as "<folder>/<icon>.png" at
// 256 pixels, and with --preview a contact sheet and a few composed views
// into a second folder for looking at the artwork.
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdio>

#include "Setup/resources/artwork/picture_catalogue.h"
#include "Setup/resources/artwork/preview.h"

namespace {

bool writePng(const juce::Image &image, const juce::File &file) {
  file.deleteFile();
  juce::FileOutputStream stream(file);
  return stream.openedOk() && juce::PNGImageFormat().writeImageToStream(image, stream);
}

int usage() {
  std::fprintf(stderr, "usage: luma_setup_artwork <folder> <icon name> [--preview <folder>]\n");
  return 2;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc != 3 && argc != 5) return usage();
  if (argc == 5 && juce::String(argv[3]) != "--preview") return usage();
  juce::ScopedJuceInitialiser_GUI juce;
  using namespace luma::setup::artwork;
  const juce::File folder = juce::File::getCurrentWorkingDirectory().getChildFile(argv[1]);
  if (!folder.createDirectory()) return 1;
  const Catalogue catalogue = allPictures();
  for (const Picture &picture : catalogue) {
    if (!writePng(render(picture), folder.getChildFile(picture.name + ".png"))) {
      std::fprintf(stderr, "cannot write %s\n", picture.name.c_str());
      return 1;
    }
  }
  if (!writePng(renderApplicationIcon(256), folder.getChildFile(juce::String(argv[2]) + ".png")))
    return 1;
  if (argc == 5) {
    const juce::File previews = juce::File::getCurrentWorkingDirectory().getChildFile(argv[4]);
    if (!previews.createDirectory()) return 1;
    if (!writePng(contactSheet(catalogue), previews.getChildFile("artwork-contact-sheet.png")) ||
        !writePng(composedViews(), previews.getChildFile("artwork-composed-views.png")))
      return 1;
  }
  return 0;
}
