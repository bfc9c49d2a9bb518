// Shift-JIS to UTF-8 through iconv, with one converter kept open for the whole run; by the game's
// own table where iconv has no CP932 (an optional module on some distributions).
#include "platform/target.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>

#include "platform/sjisTable.h"

namespace platform {

bool sjisToUtf8(const char* sjis, char* out, std::size_t outSize) {
    if (outSize == 0) return false;
    out[0] = '\0';
    // Opened once: iconv_open loads a conversion module, far too costly per call.
    static iconv_t converter = iconv_open("UTF-8", "CP932");
    if (converter == reinterpret_cast<iconv_t>(-1)) return sjisToUtf8ByTable(sjis, out, outSize);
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
