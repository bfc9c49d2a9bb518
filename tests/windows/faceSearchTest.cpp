// The order the Japanese face is looked for on Windows, in folders of the test's own.
#include "platform/windows/faceSearch.h"

#include <windows.h>
#include <gtest/gtest.h>

#include <cwchar>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/target.h"

namespace {

namespace fs = std::filesystem;

class FaceSearch : public ::testing::Test {
protected:
    void SetUp() override {
        wchar_t temp[MAX_PATH + 1];
        ASSERT_GT(GetTempPathW(MAX_PATH + 1, temp), 0u);
        root = fs::path(temp) / (L"milfeda-faces-" + std::to_wstring(GetCurrentProcessId()));
        fs::remove_all(root);
        fs::create_directories(root / L"Fonts");
        fs::create_directories(root / L"ゲーム");  // the exe's folder may have any name
    }
    void TearDown() override { fs::remove_all(root); }

    void place(const fs::path& path) { std::ofstream(path, std::ios::binary) << "face"; }
    fs::path fonts() const { return root / L"Fonts"; }
    fs::path program() const { return root / L"ゲーム"; }

    // The file chosen, relative to root, or "" when none is.
    std::wstring chosen(const char* family, int* index = nullptr) {
        wchar_t path[1024];
        int faceIndex = -1;
        if (!platform::searchJapaneseFace(family, fonts().c_str(), program().c_str(), path, 1024,
                                          &faceIndex))
            return L"";
        if (index) *index = faceIndex;
        return fs::path(path).lexically_relative(root).wstring();
    }

    fs::path root;
};

TEST_F(FaceSearch, TakesWindowsOwnFacesInOrderThenTheOneBesideTheProgram) {
    const std::vector<fs::path> inOrder = {
        fonts() / L"msgothic.ttc", fonts() / L"YuGothR.ttc", fonts() / L"YuGothic.ttf",
        fonts() / L"meiryo.ttc", program() / platform::fallbackFaceFile};
    for (const fs::path& face : inOrder) place(face);
    // Each in turn is the one chosen, then taken away to show the next.
    for (const fs::path& face : inOrder) {
        SCOPED_TRACE(face.filename().string());
        int index = -1;
        EXPECT_EQ(chosen(nullptr, &index), face.lexically_relative(root).wstring());
        EXPECT_EQ(index, 0);
        fs::remove(face);
    }
    EXPECT_EQ(chosen(nullptr), L"") << "no face anywhere";
}

TEST_F(FaceSearch, ANamedKnownFaceComesFirstAndAnUnknownNameChangesNothing) {
    place(fonts() / L"msgothic.ttc");
    place(fonts() / L"meiryo.ttc");
    place(program() / platform::fallbackFaceFile);
    EXPECT_EQ(chosen("Meiryo"), L"Fonts\\meiryo.ttc");
    EXPECT_EQ(chosen("Milfeda Column"), (fs::path(L"ゲーム") / platform::fallbackFaceFile).wstring());
    EXPECT_EQ(chosen("IPAGothic"), L"Fonts\\msgothic.ttc");
    EXPECT_EQ(chosen("Yu Gothic"), L"Fonts\\msgothic.ttc") << "named but not installed";
}

TEST_F(FaceSearch, AFolderWithAFacesNameOrAPathTooLongIsNoFace) {
    fs::create_directories(fonts() / L"msgothic.ttc");
    place(fonts() / L"meiryo.ttc");
    EXPECT_EQ(chosen(nullptr), L"Fonts\\meiryo.ttc");
    wchar_t tiny[8];
    int index = 0;
    EXPECT_FALSE(platform::searchJapaneseFace(nullptr, fonts().c_str(), program().c_str(), tiny,
                                              8, &index));
}

// The real lookup, as the game makes it: under Wine there is no Japanese face in the fonts
// folder, so this finds the face built beside the test programs, by a UTF-8 path.
TEST(FindJapaneseFace, FindsAFaceByAUtf8PathThatOpens) {
    char path[4096];
    int index = -1;
    ASSERT_TRUE(platform::findJapaneseFace(nullptr, path, sizeof path, &index));
    wchar_t wide[4096];
    ASSERT_GT(MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path, -1, wide, 4096), 0) << path;
    EXPECT_TRUE(fs::is_regular_file(fs::path(wide))) << path;
    char tiny[4];
    EXPECT_FALSE(platform::findJapaneseFace(nullptr, tiny, sizeof tiny, &index));
}

}  // namespace
