// Code page 932 decoded by table: one byte for ASCII and half-width katakana, two for the rest.
#include "platform/sjisTable.h"

#include <cstdint>

namespace platform {

namespace {

#include "platform/sjisTableData.inc"

constexpr int firstTrail = 0x40;

// The row of a lead byte in the table, or -1 for a byte that leads nothing.
int leadRow(unsigned char byte) {
    if (byte >= 0x81 && byte <= 0x9F) return byte - 0x81;
    if (byte >= 0xE0 && byte <= 0xFC) return byte - 0xE0 + (0x9F - 0x81 + 1);
    return -1;
}

// Appends unit as UTF-8; false when it does not fit (room for the NUL kept).
bool append(std::uint32_t unit, char* out, std::size_t outSize, std::size_t& used) {
    unsigned char bytes[3];
    std::size_t count = 0;
    if (unit < 0x80) {
        bytes[count++] = static_cast<unsigned char>(unit);
    } else if (unit < 0x800) {
        bytes[count++] = static_cast<unsigned char>(0xC0 | unit >> 6);
        bytes[count++] = static_cast<unsigned char>(0x80 | (unit & 0x3F));
    } else {
        bytes[count++] = static_cast<unsigned char>(0xE0 | unit >> 12);
        bytes[count++] = static_cast<unsigned char>(0x80 | (unit >> 6 & 0x3F));
        bytes[count++] = static_cast<unsigned char>(0x80 | (unit & 0x3F));
    }
    if (used + count + 1 > outSize) return false;
    for (std::size_t i = 0; i < count; ++i) out[used++] = static_cast<char>(bytes[i]);
    return true;
}

// The next character's UTF-16 unit from at, moving at past it; 0 for bytes that are none.
std::uint32_t next(const unsigned char*& at) {
    const unsigned char byte = *at++;
    if (byte < 0x80) return byte;
    if (byte >= 0xA1 && byte <= 0xDF) return 0xFF61 + (byte - 0xA1);  // half-width katakana
    const int row = leadRow(byte);
    if (row < 0) return 0;
    const unsigned char trail = *at;
    if (trail < firstTrail || trail - firstTrail >= sjisTrailCount) return 0;
    ++at;
    return sjisDoubleByteUnits[row][trail - firstTrail];
}

}  // namespace

bool sjisToUtf8ByTable(const char* sjis, char* out, std::size_t outSize) {
    if (outSize == 0) return false;
    std::size_t used = 0;
    for (const unsigned char* at = reinterpret_cast<const unsigned char*>(sjis); *at != 0;) {
        const std::uint32_t unit = next(at);
        if (unit == 0 || !append(unit, out, outSize, used)) {
            out[0] = '\0';
            return false;
        }
    }
    out[used] = '\0';
    return true;
}

}  // namespace platform
