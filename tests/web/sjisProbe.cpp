// Runs the web build's Shift-JIS conversion under node: each argument is a text's Shift-JIS
// bytes in hex; each line out is its UTF-8 in hex, or "-" when the conversion refused it.
#include <cstdio>
#include <cstring>

#include "platform/target.h"

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        char sjis[256] = {};
        const std::size_t length = std::strlen(argv[i]) / 2;
        for (std::size_t j = 0; j < length && j + 1 < sizeof sjis; ++j) {
            unsigned byte = 0;
            std::sscanf(argv[i] + 2 * j, "%2x", &byte);
            sjis[j] = static_cast<char>(byte);
        }
        char utf8[768];
        if (!platform::sjisToUtf8(sjis, utf8, sizeof utf8)) {
            std::puts("-");
            continue;
        }
        for (const char* at = utf8; *at != '\0'; ++at)
            std::printf("%02x", static_cast<unsigned char>(*at));
        std::puts("");
    }
    return 0;
}
