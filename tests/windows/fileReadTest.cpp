// Files by name on Windows: UTF-8 names reach the file system through the wide-character calls
// whatever the code page, and nothing but a regular file is read.
#include "platform/target.h"

#include <windows.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/pngDecode.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

// A 1x1 red picture.
const Bytes redPng = {
    0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44,
    0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x02, 0x00, 0x00, 0x00, 0x90,
    0x77, 0x53, 0xDE, 0x00, 0x00, 0x00, 0x0C, 0x49, 0x44, 0x41, 0x54, 0x78, 0xDA, 0x63, 0xF8,
    0xCF, 0xC0, 0x00, 0x00, 0x03, 0x01, 0x01, 0x00, 0xF7, 0x03, 0x41, 0x43, 0x00, 0x00, 0x00,
    0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};

class WindowsFiles : public ::testing::Test {
protected:
    void SetUp() override {
        wchar_t temp[MAX_PATH + 1];
        ASSERT_GT(GetTempPathW(MAX_PATH + 1, temp), 0u);
        root = fs::path(temp) / (L"milfeda-files-" + std::to_wstring(GetCurrentProcessId()));
        fs::remove_all(root);
        fs::create_directories(root);
    }
    void TearDown() override {
        fs::current_path(fs::temp_directory_path());
        fs::remove_all(root);
    }

    void write(const std::wstring& name, const Bytes& bytes) {
        std::ofstream file(root / name, std::ios::binary);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        ASSERT_TRUE(file.good());
    }
    // The UTF-8 bytes of a path under root, as the platform takes it.
    std::string utf8(const std::wstring& name) const {
        return (root / name).u8string();
    }

    fs::path root;
};

TEST_F(WindowsFiles, ReadsNamesInAnyScriptByTheirUtf8Bytes) {
    // Kana and kanji, which no Western code page has, and an accent, which Shift-JIS lacks.
    for (const wchar_t* name : {L"おにぎり.png", L"背景フル.png", L"café.png", L"plain.png"}) {
        SCOPED_TRACE(fs::path(name).string());
        write(name, redPng);
        Bytes bytes;
        EXPECT_TRUE(platform::fileExists(utf8(name).c_str()));
        ASSERT_TRUE(platform::readFileBytes(utf8(name).c_str(), 1024, bytes));
        EXPECT_EQ(bytes, redPng);
    }
    EXPECT_FALSE(platform::fileExists(utf8(L"ない.png").c_str()));
}

TEST_F(WindowsFiles, APictureNamedInShiftJisLoadsFromTheWorkingDirectory) {
    fs::create_directories(root / L"Image");
    write(L"Image\\終了画面.png", redPng);
    fs::current_path(root);
    platform::PngPixels pixels;
    // "Image/終了画面.png", as the game names it.
    ASSERT_TRUE(platform::readPngFileSjis("Image/\x8f\x49\x97\xb9\x89\xe6\x96\xca.png", pixels));
    EXPECT_EQ(pixels.rgba, (Bytes{255, 0, 0, 255}));
}

TEST_F(WindowsFiles, RefusesWhatIsNoRegularFileWithoutHanging) {
    write(L"empty.png", {});
    fs::create_directories(root / L"folder.png");
    // A pipe with a server waiting: opening it connects at once, and reading would wait.
    const HANDLE pipe = CreateNamedPipeW(L"\\\\.\\pipe\\milfeda-file-test", PIPE_ACCESS_OUTBOUND,
                                         PIPE_TYPE_BYTE, 1, 0, 0, 0, nullptr);
    ASSERT_NE(pipe, INVALID_HANDLE_VALUE);
    const std::string cases[] = {utf8(L"missing.png"), utf8(L"empty.png"), utf8(L"folder.png"),
                                 "NUL", "CON", "\\\\.\\pipe\\milfeda-file-test",
                                 "\xff\xfe.png"};  // not UTF-8
    for (const std::string& path : cases) {
        SCOPED_TRACE(path);
        Bytes bytes;
        EXPECT_FALSE(platform::readFileBytes(path.c_str(), 1024, bytes));
    }
    CloseHandle(pipe);
}

TEST_F(WindowsFiles, RefusesAFileOverTheCapBeforeReadingIt) {
    write(L"ten.bin", Bytes(10, 7));
    Bytes bytes;
    EXPECT_TRUE(platform::readFileBytes(utf8(L"ten.bin").c_str(), 10, bytes));
    EXPECT_EQ(bytes, Bytes(10, 7));
    EXPECT_FALSE(platform::readFileBytes(utf8(L"ten.bin").c_str(), 9, bytes));
}

}  // namespace
