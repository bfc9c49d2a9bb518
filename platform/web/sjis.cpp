// Shift-JIS to UTF-8 in a web page, through the C library's iconv, which knows Shift-JIS by
// the name SHIFT_JIS only (it has no CP932). Every text and file name of the game lies in
// the part where the two agree.
#include "platform/sjis.h"

#include <iconv.h>

#include <cstring>

namespace platform {

bool sjisToUtf8(const char* sjis, char* out, std::size_t outSize) {
    if (outSize == 0) return false;
    out[0] = '\0';
    static iconv_t converter = iconv_open("UTF-8", "SHIFT_JIS");
    if (converter == reinterpret_cast<iconv_t>(-1)) return false;
    iconv(converter, nullptr, nullptr, nullptr, nullptr);

    char* in = const_cast<char*>(sjis);
    std::size_t inLeft = std::strlen(sjis);
    char* dest = out;
    std::size_t destLeft = outSize - 1;
    if (iconv(converter, &in, &inLeft, &dest, &destLeft) == static_cast<std::size_t>(-1)) {
        out[0] = '\0';
        return false;
    }
    *dest = '\0';
    return true;
}

}  // namespace platform
