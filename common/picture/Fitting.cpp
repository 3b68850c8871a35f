/*
 * Fits a picture into a box by the smaller of the two scale ratios: 200 x 100 into 100 x 100 gives
 * byWidth 0.5, height 50 and y 25.
 */
#include "common/picture/Fitting.h"

namespace luma::imagetool {

Placement fitIntoBox(int w, int h, int boxWidth, int boxHeight) {
  if (w <= 0 || h <= 0) return {};
  const float byHeight = static_cast<float>(boxHeight) / static_cast<float>(h);
  const float byWidth = static_cast<float>(boxWidth) / static_cast<float>(w);
  if (byHeight > byWidth) {
    const int height = static_cast<int>(byWidth * static_cast<float>(h));
    return {0, (boxHeight - height) / 2, boxWidth, height};
  }
  const int width = static_cast<int>(byHeight * static_cast<float>(w));
  return {(boxWidth - width) / 2, 0, width, boxHeight};
}

std::vector<Size> downscaleSteps(int w, int h, Size target, float step) {
  std::vector<Size> steps;
  // Example: 1000 x 1000 towards 300 x 300 with step 0.5 gives only 500 x 500, because 250 is
  // already below the target.
  int nw = static_cast<int>(static_cast<float>(w) * step);
  int nh = static_cast<int>(static_cast<float>(h) * step);
  while ((target.width < nw || target.height < nh) && nw > 0 && nh > 0) {
    steps.push_back({nw, nh});
    nw = static_cast<int>(static_cast<float>(nw) * step);
    nh = static_cast<int>(static_cast<float>(nh) * step);
  }
  return steps;
}

}  // namespace luma::imagetool
