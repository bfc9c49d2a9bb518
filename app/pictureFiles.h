// The six pictures the game loads, in load order: the one list of them. Tests, benchmarks and
// packaging take the files from here (the UTF-8 paths, one quoted path a line, are read by
// scripts too).
#pragma once

#include <cstddef>

#include "game/artwork.h"

struct PictureFile {
    const char* sjisPath;  // as the platform takes it, relative to the working directory
    const char* utf8Path;  // the same path as the file system shows it
    platform::GraphicHandle ImageSet::*slot;  // where its handle goes
};

inline constexpr PictureFile pictureFiles[] = {
    {"Image/\x83\x7c\x83\x80\x83\x8a\x83\x69\x89\xfc.png",
     "Image/ポムリナ改.png", &ImageSet::characterImage},
    {"Image/\x82\xa8\x82\xc9\x82\xac\x82\xe8.png",
     "Image/おにぎり.png", &ImageSet::riceBallImage},
    {"Image/\x94\x77\x8c\x69" "470.png",
     "Image/背景470.png", &ImageSet::fieldImage},
    {"Image/\x94\x77\x8c\x69\x83\x74\x83\x8b.png",
     "Image/背景フル.png", &ImageSet::backdropImage},
    {"Image/\x83\x81\x83\x6a\x83\x85\x81\x5b\x89\xe6\x96\xca.png",
     "Image/メニュー画面.png", &ImageSet::menuImage},
    {"Image/\x8f\x49\x97\xb9\x89\xe6\x96\xca.png",
     "Image/終了画面.png", &ImageSet::quitImage},
};

inline constexpr std::size_t pictureCount = sizeof pictureFiles / sizeof pictureFiles[0];
