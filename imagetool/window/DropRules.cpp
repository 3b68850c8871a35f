#include "imagetool/window/DropRules.h"

#include "common/picture/ImageFormats.h"

namespace luma::imagetool {

bool takesDrag(std::size_t fileCount) {
  return fileCount == 1;
}

DropAction dropAction(const std::vector<std::string> &files, bool busy) {
  if (busy || !takesDrag(files.size())) return DropAction::Ignore;
  if (!isSupportedExtension(extensionOf(files.front()))) return DropAction::RefuseFormat;
  return DropAction::Load;
}

}  // namespace luma::imagetool
