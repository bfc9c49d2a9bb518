// The Japanese face on a desktop with fontconfig, else the game's own face.
#include "platform/target.h"

#include <SDL.h>
#include <fontconfig/fontconfig.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <initializer_list>

namespace platform {

namespace {

// The classic Gothic face of Debian's Japanese fonts; any other Japanese face will do.
constexpr const char* ownFirstChoice = "IPAGothic";

bool coversColumnText(FcPattern* face) {
    FcCharSet* characters = nullptr;
    if (FcPatternGetCharSet(face, FC_CHARSET, 0, &characters) != FcResultMatch) return false;
    // "経", "レ" and "や": a kanji, a katakana and a hiragana the column draws.
    for (FcChar32 codepoint : {0x7D4Cu, 0x30ECu, 0x3084u}) {
        if (!FcCharSetHasChar(characters, codepoint)) return false;
    }
    return true;
}

bool hasFamily(FcPattern* face, const char* family) {
    FcChar8* name = nullptr;
    for (int n = 0; FcPatternGetString(face, FC_FAMILY, n, &name) == FcResultMatch; ++n) {
        if (std::strcmp(reinterpret_cast<const char*>(name), family) == 0) return true;
    }
    return false;
}

bool speaksJapanese(FcPattern* face) {
    FcLangSet* languages = nullptr;
    if (FcPatternGetLangSet(face, FC_LANG, 0, &languages) != FcResultMatch) return false;
    return FcLangSetHasLang(languages, reinterpret_cast<const FcChar8*>("ja")) !=
           FcLangDifferentLang;
}

bool installedFace(const char* family, char* path, std::size_t pathSize, int* faceIndex) {
    if (!FcInit()) return false;
    FcPattern* wanted = FcPatternCreate();
    if (!wanted) {
        FcFini();
        return false;
    }
    FcPatternAddString(wanted, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcLangSet* japanese = FcLangSetCreate();
    FcLangSetAdd(japanese, reinterpret_cast<const FcChar8*>("ja"));
    FcPatternAddLangSet(wanted, FC_LANG, japanese);
    FcLangSetDestroy(japanese);
    FcConfigSubstitute(nullptr, wanted, FcMatchPattern);
    FcDefaultSubstitute(wanted);
    FcResult result = FcResultNoMatch;
    FcFontSet* candidates = FcFontSort(nullptr, wanted, FcFalse, nullptr, &result);
    FcPatternDestroy(wanted);
    if (!candidates) {
        FcFini();
        return false;
    }

    // The named family first; only when it is missing any face that covers Japanese.
    FcPattern* chosen = nullptr;
    for (int pass = 0; pass < 2 && !chosen; ++pass) {
        for (int i = 0; i < candidates->nfont && !chosen; ++i) {
            FcPattern* face = candidates->fonts[i];
            const bool fits = pass == 0 ? hasFamily(face, family) : speaksJapanese(face);
            if (fits && coversColumnText(face)) chosen = face;
        }
    }
    FcChar8* file = nullptr;
    bool found = chosen && FcPatternGetString(chosen, FC_FILE, 0, &file) == FcResultMatch &&
                 std::strlen(reinterpret_cast<const char*>(file)) < pathSize;
    if (found) {
        std::strcpy(path, reinterpret_cast<const char*>(file));
        int index = 0;
        if (FcPatternGetInteger(chosen, FC_INDEX, 0, &index) != FcResultMatch) index = 0;
        *faceIndex = index;
    }
    FcFontSetDestroy(candidates);
    // The face is looked up once and nothing else in the game uses fontconfig, so its
    // configuration is given back now; held for the whole run, part of it shows as lost.
    FcFini();
    return found;
}

// The shipped face in folder, if it is there and its path fits.
bool shippedFaceIn(const char* folder, char* path, std::size_t pathSize) {
    const std::size_t folderLength = folder ? std::strlen(folder) : 0;
    if (folderLength == 0) return false;
    const bool separator = folder[folderLength - 1] != '/';
    if (folderLength + separator + std::strlen(MILFEDA_SHIPPED_FACE_FILE) + 1 > pathSize)
        return false;
    std::strcpy(path, folder);
    if (separator) std::strcat(path, "/");
    std::strcat(path, MILFEDA_SHIPPED_FACE_FILE);
    struct stat status;
    return stat(path, &status) == 0 && S_ISREG(status.st_mode);
}

// The installed game runs in its data folder, where the face lies beside the pictures; a
// build run from elsewhere (the repository's root) has it beside the program.
bool shippedFace(char* path, std::size_t pathSize) {
    char workingFolder[4096];
    if (getcwd(workingFolder, sizeof workingFolder) &&
        shippedFaceIn(workingFolder, path, pathSize))
        return true;
    char* programFolder = SDL_GetBasePath();
    const bool found = shippedFaceIn(programFolder, path, pathSize);
    SDL_free(programFolder);
    return found;
}

}  // namespace

bool findJapaneseFace(const char* preferredFamily, char* path, std::size_t pathSize,
                      int* faceIndex) {
    if (pathSize == 0) return false;
    path[0] = '\0';
    if (installedFace(preferredFamily ? preferredFamily : ownFirstChoice, path, pathSize,
                      faceIndex))
        return true;
    // No Japanese face on this system (a build on another distribution, a bare container).
    if (shippedFace(path, pathSize)) {
        *faceIndex = 0;
        return true;
    }
    path[0] = '\0';
    return false;
}

}  // namespace platform
