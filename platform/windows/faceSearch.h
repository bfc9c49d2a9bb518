// The order the Japanese face is searched for on Windows, apart from where the folders are,
// so that it is tested with folders of its own.
#pragma once

#include <cstddef>

namespace platform {

// The face shipped beside the game's exe, a subset of a free face with only the glyphs the
// game's texts draw.
constexpr const wchar_t* fallbackFaceFile = L"" MILFEDA_SHIPPED_FACE_FILE;

// Fills path with the first face file present: preferredFamily's file when it is one of the
// known faces, else Windows' classic Japanese faces in their order of preference from
// fontsFolder, else the fallback face from programFolder. False when none is present or the
// path does not fit.
bool searchJapaneseFace(const char* preferredFamily, const wchar_t* fontsFolder,
                        const wchar_t* programFolder, wchar_t* path, std::size_t pathUnits,
                        int* faceIndex);

}  // namespace platform
