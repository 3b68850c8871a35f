/*
 * Drag and drop is decided in two steps: takesDrag accepts any drag of one or more files, and
 * dropAction later judges the drop itself.
 */
#include "imagetool/window/DropRules.h"

#include "imagetool/picture/ImageFormats.h"

namespace luma::imagetool {

bool takesDrag(std::size_t fileCount) {
  return fileCount >= 1;
}

DropAction dropAction(const std::vector<std::string> &files, bool busy) {
  if (busy || files.empty()) return DropAction::Ignore;
  // Checked before the format, so two supported pictures are still refused as several.
  if (files.size() > 1) return DropAction::RefuseSeveral;
  if (!isSupportedExtension(extensionOf(files.front()))) return DropAction::RefuseFormat;
  return DropAction::Load;
}

}  // namespace luma::imagetool
