// The pictures the game loads, in load order, as the table the game and its tests read. The list
// itself is app/pictureFiles.txt, which the build, the packaging and the tests in other
// languages read too; the build makes this table's entries of it.
#pragma once

#include <cstddef>

#include "game/artwork.h"

struct PictureFile {
    const char* sjisPath;  // as the platform takes it, relative to the working directory
    const char* utf8Path;  // the same path as the file system shows it
    platform::GraphicHandle ImageSet::*slot;  // where its handle goes
};

inline constexpr PictureFile pictureFiles[] = {
#include "app/pictureFileEntries.h"
};

inline constexpr std::size_t pictureCount = sizeof pictureFiles / sizeof pictureFiles[0];

// A slot the list leaves out would never be drawn, and one named twice would be loaded twice.
constexpr bool eachSlotOnce() {
    for (std::size_t i = 0; i < pictureCount; ++i)
        for (std::size_t j = i + 1; j < pictureCount; ++j)
            if (pictureFiles[i].slot == pictureFiles[j].slot) return false;
    return pictureCount * sizeof(platform::GraphicHandle) == sizeof(ImageSet);
}
static_assert(eachSlotOnce(), "app/pictureFiles.txt must name every ImageSet slot once");
