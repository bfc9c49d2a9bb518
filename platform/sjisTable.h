// Shift-JIS (code page 932) to UTF-8 by the game's own table, for a system whose iconv has no
// CP932 (some distributions ship its module in an optional package). Pure: no system call.
#pragma once

#include <cstddef>

namespace platform {

// As sjisToUtf8 (target.h): the NUL-terminated bytes into out as UTF-8, NUL-terminated; false,
// with out empty, for bytes that are no code page 932 text or a result that does not fit.
bool sjisToUtf8ByTable(const char* sjis, char* out, std::size_t outSize);

}  // namespace platform
