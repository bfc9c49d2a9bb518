// Files by name in a web page: the pictures and the face come preloaded into its memory file
// system, where plain stdio reads them.
#include "platform/target.h"

#include <sys/stat.h>

#include <cstdio>

namespace platform {

bool fileExists(const char* path) {
    struct stat info;
    return stat(path, &info) == 0;
}

bool readFileBytes(const char* path, std::size_t maxBytes, std::vector<unsigned char>& bytes) {
    struct stat info;
    if (stat(path, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size <= 0 ||
        static_cast<unsigned long long>(info.st_size) > maxBytes)
        return false;
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) return false;
    bytes.assign(static_cast<std::size_t>(info.st_size), 0);
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
    std::fclose(file);
    return true;
}

}  // namespace platform
