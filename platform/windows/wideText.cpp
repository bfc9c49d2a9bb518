// UTF-8 and UTF-16 conversions through Windows, refusing anything that is not valid text.
#include "platform/windows/wideText.h"

#include <windows.h>

namespace platform {

// Both directions convert NUL-terminated text through Windows, with flags that reject invalid
// input, and on any failure leave an empty string and return false.
bool utf8ToWide(const char* utf8, wchar_t* out, std::size_t outUnits) {
    if (outUnits == 0) return false;
    out[0] = L'\0';
    // A length of -1 converts the terminator too, so a successful result is already NUL-terminated
    // and its count includes the NUL.
    const int units = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8, -1, out,
                                          static_cast<int>(outUnits));
    if (units <= 0) {
        out[0] = L'\0';
        return false;
    }
    return true;
}

bool wideToUtf8(const wchar_t* wide, char* out, std::size_t outBytes) {
    if (outBytes == 0) return false;
    out[0] = '\0';
    const int bytes = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, wide, -1, out,
                                          static_cast<int>(outBytes), nullptr, nullptr);
    // Emptied again so that, on failure, the caller never sees what the call left in out.
    if (bytes <= 0) {
        out[0] = '\0';
        return false;
    }
    return true;
}

}  // namespace platform
