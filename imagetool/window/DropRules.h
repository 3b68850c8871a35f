// Which dragged files the window takes and what it does with a drop.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace luma::imagetool {

// Any drag of files is taken, so that a drop of several can be answered.
bool takesDrag(std::size_t fileCount);

// Only a single file is loaded: several are refused before any check of
// their types.
enum class DropAction { Ignore, RefuseSeveral, RefuseFormat, Load };

// `busy`: an exchange is running or the delete question is open.
DropAction dropAction(const std::vector<std::string> &files, bool busy);

}  // namespace luma::imagetool
