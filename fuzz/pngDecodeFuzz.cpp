// libFuzzer target: the game's PNG decoder on arbitrary bytes must refuse or decode, never misbehave.
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "platform/pngDecode.h"

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxSize);

namespace {

std::uint32_t readBigEndian(const std::uint8_t* at) {
    return std::uint32_t{at[0]} << 24 | std::uint32_t{at[1]} << 16 | std::uint32_t{at[2]} << 8 | at[3];
}

void writeBigEndian(std::uint8_t* at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
}

// Recomputes the CRC of every whole chunk. libpng refuses a critical chunk whose CRC is
// wrong, so without this almost every mutation would stop at the first check and the
// header, palette, filters and deflate data behind it would never be reached.
void fixChunkCrcs(std::uint8_t* data, std::size_t size) {
    constexpr std::size_t signatureBytes = 8;
    for (std::size_t at = signatureBytes; at + 12 <= size;) {
        const std::uint32_t length = readBigEndian(data + at);
        if (length > size - at - 12) return;
        const uLong crc = crc32(0L, data + at + 4, 4 + length);
        writeBigEndian(data + at + 8 + length, static_cast<std::uint32_t>(crc));
        at += 12 + length;
    }
}

// libpng is the system's and carries no coverage instrumentation, so libFuzzer alone would
// see only our few branches and keep one seed of the whole corpus. These counters, which
// libFuzzer reads as coverage of its own, tell it which kind of picture an input is (colour
// type, depth, interlace, chunks present) and whether it decoded, so inputs that reach a new
// kind, or keep decoding after a mutation, are kept and mutated further.
__attribute__((used, section("__libfuzzer_extra_counters"))) std::uint8_t pictureKindCounters[256];

constexpr const char* knownChunks[] = {"IHDR", "PLTE", "IDAT", "IEND", "tRNS", "gAMA", "cHRM", "sRGB",
                                       "iCCP", "sBIT", "bKGD", "hIST", "pHYs", "sPLT", "tIME", "tEXt",
                                       "zTXt", "iTXt", "eXIf", "oFFs", "pCAL", "sCAL"};
constexpr int knownChunkCount = sizeof knownChunks / sizeof knownChunks[0];

int slotOf(int value, std::initializer_list<int> values) {
    int slot = 0;
    for (int v : values) {
        if (v == value) return slot;
        ++slot;
    }
    return slot;  // anything else: one slot past the known values
}

void countPictureKind(const std::uint8_t* data, std::size_t size, bool decoded) {
    constexpr std::size_t signatureBytes = 8;
    constexpr std::size_t headerEnd = signatureBytes + 8 + 13;
    const int outcome = decoded ? 1 : 0;
    if (size >= headerEnd && std::memcmp(data + signatureBytes + 4, "IHDR", 4) == 0) {
        const int depth = slotOf(data[signatureBytes + 16], {1, 2, 4, 8, 16});      // 6 slots
        const int colourType = slotOf(data[signatureBytes + 17], {0, 2, 3, 4, 6});  // 6 slots
        const int interlace = data[signatureBytes + 20] == 0 ? 0 : 1;
        pictureKindCounters[((colourType * 6 + depth) * 2 + interlace) * 2 + outcome] = 1;  // < 144
    }
    constexpr int chunkBase = 144;
    for (std::size_t at = signatureBytes; at + 12 <= size;) {
        const std::uint32_t length = readBigEndian(data + at);
        int kind = 0;
        while (kind < knownChunkCount && std::memcmp(data + at + 4, knownChunks[kind], 4) != 0) ++kind;
        pictureKindCounters[chunkBase + kind * 2 + outcome] = 1;  // < 144 + 46
        if (length > size - at - 12) return;
        at += 12 + length;
    }
}

}  // namespace

// Most mutations get their CRCs mended; one in eight keeps them as they came, so the
// refusal of damaged CRCs is fuzzed too.
extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t maxSize,
                                               unsigned int seed) {
    const std::size_t mutated = LLVMFuzzerMutate(data, size, maxSize);
    if (seed % 8 != 0) fixChunkCrcs(data, mutated);
    return mutated;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    platform::PngPixels out;
    const bool decoded = platform::decodePng(data, size, out);
    countPictureKind(data, size, decoded);
    if (!decoded) {
        // A refusal leaves the output untouched.
        if (out.width != 0 || out.height != 0 || !out.rgba.empty()) std::abort();
        return 0;
    }
    // What the game's texture code relies on: sizes within the bounds and exactly four bytes
    // a pixel, so reading the buffer row by row never runs past its end.
    const long width = out.width;
    const long height = out.height;
    if (width < 1 || height < 1 || width > platform::maxPictureSide || height > platform::maxPictureSide ||
        width * height > platform::maxPicturePixels ||
        out.rgba.size() != static_cast<std::size_t>(width * height * 4))
        std::abort();
    return 0;
}
