// Files by name in a web page: the pictures and the face come preloaded into its memory file
// system, where plain stdio reads them.
#include "platform/target.h"

#include <emscripten.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>

namespace platform {

namespace {

// Whether the page wants the pictures worded for a touch screen: it says so before the game
// starts (index.html), and it does not change while the page is open.
EM_JS(int, pageAsksForTouchPictures, (), { return Module["touchPictures"] ? 1 : 0; });

// The file to read for path: on a touch screen, its touch variant (the same name in a touch/
// folder beside it, art/README.md) where there is one. The game's own names stay the same on
// every target; which picture stands behind a name is this target's choice.
std::string fileFor(const char* path) {
    static const bool touch = pageAsksForTouchPictures() != 0;
    std::string name(path);
    if (!touch) return name;
    const std::size_t slash = name.rfind('/');
    const std::size_t at = slash == std::string::npos ? 0 : slash + 1;
    std::string variant = name.substr(0, at) + "touch/" + name.substr(at);
    struct stat info;
    return stat(variant.c_str(), &info) == 0 ? variant : name;
}

}  // namespace

bool fileExists(const char* path) {
    struct stat info;
    return stat(fileFor(path).c_str(), &info) == 0;
}

bool readFileBytes(const char* path, std::size_t maxBytes, std::vector<unsigned char>& bytes) {
    const std::string file = fileFor(path);
    struct stat info;
    if (stat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size <= 0 ||
        static_cast<unsigned long long>(info.st_size) > maxBytes)
        return false;
    std::FILE* stream = std::fopen(file.c_str(), "rb");
    if (stream == nullptr) return false;
    bytes.assign(static_cast<std::size_t>(info.st_size), 0);
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), stream));
    std::fclose(stream);
    return true;
}

// The page's files come with it: a player has no folder to put them in.
bool describeFolders(const char* /*utf8RelativeFolder*/, char* /*out*/, std::size_t /*outSize*/) { return false; }

}  // namespace platform
