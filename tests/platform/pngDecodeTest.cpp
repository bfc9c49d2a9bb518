// PNG decoding: exact pixels from good pictures; damaged and hostile ones refused. Reading them
// from files is tested with every file read, in tests/fileRead/.
#include "platform/pngDecode.h"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <new>
#include <vector>

#include "support/pngWrite.h"

// The largest single allocation through operator new since the last reset: a decoder that
// trusts a hostile header shows here as one huge request.
static std::size_t largestAllocation = 0;

// GCC takes the free() below for a mismatch with new; it is the pair of this malloc.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    if (size > largestAllocation) largestAllocation = size;
    if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
    throw std::bad_alloc();
}
void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }

namespace {

using Bytes = std::vector<unsigned char>;
using platform::PngPixels;

// Pixels in the given simplified-API format, encoded with libpng's own writer.
Bytes encodePng(int width, int height, const Bytes& pixels, png_uint_32 format) {
    Bytes png = support::encodePng(width, height, pixels.data(), format);
    EXPECT_FALSE(png.empty()) << "libpng would not encode the test's pixels";
    return png;
}

using support::noiseRgba;

struct Chunk {
    std::size_t offset;  // of its length field
    std::uint32_t length;
};

std::uint32_t readBigEndian(const Bytes& png, std::size_t at) {
    return std::uint32_t{png[at]} << 24 | std::uint32_t{png[at + 1]} << 16 |
           std::uint32_t{png[at + 2]} << 8 | png[at + 3];
}

void writeBigEndian(Bytes& png, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) png[at + i] = static_cast<unsigned char>(value >> (24 - 8 * i));
}

Chunk findChunk(const Bytes& png, const char* type) {
    for (std::size_t at = 8; at + 12 <= png.size();) {
        const std::uint32_t length = readBigEndian(png, at);
        if (std::memcmp(&png[at + 4], type, 4) == 0) return Chunk{at, length};
        at += 12 + length;
    }
    ADD_FAILURE() << "no " << type << " chunk";
    return Chunk{0, 0};
}

// Recomputes a chunk's CRC after its data were patched, so only the patch is at fault.
void fixCrc(Bytes& png, const Chunk& chunk) {
    const std::size_t typeAt = chunk.offset + 4;
    const uLong crc = crc32(0L, &png[typeAt], 4 + chunk.length);
    writeBigEndian(png, typeAt + 4 + chunk.length, static_cast<std::uint32_t>(crc));
}

Bytes withHeaderSize(Bytes png, std::uint32_t width, std::uint32_t height) {
    const Chunk header = findChunk(png, "IHDR");
    writeBigEndian(png, header.offset + 8, width);
    writeBigEndian(png, header.offset + 12, height);
    fixCrc(png, header);
    return png;
}

// A chunk header declaring length bytes of data, placed straight after IHDR, with only the
// rest of the file behind it.
Bytes withLyingChunk(Bytes png, const char* type, std::uint32_t length) {
    const Chunk header = findChunk(png, "IHDR");
    Bytes chunk(8);
    writeBigEndian(chunk, 0, length);
    std::memcpy(&chunk[4], type, 4);
    png.insert(png.begin() + header.offset + 12 + header.length, chunk.begin(), chunk.end());
    return png;
}

// The most address space the process has ever held, in KiB. A buffer the size of a lying
// header shows here even when libpng frees it before touching a page of it.
long peakAddressSpaceKib() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmPeak:", 0) == 0) return std::strtol(line.c_str() + 7, nullptr, 10);
    ADD_FAILURE() << "no VmPeak in /proc/self/status";
    return 0;
}

const int goodWidth = 16;
const int goodHeight = 16;
const Bytes goodPixels = noiseRgba(goodWidth, goodHeight);
const Bytes goodPng = encodePng(goodWidth, goodHeight, goodPixels, PNG_FORMAT_RGBA);

bool decode(const Bytes& png, PngPixels& out) { return platform::decodePng(png.data(), png.size(), out); }

TEST(DecodePng, GivesTheExactPixelsOfEachKindOfPicture) {
    const Bytes rgb = {255, 0, 0, 0, 255, 0, 0, 0, 255, 10, 20, 30, 0, 0, 0, 255, 255, 255};
    const Bytes gray = {0, 1, 127, 128, 254, 255};
    struct Case {
        const char* name;
        int width;
        int height;
        Bytes pixels;
        png_uint_32 format;
        Bytes expected;
    };
    const Case cases[] = {
        {"rgba with every alpha level", goodWidth, goodHeight, goodPixels, PNG_FORMAT_RGBA, goodPixels},
        {"rgb is opaque", 3, 2, rgb, PNG_FORMAT_RGB,
         {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255,
          10, 20, 30, 255, 0, 0, 0, 255, 255, 255, 255, 255}},
        {"gray spreads to all three channels", 2, 3, gray, PNG_FORMAT_GRAY,
         {0, 0, 0, 255, 1, 1, 1, 255, 127, 127, 127, 255,
          128, 128, 128, 255, 254, 254, 254, 255, 255, 255, 255, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PngPixels out;
        ASSERT_TRUE(decode(encodePng(c.width, c.height, c.pixels, c.format), out));
        EXPECT_EQ(out.width, c.width);
        EXPECT_EQ(out.height, c.height);
        EXPECT_EQ(out.rgba, c.expected);
    }
}

TEST(DecodePng, RefusesEveryCutThatLosesPixelData) {
    const Chunk data = findChunk(goodPng, "IDAT");
    const std::size_t dataEnd = data.offset + 12 + data.length;  // through its CRC
    for (std::size_t length = 0; length < dataEnd; ++length) {
        PngPixels out;
        EXPECT_FALSE(platform::decodePng(goodPng.data(), length, out)) << "cut at " << length;
    }
}

TEST(DecodePng, RefusesDamagedAndHostileHeadersBeforeAllocating) {
    auto damaged = [](std::function<void(Bytes&)> damage) {
        Bytes png = goodPng;
        damage(png);
        return png;
    };
    const Chunk header = findChunk(goodPng, "IHDR");
    const Chunk data = findChunk(goodPng, "IDAT");
    struct Case {
        const char* name;
        Bytes png;
    };
    const Case cases[] = {
        {"empty", {}},
        {"wrong signature", damaged([](Bytes& png) { png[1] = 'Q'; })},
        {"bad header CRC", damaged([&](Bytes& png) { png[header.offset + 8 + 13] ^= 1; })},
        {"bad data CRC", damaged([&](Bytes& png) { png[data.offset + 8 + data.length] ^= 1; })},
        {"broken deflate stream, CRC fixed", damaged([&](Bytes& png) {
             png[data.offset + 8] ^= 0xFF;
             fixCrc(png, data);
         })},
        {"zero width", withHeaderSize(goodPng, 0, goodHeight)},
        {"zero height", withHeaderSize(goodPng, goodWidth, 0)},
        {"100000 x 100000", withHeaderSize(goodPng, 100000, 100000)},
        {"a side over the bound", withHeaderSize(goodPng, platform::maxPictureSide + 1, 1)},
        {"too many pixels in all", withHeaderSize(goodPng, 2049, 2048)},
        {"text with a picture's name", {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g', '\n'}},
        // Found by fuzzing: libpng sized its buffer for this chunk from the header alone.
        {"a chunk claiming 1.9 GB in a file of 1 KB", withLyingChunk(goodPng, "eXIf", 0x73000071)},
        {"a chunk claiming the most a length can say", withLyingChunk(goodPng, "zTXt", 0x7fffffff)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PngPixels out;
        out.width = -7;
        largestAllocation = 0;
        const long peakBefore = peakAddressSpaceKib();
        EXPECT_FALSE(decode(c.png, out));
        EXPECT_LT(largestAllocation, 64u * 1024) << "allocated for a picture it then refused";
        EXPECT_LT(peakAddressSpaceKib() - peakBefore, 64 * 1024) << "memory asked for that the file cannot fill";
        EXPECT_EQ(out.width, -7) << "a refused picture leaves the output alone";
        EXPECT_TRUE(out.rgba.empty());
    }
}

TEST(DecodePng, TakesSidesUpToTheBoundAndNoFurther) {
    const int side = platform::maxPictureSide;
    const Bytes wide = encodePng(side, 1, noiseRgba(side, 1), PNG_FORMAT_RGBA);
    const Bytes tall = encodePng(1, side, noiseRgba(1, side), PNG_FORMAT_RGBA);
    const Bytes tooWide = encodePng(side + 1, 1, noiseRgba(side + 1, 1), PNG_FORMAT_RGBA);
    const Bytes tooTall = encodePng(1, side + 1, noiseRgba(1, side + 1), PNG_FORMAT_RGBA);
    PngPixels out;
    EXPECT_TRUE(decode(wide, out));
    EXPECT_EQ(out.width, side);
    EXPECT_TRUE(decode(tall, out));
    EXPECT_EQ(out.height, side);
    EXPECT_FALSE(decode(tooWide, out));
    EXPECT_FALSE(decode(tooTall, out));
}

}  // namespace
