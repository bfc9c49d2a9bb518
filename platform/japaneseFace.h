// Where the 16 px Japanese face is found (per target: <target>/japaneseFace.cpp).
#pragma once

#include <cstddef>

namespace platform {

// The face text draws with: preferredFamily when installed (nullptr: the target's own first
// choice), else any face that covers Japanese and has the column's kana and kanji, else the
// game's own cut-down face, shipped with it as MILFEDA_SHIPPED_FACE_FILE (the build names it,
// cmake/columnFace.cmake). Fills path (NUL-terminated, as TTF_OpenFontIndex takes it) and the
// face's index in its file. False when no such face exists or the path does not fit in
// pathSize; text then draws nothing.
bool findJapaneseFace(const char* preferredFamily, char* path, std::size_t pathSize,
                      int* faceIndex);

}  // namespace platform
