// PNG pictures to RGBA pixels, with the bounds that keep a hostile file harmless.
#pragma once

#include <cstddef>
#include <vector>

namespace platform {

// Decoded pixels: width * height * 4 bytes, rows top to bottom, each pixel R, G, B, A
// (straight, not premultiplied alpha).
struct PngPixels {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;
};

// Larger than any picture the game draws by far, small enough that six of them stay cheap.
constexpr int maxPictureSide = 4096;
constexpr long maxPicturePixels = 2048L * 2048L;
constexpr long maxPictureFileBytes = 16L * 1024 * 1024;

// Decodes PNG bytes. Returns false, leaving out untouched, for anything that is not a
// whole, valid PNG or whose header claims more than the bounds above; the bounds are
// checked before the pixel buffer is allocated.
bool decodePng(const unsigned char* data, std::size_t size, PngPixels& out);

// Reads and decodes the file at path (bytes as the file system takes them). Returns false
// for a missing file, anything but a regular file (a directory, a pipe), an empty file or
// one larger than maxPictureFileBytes, all before reading it, and for what decodePng rejects.
bool readPngFile(const char* path, PngPixels& out);

// Reads the picture named by Shift-JIS bytes: opens its UTF-8 name, and when no such file
// exists, the raw Shift-JIS bytes as the name, as folders unpacked from Japanese archives
// keep them.
bool readPngFileSjis(const char* sjisPath, PngPixels& out);

}  // namespace platform
