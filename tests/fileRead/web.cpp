// The web page's files beyond regular ones: its memory file system's devices (it has no pipes).
#include "targetFiles.h"

namespace targetFiles {

std::vector<NotAFile> notRegularFiles(const std::string&) {
    return {{"a device that reads as empty", "/dev/null"}, {"a device that never ends", "/dev/urandom"}};
}

// Emscripten keeps names as JavaScript strings: bytes that are not UTF-8 are lost.
bool namesAreRawBytes() { return false; }

}  // namespace targetFiles
