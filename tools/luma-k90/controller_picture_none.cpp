// Built without JUCE, whose graphics the picture conversion uses.
#include "tools/luma-k90/controller_picture.h"

namespace luma::cli {

ControllerPicture controllerPictureOf(const std::string &) {
  return {{}, "this build has no picture conversion (configure with LUMA_BUILD_GUI=ON)"};
}

}  // namespace luma::cli
