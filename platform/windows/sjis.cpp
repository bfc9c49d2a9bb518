// Shift-JIS to UTF-8 through Windows' code page 932 and UTF-16.
#include "platform/target.h"

#include <windows.h>

#include <cstring>

namespace platform {

namespace {

bool isLeadByte(unsigned char byte) {
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// Windows maps these single bytes to characters of its own although code page 932 leaves
// them undefined, and MB_ERR_INVALID_CHARS lets them through: 0x80 and 0xA0 (no character)
// and 0xFD-0xFF (once vendor marks). Text holding them is as invalid as it is elsewhere.
bool hasUndefinedSingleByte(const char* sjis, std::size_t length) {
    for (std::size_t i = 0; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(sjis[i]);
        if (isLeadByte(byte)) {
            ++i;  // any trail byte: the conversion judges the pair
        } else if (byte == 0x80 || byte == 0xA0 || byte >= 0xFD) {
            return true;
        }
    }
    return false;
}

}  // namespace

bool sjisToUtf8(const char* sjis, char* out, std::size_t outSize) {
    if (outSize == 0) return false;
    out[0] = '\0';
    const std::size_t length = std::strlen(sjis);
    if (length == 0) return true;
    // Every Shift-JIS character is one UTF-16 unit, so the text needs at most its length;
    // on the stack, as text is converted whenever a line of the column changes.
    constexpr std::size_t maxUnits = 4096;
    wchar_t wide[maxUnits];
    if (length > maxUnits || hasUndefinedSingleByte(sjis, length)) return false;
    const int units = MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, sjis, static_cast<int>(length),
                                          wide, static_cast<int>(maxUnits));
    if (units <= 0) return false;
    const int bytes = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, wide, units, out,
                                          static_cast<int>(outSize - 1), nullptr, nullptr);
    if (bytes <= 0) {
        out[0] = '\0';
        return false;
    }
    out[bytes] = '\0';
    return true;
}

}  // namespace platform
