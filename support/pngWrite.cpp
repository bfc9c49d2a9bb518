// Encoding through libpng's simplified API, into memory first so one path serves files too.
#include "support/pngWrite.h"

#include <cstdint>
#include <fstream>

namespace support {

// Each byte is one step of a linear congruential generator started from a fixed seed, so equal
// sizes always give equal bytes; shifting right by 16 and narrowing to unsigned char keeps bits 16
// to 23 of the state.
std::vector<unsigned char> noiseRgba(int width, int height) {
    std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * height * 4);
    std::uint32_t seed = 12345;
    for (unsigned char& byte : pixels) {
        seed = seed * 1103515245u + 12345u;
        byte = static_cast<unsigned char>(seed >> 16);
    }
    return pixels;
}

std::vector<unsigned char> encodePng(int width, int height, const unsigned char* pixels,
                                     png_uint_32 format) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = format;
    png_alloc_size_t size = 0;
    std::vector<unsigned char> png;
    // Asks libpng how many bytes the PNG needs, then writes into a buffer of that size and trims
    // it to what was actually written; the stride 0 gives packed rows for the format. If either
    // step fails the result is empty, and writePng takes that as failure.
    if (png_image_write_get_memory_size(image, size, 0, pixels, 0, nullptr)) {
        png.resize(size);
        if (png_image_write_to_memory(&image, png.data(), &size, 0, pixels, 0, nullptr))
            png.resize(size);
        else
            png.clear();
    }
    // Releases whatever libpng kept in the control structure, on success and on failure alike.
    png_image_free(&image);
    return png;
}

bool writePng(const std::string& path, int width, int height, const unsigned char* rgba) {
    const std::vector<unsigned char> png = encodePng(width, height, rgba);
    if (png.empty()) return false;
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    // The file was truncated on open, and good() afterwards reports a failed open as well as a
    // failed write.
    file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    return file.good();
}

bool readPng(const std::string& path, int& width, int& height, std::vector<unsigned char>& rgba) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    // Setting the format after the header is read makes libpng convert any PNG to 4 bytes a pixel.
    // PNG_IMAGE_SIZE depends on that format, so the resize has to come after it.
    image.format = PNG_FORMAT_RGBA;
    rgba.resize(PNG_IMAGE_SIZE(image));
    const bool read = png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr) != 0;
    png_image_free(&image);
    // Width and height are set once the header was read, even when finishing the read failed.
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    return read;
}

}  // namespace support
