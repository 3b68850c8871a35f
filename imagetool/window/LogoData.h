// The maker's logo (RGBA PNG, 591 x 124), embedded at build time.
#pragma once

namespace luma::imagetool {
extern const unsigned char logo_png[];
extern const int logo_pngSize;
}  // namespace luma::imagetool
