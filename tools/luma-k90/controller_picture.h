// The controller's picture made from a picture file: fitted into 240 x 240
// on black and encoded as JPEG by the image tool's conversion.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace luma::cli {

struct ControllerPicture {
  std::vector<uint8_t> jpeg;  // empty when the file did not give one
  std::string error;          // why not
};

ControllerPicture controllerPictureOf(const std::string &path);

}  // namespace luma::cli
