// Shift-JIS (code page 932) to UTF-8, for file names and text handed to the platform.
#pragma once

#include <cstddef>

namespace platform {

// Converts the NUL-terminated Shift-JIS bytes into out (always NUL-terminated when
// outSize > 0). Returns false, with out empty, when the bytes are not valid Shift-JIS
// or the result does not fit.
bool sjisToUtf8(const char* sjis, char* out, std::size_t outSize);

}  // namespace platform
