// The game's icon as PNG bytes, built into the program from packaging/icons/ by
// cmake/embedFile.cmake, so the window shows it without a file beside the program.
#pragma once

#include <cstddef>

namespace platform {

extern const unsigned char windowIconPng[];
extern const std::size_t windowIconPngSize;

}  // namespace platform
