// Files by name on POSIX systems: opened so that nothing but a regular file is ever read.
#include "platform/target.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace platform {

bool fileExists(const char* path) {
    struct stat info;
    return stat(path, &info) == 0;
}

bool readFileBytes(const char* path, std::size_t maxBytes, std::vector<unsigned char>& bytes) {
    // Non-blocking so that a pipe with the file's name cannot hold the open for ever.
    const int fd = open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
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
    char workingDirectory[4096];
    if (getcwd(workingDirectory, sizeof workingDirectory) == nullptr) return false;
    const int length = std::snprintf(out, outSize, "%s/%s", workingDirectory, utf8RelativeFolder);
    return length > 0 && static_cast<std::size_t>(length) < outSize;
}

}  // namespace platform
