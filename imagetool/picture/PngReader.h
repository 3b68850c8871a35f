// PNG files through libpng's row interface under an error handler that
// returns instead of ending the process, with libpng's memory limits set.
// (JUCE's own PNG loader, built against the system libpng, lets libpng jump
// into a stack frame that has already returned when a file is broken, and
// the process dies.)
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "imagetool/picture/Fitting.h"
#include "imagetool/picture/PixelImage.h"

namespace luma::imagetool {

bool hasPngSignature(std::span<const std::uint8_t> bytes);

// The picture with its samples as stored, 16 bits reduced to 8; no value for
// a file libpng cannot read. With a fitBox, a big picture is reduced while
// its rows arrive, by the largest whole factor that still leaves at least the
// size fitting it into that box gives (each pixel the mean of its block), so
// the full picture is never held in memory.
std::optional<PixelImage> readPng(std::span<const std::uint8_t> bytes, Size fitBox = {});

}  // namespace luma::imagetool
