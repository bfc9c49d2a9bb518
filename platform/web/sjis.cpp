// Shift-JIS to UTF-8 in a web page, by the browser's own decoder: its "shift_jis" is the
// Encoding Standard's, which reads code page 932 as the game's texts are written. The C
// library's iconv would do too under the name SHIFT_JIS (it has no CP932), but its tables for
// every legacy Chinese, Japanese and Korean encoding would add 133 KB, gzipped, to the page.
#include "platform/target.h"

#include <emscripten.h>

#include <cstring>

namespace platform {

namespace {

// 1 with the UTF-8 and its NUL in out, or 0 when the bytes are not Shift-JIS or do not fit.
EM_JS(int, decodeShiftJis, (const char* sjis, int length, char* out, int outSize), {
    try {
        Module.shiftJisDecoder = Module.shiftJisDecoder || new TextDecoder("shift_jis", {fatal: true});
        const text = Module.shiftJisDecoder.decode(HEAPU8.subarray(sjis, sjis + length));
        if (lengthBytesUTF8(text) + 1 > outSize) return 0;
        stringToUTF8(text, out, outSize);
        return 1;
    } catch (error) {
        return 0;
    }
});

}  // namespace

bool sjisToUtf8(const char* sjis, char* out, std::size_t outSize) {
    if (outSize == 0) return false;
    out[0] = '\0';
    const std::size_t length = std::strlen(sjis);
    constexpr std::size_t most = 0x7fffffff;
    if (length > most || outSize > most) return false;
    if (decodeShiftJis(sjis, static_cast<int>(length), out, static_cast<int>(outSize)) == 0) {
        out[0] = '\0';
        return false;
    }
    return true;
}

}  // namespace platform
