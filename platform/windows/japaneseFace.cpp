// The Japanese face on Windows: Windows' own Japanese faces from its fonts folder, else the
// face shipped beside the exe.
#include "platform/target.h"

#include <windows.h>
#include <shlobj.h>

#include <cstring>
#include <cwchar>

#include "platform/windows/faceSearch.h"
#include "platform/windows/programFolder.h"
#include "platform/windows/wideText.h"

namespace platform {

namespace {

struct KnownFace {
    const char* family;
    const wchar_t* file;
    int index;  // in the collection
    bool shipped;  // beside the exe, not in the fonts folder
};

// MS Gothic is the face the game was drawn with, on every Japanese Windows since 3.1; Yu
// Gothic and Meiryo are what later versions install where MS Gothic is an optional
// feature (Windows 10 outside Japan). Yu Gothic is a .ttc from Windows 10, a .ttf in 8.1.
constexpr KnownFace knownFaces[] = {
    {"MS Gothic", L"msgothic.ttc", 0, false},
    {"Yu Gothic", L"YuGothR.ttc", 0, false},
    {"Yu Gothic", L"YuGothic.ttf", 0, false},
    {"Meiryo", L"meiryo.ttc", 0, false},
    {"Milfeda Column", fallbackFaceFile, 0, true},
};

bool isFile(const wchar_t* path) {
    const DWORD attributes = GetFileAttributesW(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool tryFace(const KnownFace& face, const wchar_t* fontsFolder, const wchar_t* programFolder,
             wchar_t* path, std::size_t pathUnits, int* faceIndex) {
    const wchar_t* folder = face.shipped ? programFolder : fontsFolder;
    if (folder == nullptr || folder[0] == L'\0') return false;
    if (!joinPath(folder, face.file, path, pathUnits) || !isFile(path)) return false;
    *faceIndex = face.index;
    return true;
}

constexpr std::size_t maxPathUnits = 4096;

// The fonts folder as the shell knows it, else the one every Windows has under its own.
bool fontsFolder(wchar_t* folder) {
    PWSTR known = nullptr;
    const bool fromShell = SUCCEEDED(SHGetKnownFolderPath(FOLDERID_Fonts, 0, nullptr, &known)) &&
                           std::wcslen(known) < maxPathUnits;
    if (fromShell) std::wcscpy(folder, known);
    CoTaskMemFree(known);
    if (fromShell) return true;
    const UINT units = GetWindowsDirectoryW(folder, maxPathUnits);
    return units > 0 && units < maxPathUnits && joinPath(folder, L"Fonts", folder, maxPathUnits);
}

}  // namespace

bool searchJapaneseFace(const char* preferredFamily, const wchar_t* fontsFolder,
                        const wchar_t* programFolder, wchar_t* path, std::size_t pathUnits,
                        int* faceIndex) {
    if (pathUnits == 0) return false;
    path[0] = L'\0';
    if (preferredFamily != nullptr) {
        for (const KnownFace& face : knownFaces) {
            if (std::strcmp(face.family, preferredFamily) == 0 &&
                tryFace(face, fontsFolder, programFolder, path, pathUnits, faceIndex))
                return true;
        }
    }
    for (const KnownFace& face : knownFaces) {
        if (tryFace(face, fontsFolder, programFolder, path, pathUnits, faceIndex)) return true;
    }
    path[0] = L'\0';
    return false;
}

bool findJapaneseFace(const char* preferredFamily, char* path, std::size_t pathSize,
                      int* faceIndex) {
    if (pathSize == 0) return false;
    path[0] = '\0';
    wchar_t fonts[maxPathUnits] = L"";
    wchar_t program[maxPathUnits] = L"";
    if (!fontsFolder(fonts)) fonts[0] = L'\0';
    programFolder(program, maxPathUnits);  // empty when Windows does not say
    wchar_t found[maxPathUnits];
    int index = 0;
    // SDL_ttf opens files by UTF-8 name, through the wide-character calls.
    if (!searchJapaneseFace(preferredFamily, fonts, program, found, maxPathUnits, &index) ||
        !wideToUtf8(found, path, pathSize))
        return false;
    *faceIndex = index;
    return true;
}

}  // namespace platform
