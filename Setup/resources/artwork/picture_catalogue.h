// Every picture of the utility, by resource name, with its size and how it
// is drawn. The build-time generator writes each one as "<name>.png".
#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <string>
#include <vector>

namespace luma::setup::artwork {

struct Picture {
  std::string name;
  int width = 0;
  int height = 0;
  // Draws into a transparent canvas of width x height.
  std::function<void(juce::Graphics &, float width, float height)> draw;
};
using Catalogue = std::vector<Picture>;

// The whole catalogue, in a stable order.
Catalogue allPictures();

juce::Image render(const Picture &picture);

// The utility's icon ("p32_tool-icon") at any size, for the desktop entry.
juce::Image renderApplicationIcon(int size);

// The groups the catalogue is made of, one source file each.
void addTabPictures(Catalogue &catalogue);
void addListPictures(Catalogue &catalogue);
void addControlPictures(Catalogue &catalogue);
void addRoutingPictures(Catalogue &catalogue);
void addMixerPictures(Catalogue &catalogue);
void addIconPictures(Catalogue &catalogue);
void drawToolIcon(juce::Graphics &g, float size);

}  // namespace luma::setup::artwork
