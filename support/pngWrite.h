// Writing PNGs with libpng: pictures for the game to load (noise among them, for exact checks),
// and frames read back from the screen; and reading one back, to compare what the game shows
// with the file it came from.
#pragma once

#include <png.h>

#include <string>
#include <vector>

namespace support {

// RGBA pixels of noise, the same on every run: every channel different and every alpha level
// present, so a swapped or dropped channel, premultiplied alpha or a row out of place all show.
std::vector<unsigned char> noiseRgba(int width, int height);

// Encodes width x height pixels, rows top to bottom, laid out as libpng's simplified-API
// format says (PNG_FORMAT_RGBA: 4 bytes a pixel). Empty on failure.
std::vector<unsigned char> encodePng(int width, int height, const unsigned char* pixels,
                                     png_uint_32 format = PNG_FORMAT_RGBA);

// Encodes RGBA pixels and writes them to path. False on failure.
bool writePng(const std::string& path, int width, int height, const unsigned char* rgba);

// Reads a PNG file as RGBA pixels (straight alpha), rows top to bottom. False on failure.
bool readPng(const std::string& path, int& width, int& height, std::vector<unsigned char>& rgba);

}  // namespace support
