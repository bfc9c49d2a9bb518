// Runs the web build's Shift-JIS conversion under node: each argument is a text's Shift-JIS
// bytes in hex; each line out is its UTF-8 in hex, or "-" when the conversion refused it. With
// --pictures, the lines are those of the pictures' paths as the game names them
// (app/pictureFiles.h), in load order.
#include <cstdio>
#include <cstring>

#include "app/pictureFiles.h"
#include "platform/target.h"

namespace {

void printConverted(const char* sjis) {
    char utf8[768];
    if (!platform::sjisToUtf8(sjis, utf8, sizeof utf8)) {
        std::puts("-");
        return;
    }
    for (const char* at = utf8; *at != '\0'; ++at) std::printf("%02x", static_cast<unsigned char>(*at));
    std::puts("");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--pictures") == 0) {
        for (const PictureFile& file : pictureFiles) printConverted(file.sjisPath);
        return 0;
    }
    for (int i = 1; i < argc; ++i) {
        char sjis[256] = {};
        const std::size_t length = std::strlen(argv[i]) / 2;
        for (std::size_t j = 0; j < length && j + 1 < sizeof sjis; ++j) {
            unsigned byte = 0;
            std::sscanf(argv[i] + 2 * j, "%2x", &byte);
            sjis[j] = static_cast<char>(byte);
        }
        printConverted(sjis);
    }
    return 0;
}
