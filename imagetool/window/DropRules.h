// Which dragged files the window takes and what it does with a drop.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace luma::imagetool {

// Only a single file is taken.
bool takesDrag(std::size_t fileCount);

enum class DropAction { Ignore, RefuseFormat, Load };

// `busy`: an exchange is running or the delete question is open.
DropAction dropAction(const std::vector<std::string> &files, bool busy);

}  // namespace luma::imagetool
