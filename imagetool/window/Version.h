// The tool's version texts. The number is the project's version, handed in
// by the build as LUMA_IMAGETOOL_VERSION.
#pragma once

namespace luma::imagetool::text {

inline constexpr const char *kVersion = LUMA_IMAGETOOL_VERSION;
inline constexpr const char *kVersionLine = "Version " LUMA_IMAGETOOL_VERSION;

}  // namespace luma::imagetool::text
