// A system with no Japanese face at all: fontconfig is given a configuration without a single
// font folder, and the game must find and draw with its own face, which the build puts beside
// this program as it puts it beside the game.
#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "game/hud.h"
#include "platform/internal.h"
#include "platform/target.h"
#include "platform/platform.h"
#include "platform/text.h"

namespace {

namespace fs = std::filesystem;

const fs::path programFolder = fs::read_symlink("/proc/self/exe").parent_path();

class ShippedFaceTest : public ::testing::Test {
protected:
    // Before anything in this process starts fontconfig, which reads its file once. A file of
    // this process's own: CTest runs each test in a process of its own, side by side, and one
    // rewriting a shared file while another reads it left that one with half a file.
    static void SetUpTestSuite() {
        config = ::testing::TempDir() + "noFonts-" + std::to_string(getpid()) + ".conf";
        FILE* file = std::fopen(config.c_str(), "w");
        ASSERT_NE(file, nullptr);
        std::fputs("<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
                   "<fontconfig></fontconfig>\n",
                   file);
        std::fclose(file);
        ASSERT_EQ(setenv("FONTCONFIG_FILE", config.c_str(), 1), 0);
    }

    static void TearDownTestSuite() { std::remove(config.c_str()); }

    static inline std::string config;

    void SetUp() override {
        ASSERT_TRUE(fs::exists(programFolder / MILFEDA_SHIPPED_FACE_FILE))
            << "the build puts the face beside " << programFolder;
        // The configuration really leaves fontconfig without faces.
        ASSERT_TRUE(FcInit());
        FcPattern* any = FcPatternCreate();
        FcObjectSet* files = FcObjectSetBuild(FC_FILE, nullptr);
        FcFontSet* faces = FcFontList(nullptr, any, files);
        ASSERT_NE(faces, nullptr);
        EXPECT_EQ(faces->nfont, 0);
        FcFontSetDestroy(faces);
        FcObjectSetDestroy(files);
        FcPatternDestroy(any);
        FcFini();

        startFolder = fs::current_path();
        folder = fs::path(::testing::TempDir()) / ("shippedFace" + std::to_string(getpid()));
        fs::remove_all(folder);
        ASSERT_TRUE(fs::create_directory(folder));
        fs::current_path(folder);
    }
    void TearDown() override {
        fs::current_path(startFolder);
        fs::remove_all(folder);
    }

    static std::string found(const char* family) {
        char path[4096];
        int index = -1;
        if (!platform::findJapaneseFace(family, path, sizeof path, &index)) return "(none)";
        EXPECT_EQ(index, 0);
        return path;
    }

    fs::path startFolder;
    fs::path folder;  // the working folder while a test runs
};

// The installed game runs in its data folder, where the face lies beside the pictures.
TEST_F(ShippedFaceTest, FoundInTheWorkingFolderFirst) {
    fs::copy_file(programFolder / MILFEDA_SHIPPED_FACE_FILE, folder / MILFEDA_SHIPPED_FACE_FILE);
    for (const char* family : {static_cast<const char*>(nullptr), "IPAGothic"}) {
        SCOPED_TRACE(family ? family : "the game's own choice");
        EXPECT_EQ(fs::path(found(family)), fs::canonical(folder) / MILFEDA_SHIPPED_FACE_FILE);
    }
}

// A build started from elsewhere (the repository's root) has it beside the program; a folder
// under the face's name in the working folder is no face.
TEST_F(ShippedFaceTest, ElseFoundBesideTheProgram) {
    for (bool decoy : {false, true}) {
        SCOPED_TRACE(decoy ? "a folder under its name" : "nothing under its name");
        if (decoy) fs::create_directory(folder / MILFEDA_SHIPPED_FACE_FILE);
        EXPECT_EQ(fs::path(found(nullptr)), programFolder / MILFEDA_SHIPPED_FACE_FILE);
    }
    char tiny[8];
    int index = 0;
    EXPECT_FALSE(platform::findJapaneseFace(nullptr, tiny, sizeof tiny, &index));
}

// Text opened as the game opens it draws the column's texts in the face's 16 px cells.
TEST_F(ShippedFaceTest, TextDrawnWithItFillsItsBoxes) {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 640, 480, 32, SDL_PIXELFORMAT_RGB888);
    ASSERT_NE(target, nullptr);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    ASSERT_NE(renderer, nullptr);
    ASSERT_TRUE(platform::textOpen(renderer));
    const char* texts[] = {hudText::elapsedLabel, hudText::levelLabel, hudText::bestLabel,
                           hudText::quitHint, "Lv 3", "-1234567890"};
    for (const char* text : texts) {
        SCOPED_TRACE(::testing::PrintToString(std::string(text)));
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        ASSERT_EQ(platform::drawText(100, 200, text, 0xFFFFFF), 0);
        platform::paintRecordedDraws();
        SDL_RenderFlush(renderer);
        int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;
        for (int y = 0; y < target->h; ++y) {
            const auto* row = reinterpret_cast<const Uint32*>(
                static_cast<const Uint8*>(target->pixels) + y * target->pitch);
            for (int x = 0; x < target->w; ++x) {
                if ((row[x] & 0xFFFFFF) == 0) continue;
                left = std::min(left, x), top = std::min(top, y);
                right = std::max(right, x), bottom = std::max(bottom, y);
            }
        }
        ASSERT_GE(right, 0) << "nothing drawn";
        const int boxRight = 100 + 8 * static_cast<int>(std::strlen(text)) - 1;
        EXPECT_GE(left, 100);
        EXPECT_LE(left, 103);
        EXPECT_LE(right, boxRight);
        EXPECT_GT(right, boxRight - 16);
        EXPECT_GE(top, 200);
        EXPECT_LE(bottom, 216);
        EXPECT_GE(bottom, 209);
    }
    platform::textClose();
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
}

}  // namespace
