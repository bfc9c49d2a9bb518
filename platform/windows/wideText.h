// UTF-8 to UTF-16 and back, for names handed to Windows' wide-character calls.
#pragma once

#include <cstddef>

namespace platform {

// Converts NUL-terminated UTF-8 into out, NUL-terminated. False, with out empty, for bytes
// that are not UTF-8 or a result that does not fit in outUnits.
bool utf8ToWide(const char* utf8, wchar_t* out, std::size_t outUnits);
// The reverse, for names Windows gives (a folder, a file found).
bool wideToUtf8(const wchar_t* wide, char* out, std::size_t outBytes);

}  // namespace platform
