// The installed tree: its launcher started from elsewhere under Xvfb, its desktop entry and icons.
#include <X11/keysym.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "installTools.h"
#include "support/session.h"

namespace {

namespace fs = std::filesystem;
using installTest::Picture;
using installTest::prefix;

const fs::path pictureDir = fs::path(prefix) / INSTALL_DATADIR / "games" / "milfeda" / "Image";
const fs::path desktopEntry = fs::path(prefix) / INSTALL_DATADIR / "applications" / "milfeda.desktop";

// The menu and quit pictures are copied opaque with their top-left here.
constexpr int screenLeft = 5;
constexpr int screenTop = 5;

// Every pixel the picture covers on the screen shows the picture's own colour.
::testing::AssertionResult showsPicture(const e2e::Frame& frame, const Picture& picture) {
    int misses = 0;
    std::string first;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const unsigned char* p = picture.at(x, y);
            e2e::Rgb want{p[0], p[1], p[2]};
            e2e::Rgb got = frame.at(screenLeft + x, screenTop + y);
            if (got == want) continue;
            if (misses++ == 0)
                first = "(" + std::to_string(x) + "," + std::to_string(y) + ") is " + e2e::toString(got) +
                        ", expected " + e2e::toString(want);
        }
    }
    if (misses == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << misses << " pixels differ, first " << first;
}

std::function<bool(const e2e::Frame&)> showing(const Picture& picture) {
    return [&picture](const e2e::Frame& frame) { return bool(showsPicture(frame, picture)); };
}

std::string logs(e2e::Session& session) {
    return "game log:\n" + e2e::readLog(session.dir.path + "/game.log") +
           "\nXvfb log:\n" + e2e::readLog(session.dir.path + "/xvfb.log");
}

TEST(InstalledGame, ShowsTheMenuFromAnUnrelatedFolderAndQuitsWithEscEsc) {
    Picture menu;
    Picture quit;
    ASSERT_EQ(installTest::readPicture((pictureDir / "メニュー画面.png").string(), menu), "");
    ASSERT_EQ(installTest::readPicture((pictureDir / "終了画面.png").string(), quit), "");

    // The session's folder is a fresh temp folder with no Image/ in it: the pictures can
    // only come from the installed tree, found by the launcher.
    e2e::Session session;
    ASSERT_EQ(e2e::startSession(session), "");
    ASSERT_FALSE(fs::exists(fs::path(session.dir.path) / "Image"));
    ASSERT_EQ(e2e::launchGame(session), "") << logs(session);

    ASSERT_TRUE(e2e::waitForFrame(session, showing(menu)))
        << showsPicture(session.last, menu).message() << "\n" << logs(session);
    ASSERT_TRUE(e2e::holdKeyUntil(session, XK_Escape, showing(quit)))
        << showsPicture(session.last, quit).message() << "\n" << logs(session);
    e2e::letFramesPass();
    e2e::setKey(session.x, XK_Escape, true);
    std::optional<int> status = e2e::waitForExit(session.game, e2e::patience);
    e2e::setKey(session.x, XK_Escape, false);
    EXPECT_EQ(status, std::optional<int>(0)) << logs(session);
}

TEST(InstalledGame, StatusOfAFailedStartPassesThroughTheLauncher) {
    std::string display = installTest::unusedDisplay();
    ASSERT_NE(display, "");
    e2e::TempDir dir;
    ASSERT_EQ(e2e::makeTempDir(dir), "");
    e2e::GameProcess game;
    ASSERT_EQ(e2e::startGame(game, dir.path, display, dir.path + "/game.log"), "");
    // The game returns -1 when it cannot open a display; its 255 must come out unchanged.
    EXPECT_EQ(e2e::waitForExit(game, e2e::patience), std::optional<int>(255))
        << e2e::readLog(dir.path + "/game.log");
}

std::map<std::string, std::string> readEntry(const fs::path& path) {
    std::map<std::string, std::string> keys;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        auto equals = line.find('=');
        if (equals != std::string::npos) keys[line.substr(0, equals)] = line.substr(equals + 1);
    }
    return keys;
}

TEST(InstalledDesktopEntry, PassesDesktopFileValidate) {
    if (installTest::runCommand("command -v desktop-file-validate").status != 0)
        GTEST_SKIP() << "desktop-file-validate is not installed (package desktop-file-utils)";
    ASSERT_TRUE(fs::exists(desktopEntry));
    installTest::CommandResult result =
        installTest::runCommand("desktop-file-validate " + installTest::shellWord(desktopEntry.string()));
    EXPECT_EQ(result.status, 0) << result.output;
    // Hints and warnings are printed without failing; a clean entry prints nothing.
    EXPECT_EQ(result.output, "");
}

TEST(InstalledDesktopEntry, NamesALauncherAndIconsThatAreInstalled) {
    auto keys = readEntry(desktopEntry);
    EXPECT_EQ(keys["Name"], "Milfeda");
    EXPECT_EQ(keys["Name[ja]"], "ミルフェダ");
    ASSERT_EQ(keys["Exec"], "milfeda");
    ASSERT_EQ(keys["Icon"], "milfeda");
    fs::path launcher = fs::path(prefix) / INSTALL_BINDIR / "milfeda";
    EXPECT_EQ(access(launcher.c_str(), X_OK), 0) << launcher;
    // The package's launcher in games/ is for the package only, off a user's PATH.
    EXPECT_FALSE(fs::exists(fs::path(prefix) / "games")) << "games/ in a prefix install";

    for (int size : {16, 32, 48, 64, 128, 256}) {
        SCOPED_TRACE("icon " + std::to_string(size));
        std::string square = std::to_string(size) + "x" + std::to_string(size);
        fs::path path = fs::path(prefix) / INSTALL_DATADIR / "icons/hicolor" / square / "apps/milfeda.png";
        Picture icon;
        ASSERT_EQ(installTest::readPicture(path.string(), icon), "");
        EXPECT_EQ(icon.width, size);
        EXPECT_EQ(icon.height, size);
        // The creature sits in the middle of a transparent square.
        EXPECT_EQ(icon.at(0, 0)[3], 0);
        EXPECT_EQ(icon.at(size - 1, 0)[3], 0);
        EXPECT_EQ(icon.at(size / 2, size / 2)[3], 255);
    }
}

TEST(InstalledMetainfo, PassesAppstreamValidationWithItsDesktopEntry) {
    fs::path metainfo = fs::path(prefix) / INSTALL_DATADIR / "metainfo/example.milfeda.milfeda.metainfo.xml";
    ASSERT_TRUE(fs::exists(metainfo)) << metainfo;
    // validate-tree also checks that the desktop entry the metadata launches is installed.
    installTest::CommandResult result =
        installTest::runCommand("appstreamcli validate-tree --no-net --pedantic " + installTest::shellWord(prefix));
    EXPECT_EQ(result.status, 0) << result.output;
    // Each finding is a line "  X: id:line: tag ...". The one allowed is the id's made-up
    // top-level domain (.example), kept until the game has a domain of its own.
    std::istringstream lines(result.output);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string level, where, tag;
        if (!(words >> level >> where >> tag) || level.size() != 2 || level[1] != ':') continue;
        EXPECT_TRUE(level == "I:" && tag == "cid-maybe-not-rdns") << line;
    }
}

}  // namespace
