// The game started from a working directory other than its own folder, as a shortcut, a
// command prompt elsewhere, a Start-menu or desktop menu entry or a game portal's launcher
// starts it: the pictures it lacks there are looked for beside the program, in a folder whose
// name has spaces and Japanese in it, as a player's folders may. Only for targets whose
// program does that (MILFEDA_LOOKS_BESIDE_PROGRAM: the Linux build's CTest, the Windows exe
// under tests/windows/runTests.sh, the portable Linux archive).
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/pictureFiles.h"
#include "endToEnd.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

// Where the pictures are, in the working directory (good ones) and beside the program.
enum class Beside { none, good, bad };
struct Placement {
    const char* name;
    bool inWorkingDirectory;
    Beside besideProgram;
    bool menuShows;  // else the window stays black
};

void PrintTo(const Placement& p, std::ostream* out) { *out << p.name; }

// Runs a copy of the program from a folder of the test's own, with the files that ship beside
// it (the face among them) but none of its folders, so the pictures beside it are the test's.
// The folder's name is a player's ("ミルフェダ で 遊ぶ", spaces and Japanese).
class ProgramFolder : public GameEndToEnd, public ::testing::WithParamInterface<Placement> {
protected:
    void SetUp() override {
        if (std::getenv("MILFEDA_LOOKS_BESIDE_PROGRAM") == nullptr)
            GTEST_SKIP() << "MILFEDA_LOOKS_BESIDE_PROGRAM is not set: this target's program does not look beside itself";
        const char* program = std::getenv("MILFEDA_PROGRAM");
        ASSERT_NE(program, nullptr);
        originalProgram = program;
        ASSERT_EQ(makeTempDir(tempDir), "");
        programDir = (fs::path(tempDir.path) / fs::u8path(u8"ミルフェダ で 遊ぶ")).string();
        fs::create_directory(programDir);
        const fs::path original = fs::absolute(originalProgram);
        for (const auto& entry : fs::directory_iterator(original.parent_path()))
            if (entry.is_regular_file())
                fs::copy_file(entry.path(), fs::path(programDir) / entry.path().filename());
        const std::string copy = (fs::path(programDir) / original.filename()).string();
        ASSERT_EQ(setenv("MILFEDA_PROGRAM", copy.c_str(), 1), 0);
        GameEndToEnd::SetUp();
    }

    void TearDown() override {
        if (!originalProgram.empty()) setenv("MILFEDA_PROGRAM", originalProgram.c_str(), 1);
        GameEndToEnd::TearDown();
    }

    // Text where a picture should be: a program that read it would show nothing of it.
    std::string writeBadPictures(const std::string& dir) {
        for (const PictureFile& file : pictureFiles) {
            const fs::path path = fs::path(dir) / fs::u8path(file.utf8Path);
            fs::create_directories(path.parent_path());
            std::ofstream out(path, std::ios::binary);
            out << "not a picture\n";
            if (!out.good()) return "cannot write " + path.string();
        }
        return "";
    }

    std::string originalProgram;
    TempDir tempDir;
    std::string programDir;
};

TEST_P(ProgramFolder, FindsThePicturesWhereAPlayerLeftThem) {
    const Placement& p = GetParam();
    if (p.besideProgram == Beside::good) {
        ASSERT_EQ(writeTestPictures(programDir), "");
    }
    if (p.besideProgram == Beside::bad) {
        ASSERT_EQ(writeBadPictures(programDir), "");
    }
    ASSERT_NO_FATAL_FAILURE(launch(p.inWorkingDirectory));

    if (p.menuShows) {
        ASSERT_NO_FATAL_FAILURE(startPlaying());
        ASSERT_TRUE(waitForFrame(s, showsText)) << "no text in the column while playing";
        expectTextRows(s.last, backdropColour);
    } else {
        // Told where it looked: the working directory, then beside the program.
        ASSERT_EQ(closePicturesMissingBox(s), "");
        const std::string said = readLog(s.dir.path + "/game.log");
        EXPECT_NE(said.find("Image"), std::string::npos) << said;
        EXPECT_NE(said.find(u8"ミルフェダ で 遊ぶ"), std::string::npos) << "the program's folder is not named: " << said;
        // The test server's root is white, so black is the game's own drawing; the column's
        // text after a key shows it draws on, its face found beside the program.
        auto allBlack = [](int, int) { return black; };
        ASSERT_TRUE(waitForFrame(s, [&](const Frame& f) {
            return frameMatches(f, 0, 0, clientWidth, clientHeight, allBlack);
        })) << "the menu without pictures is not black";
        movePointer(s.x, 600, 300);
        ASSERT_TRUE(holdKeyUntil(s, XK_space, showsText)) << "no text column after a key on the menu";
        EXPECT_TRUE(frameMatches(s.last, 0, 0, columnLeft, clientHeight, allBlack));
        expectTextRows(s.last, black);
    }
    if (p.menuShows) {
        ASSERT_TRUE(holdKeyUntil(s, XK_Escape, showsQuit)) << "Esc did not show the quit picture";
    } else {
        ASSERT_TRUE(holdKeyUntil(s, XK_Escape, [](const Frame& f) { return !showsText(f); }))
            << "Esc did not leave play";
    }
    letFramesPass();
    pressEscapeToExit();
}

INSTANTIATE_TEST_SUITE_P(
    StartedElsewhere, ProgramFolder,
    ::testing::Values(Placement{"OnlyBesideTheProgram", false, Beside::good, true},
                      // The working directory's pictures come first: the bad ones beside the
                      // program are never read.
                      Placement{"WorkingDirectoryFirst", true, Beside::bad, true},
                      Placement{"Neither", false, Beside::none, false}),
    [](const ::testing::TestParamInfo<Placement>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace e2e
