// Where a picture goes when it is fitted into a box, and the sizes of the
// stepwise downscaling that gets it there.
#pragma once

#include <vector>

namespace luma::imagetool {

struct Placement {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const Placement &) const = default;
};

struct Size {
  int width = 0;
  int height = 0;
  bool operator==(const Size &) const = default;
};

// Fits a w x h picture into a W x H box keeping its proportions, centred;
// small pictures are enlarged the same way.
Placement fitIntoBox(int w, int h, int boxWidth, int boxHeight);

// Intermediate sizes of the stepwise downscaling from w x h towards the
// target, each a factor `step` smaller; the target itself is not included.
std::vector<Size> downscaleSteps(int w, int h, Size target, float step);

}  // namespace luma::imagetool
