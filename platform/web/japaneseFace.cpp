// The Japanese face in a web page: the column's own face, preloaded with the pictures.
#include "platform/target.h"

#include <cstring>


namespace platform {

namespace {
// Noto Sans Mono CJK JP cut to the characters of the game's texts (packaging/subsetFont.py).
constexpr const char* columnFace = "/font/column.otf";
}  // namespace

// There is no other face to choose from, so the family asked for does not matter.
bool findJapaneseFace(const char* /*preferredFamily*/, char* path, std::size_t pathSize,
                      int* faceIndex) {
    if (pathSize <= std::strlen(columnFace) || !fileExists(columnFace)) return false;
    std::strcpy(path, columnFace);
    *faceIndex = 0;
    return true;
}

}  // namespace platform
