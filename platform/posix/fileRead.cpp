// Files by name on POSIX systems: opened so that nothing but a regular file is ever read.
// A name relative to the working directory that is not there is looked for beside the program,
// so that a program unpacked anywhere and started from elsewhere (a menu entry, a game
// portal's launcher, a terminal in another folder) still finds what ships beside it.
#include "platform/target.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace platform {

namespace {

constexpr std::size_t maxPathBytes = 4096;

// The program does not move while it runs: its folder (with its trailing '/', or empty when
// the system does not say) is asked for once.
const char* programFolder() {
    static const struct Folder {
        char bytes[maxPathBytes] = {};
        Folder() {
            char* base = SDL_GetBasePath();
            if (base != nullptr && std::strlen(base) < sizeof bytes) std::strcpy(bytes, base);
            SDL_free(base);
        }
    } folder;
    return folder.bytes;
}

// path itself when something is there or it is not relative; else the same name beside the
// program. Only "nothing by that name" sends the search on: whatever the player put in the
// working directory (a folder, an unreadable file) is refused where it is.
const char* resolved(const char* path, char (&besideProgram)[maxPathBytes]) {
    struct stat info;
    if (path[0] == '\0' || path[0] == '/' || stat(path, &info) == 0 ||
        (errno != ENOENT && errno != ENOTDIR))
        return path;
    const char* folder = programFolder();
    if (folder[0] == '\0' || std::strlen(folder) + std::strlen(path) + 1 > maxPathBytes) return path;
    std::strcpy(besideProgram, folder);
    std::strcat(besideProgram, path);
    return besideProgram;
}

}  // namespace

bool fileExists(const char* path) {
    char besideProgram[maxPathBytes];
    struct stat info;
    return stat(resolved(path, besideProgram), &info) == 0;
}

bool readFileBytes(const char* path, std::size_t maxBytes, std::vector<unsigned char>& bytes) {
    char besideProgram[maxPathBytes];
    // Non-blocking so that a pipe with the file's name cannot hold the open for ever.
    const int fd = open(resolved(path, besideProgram), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return false;

    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size <= 0 ||
        static_cast<unsigned long long>(info.st_size) > maxBytes) {
        close(fd);
        return false;
    }

    bytes.assign(static_cast<std::size_t>(info.st_size), 0);
    std::size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;  // shrunk while reading: the caller judges what is there
        got += static_cast<std::size_t>(n);
    }
    close(fd);
    bytes.resize(got);
    return true;
}

bool describeFolders(const char* utf8RelativeFolder, char* out, std::size_t outSize) {
    char workingDirectory[maxPathBytes];
    if (getcwd(workingDirectory, sizeof workingDirectory) == nullptr) return false;
    int length = std::snprintf(out, outSize, "%s/%s", workingDirectory, utf8RelativeFolder);
    if (length <= 0 || static_cast<std::size_t>(length) >= outSize) return false;
    // Beside the program too, unless that is the working directory itself.
    char besideProgram[maxPathBytes];
    const int besideLength = std::snprintf(besideProgram, sizeof besideProgram, "%s%s", programFolder(), utf8RelativeFolder);
    if (programFolder()[0] == '\0' || besideLength <= 0 || static_cast<std::size_t>(besideLength) >= sizeof besideProgram ||
        std::strcmp(besideProgram, out) == 0)
        return true;
    const int more = std::snprintf(out + length, outSize - length, "\n%s", besideProgram);
    return more > 0 && static_cast<std::size_t>(length + more) < outSize;
}

}  // namespace platform
