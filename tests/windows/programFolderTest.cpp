// Files the game names relative to the working directory: looked for there first, then beside
// the exe, so a game started from a shortcut or another folder still finds what ships with it.
#include "platform/windows/programFolder.h"

#include <windows.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/target.h"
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

void write(const fs::path& path, const Bytes& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(file.good()) << path;
}

fs::path exeFolder() {
    wchar_t folder[4096];
    EXPECT_TRUE(platform::programFolder(folder, 4096));
    return folder;
}

// A working directory of the test's own, and a folder of the test's own beside the test's exe
// (the real one the game's reads fall back to), both removed afterwards.
class BesideProgram : public ::testing::Test {
protected:
    void SetUp() override {
        const std::wstring tag = L"milfeda-beside-" + std::to_wstring(GetCurrentProcessId());
        wchar_t temp[MAX_PATH + 1];
        ASSERT_GT(GetTempPathW(MAX_PATH + 1, temp), 0u);
        work = fs::path(temp) / tag;
        program = exeFolder();
        ASSERT_FALSE(program.empty());
        // Every name the cases use starts with this folder, so nothing else beside the exe
        // can answer for it.
        sub = tag;
        fs::remove_all(work);
        fs::remove_all(program / sub);
        fs::create_directories(work);
        fs::current_path(work);
    }
    void TearDown() override {
        fs::current_path(fs::temp_directory_path());
        fs::remove_all(work);
        fs::remove_all(program / sub);
    }

    fs::path work;
    fs::path program;
    fs::path sub;
};

TEST(ProgramFolder, IsTheFolderOfTheRunningExe) {
    wchar_t exe[4096];
    ASSERT_GT(GetModuleFileNameW(nullptr, exe, 4096), 0u);
    const fs::path folder = exeFolder();
    EXPECT_EQ(folder, fs::path(exe).parent_path());
    EXPECT_TRUE(fs::is_directory(folder));
    wchar_t tooSmall[4];
    EXPECT_FALSE(platform::programFolder(tooSmall, 4));
}

TEST(ResolveBesideProgram, OnlyAMissingRelativeNameMovesBesideTheProgram) {
    wchar_t temp[MAX_PATH + 1];
    ASSERT_GT(GetTempPathW(MAX_PATH + 1, temp), 0u);
    const fs::path work = fs::path(temp) / (L"milfeda-resolve-" + std::to_wstring(GetCurrentProcessId()));
    fs::remove_all(work);
    fs::create_directories(work / L"Image");
    write(work / L"Image" / L"here.png", redPng);
    fs::current_path(work);
    const std::wstring absoluteMissing = (work / L"Image" / L"gone.png").wstring();
    struct Case {
        std::wstring name;
        std::wstring programFolder;
        std::wstring expected;
    } cases[] = {
        {L"Image\\here.png", L"C:\\game", L"Image\\here.png"},  // the working directory's own
        {L"Image", L"C:\\game", L"Image"},                      // a folder is something there
        {L"Image\\gone.png", L"C:\\game", L"C:\\game\\Image\\gone.png"},
        {L"Image/gone.png", L"C:\\game\\", L"C:\\game\\Image/gone.png"},
        {L"NoFolder\\gone.png", L"C:\\game", L"C:\\game\\NoFolder\\gone.png"},
        {L"Image\\gone.png", L"", L"Image\\gone.png"},  // no program folder known
        {absoluteMissing, L"C:\\game", absoluteMissing},
        {L"\\rooted\\gone.png", L"C:\\game", L"\\rooted\\gone.png"},
        {L"C:drive-relative.png", L"C:\\game", L"C:drive-relative.png"},
        {L"\\\\server\\share\\gone.png", L"C:\\game", L"\\\\server\\share\\gone.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(fs::path(c.name).string() + " with " + fs::path(c.programFolder).string());
        wchar_t path[4096];
        ASSERT_TRUE(platform::resolveBesideProgram(c.name.c_str(), c.programFolder.c_str(), path, 4096));
        EXPECT_EQ(std::wstring(path), c.expected);
    }
    wchar_t small[12];
    EXPECT_FALSE(platform::resolveBesideProgram(L"Image\\gone.png", L"C:\\game", small, 12));
    EXPECT_FALSE(platform::resolveBesideProgram(L"Image\\here.png", L"C:\\game", small, 12));
    fs::current_path(fs::temp_directory_path());
    fs::remove_all(work);
}

// The game's own reads: which copy of a name is read, as the table says.
TEST_F(BesideProgram, TheWorkingDirectoryFirstThenBesideTheExe) {
    const Bytes inWork{1, 2, 3};
    const Bytes besideExe{4, 5, 6, 7};
    enum Place { nowhere, file, folder };
    struct Case {
        const wchar_t* name;
        Place work;
        Place program;
        bool read;
        Bytes expected;
    } cases[] = {
        {L"both.bin", file, file, true, inWork},
        {L"onlyHere.bin", file, nowhere, true, inWork},
        {L"onlyBeside.bin", nowhere, file, true, besideExe},
        {L"neither.bin", nowhere, nowhere, false, {}},
        // A folder in the working directory is what the player put there: refused, not passed over.
        {L"folderHere.bin", folder, file, false, {}},
        {L"folderBeside.bin", nowhere, folder, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(fs::path(c.name).string());
        const fs::path name = sub / c.name;
        if (c.work == file) write(work / name, inWork);
        if (c.work == folder) fs::create_directories(work / name);
        if (c.program == file) write(program / name, besideExe);
        if (c.program == folder) fs::create_directories(program / name);
        const std::string utf8 = name.u8string();
        Bytes bytes;
        EXPECT_EQ(platform::fileExists(utf8.c_str()), c.work != nowhere || c.program != nowhere);
        EXPECT_EQ(platform::readFileBytes(utf8.c_str(), 1024, bytes), c.read);
        if (c.read) {
            EXPECT_EQ(bytes, c.expected);
        }
    }
}

// As the game loads a picture: a Shift-JIS name under Image/, with no Image/ in the working
// directory at all.
TEST_F(BesideProgram, APictureNamedInShiftJisLoadsFromBesideTheExe) {
    write(program / sub / L"Image" / L"終了画面.png", redPng);
    const std::string sjisName = sub.string() + "/Image/\x8f\x49\x97\xb9\x89\xe6\x96\xca.png";
    platform::PngPixels pixels;
    ASSERT_TRUE(platform::readPngFileSjis(sjisName.c_str(), pixels));
    EXPECT_EQ(pixels.rgba, (Bytes{255, 0, 0, 255}));
}

}  // namespace
