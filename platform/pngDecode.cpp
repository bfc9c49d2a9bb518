// PNG reading through libpng's simplified API, which turns libpng's errors into a false
// result instead of a longjmp across our objects.
#include "platform/pngDecode.h"

#include <png.h>

#include <cstdint>
#include <cstring>

#include "platform/target.h"

namespace platform {

namespace {

std::uint32_t readBigEndian(const unsigned char* at) {
    return std::uint32_t{at[0]} << 24 | std::uint32_t{at[1]} << 16 | std::uint32_t{at[2]} << 8 | at[3];
}

// True when every chunk up to IEND holds the data its length claims. libpng allocates a
// chunk's buffer from the claimed length before reading it, so a few bytes claiming
// gigabytes would have it ask for them; such a file is cut short, so it is refused here.
bool chunksFitInData(const unsigned char* data, std::size_t size) {
    constexpr std::size_t signatureBytes = 8;
    constexpr std::size_t lengthAndType = 8;
    constexpr std::size_t crcBytes = 4;
    for (std::size_t at = signatureBytes; at + lengthAndType <= size;) {
        const std::uint64_t length = readBigEndian(data + at);
        if (length + crcBytes > size - at - lengthAndType) return false;
        if (std::memcmp(data + at + 4, "IEND", 4) == 0) return true;  // what follows is not read
        at += lengthAndType + length + crcBytes;
    }
    return true;  // a stub of a chunk header: libpng refuses the file itself
}

}  // namespace

bool decodePng(const unsigned char* data, std::size_t size, PngPixels& out) {
    if (data == nullptr || size == 0 || !chunksFitInData(data, size)) return false;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    // On failure libpng has already freed the image's internals.
    if (!png_image_begin_read_from_memory(&image, data, size)) return false;

    // libpng itself allows a million pixels a side, so the header is judged here, before
    // anything the size of the picture is allocated.
    const long width = image.width;
    const long height = image.height;
    if (width < 1 || height < 1 || width > maxPictureSide || height > maxPictureSide ||
        width * height > maxPicturePixels) {
        png_image_free(&image);
        return false;
    }

    image.format = PNG_FORMAT_RGBA;
    std::vector<unsigned char> rgba(PNG_IMAGE_SIZE(image));
    const bool decoded = png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr) != 0;
    png_image_free(&image);
    if (!decoded) return false;

    out.width = static_cast<int>(width);
    out.height = static_cast<int>(height);
    out.rgba = std::move(rgba);
    return true;
}

bool readPngFile(const char* path, PngPixels& out) {
    std::vector<unsigned char> bytes;
    return readFileBytes(path, maxPictureFileBytes, bytes) &&
           decodePng(bytes.data(), bytes.size(), out);
}

bool readPngFileSjis(const char* sjisPath, PngPixels& out) {
    // Shift-JIS takes at most 2 bytes where UTF-8 takes 3, so 4 KiB holds any real path.
    char utf8Path[4096];
    if (sjisToUtf8(sjisPath, utf8Path, sizeof utf8Path) && fileExists(utf8Path))
        return readPngFile(utf8Path, out);
    return readPngFile(sjisPath, out);
}

}  // namespace platform
