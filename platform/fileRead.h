// Reading a whole file by name (per target: <target>/fileRead.cpp).
#pragma once

#include <cstddef>
#include <vector>

namespace platform {

// Whether anything exists under path (bytes as the target's file system takes them).
bool fileExists(const char* path);

// Reads the regular file at path into bytes, replacing what they held. False, before reading
// anything, for a missing file, anything but a regular file (a directory, a pipe, a device:
// none of them may block the game), an empty file or one larger than maxBytes. A file that
// shrinks while it is read gives the bytes that were there.
bool readFileBytes(const char* path, std::size_t maxBytes, std::vector<unsigned char>& bytes);

}  // namespace platform
