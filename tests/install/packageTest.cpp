// The Debian package made by cpack: its name, file list, dependencies and a relocated launcher.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <set>
#include <sstream>

#include "app/pictureFiles.h"
#include "installTools.h"
#include "support/session.h"

namespace {

namespace fs = std::filesystem;
using installTest::shellWord;
using installTest::runCommand;

std::string trimmed(const std::string& text) {
    auto first = text.find_first_not_of(" \t\n");
    auto last = text.find_last_not_of(" \t\n");
    return first == std::string::npos ? "" : text.substr(first, last - first + 1);
}

// The one .deb the package fixture made; "" when there is not exactly one.
std::string packagePath() {
    std::vector<fs::path> found;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(installTest::packageDir, error))
        if (entry.path().extension() == ".deb") found.push_back(entry.path());
    return found.size() == 1 ? found[0].string() : "";
}

std::string field(const std::string& deb, const std::string& name) {
    return trimmed(runCommand("dpkg-deb --field " + shellWord(deb) + " " + name).output);
}

TEST(Package, IsNamedForThisVersionAndArchitecture) {
    std::string deb = packagePath();
    ASSERT_NE(deb, "") << "expected one .deb in " << installTest::packageDir;
    std::string arch = trimmed(runCommand("dpkg --print-architecture").output);
    EXPECT_EQ(fs::path(deb).filename().string(), "milfeda_" PACKAGE_VERSION "_" + arch + ".deb");
    EXPECT_EQ(field(deb, "Package"), "milfeda");
    EXPECT_EQ(field(deb, "Version"), PACKAGE_VERSION);
    EXPECT_EQ(field(deb, "Architecture"), arch);
    EXPECT_EQ(field(deb, "Section"), "games");
    EXPECT_NE(field(deb, "Maintainer"), "");
    EXPECT_NE(field(deb, "Description"), "");
}

TEST(Package, HoldsTheLauncherProgramPicturesEntryAndIcons) {
    std::string deb = packagePath();
    ASSERT_NE(deb, "");
    installTest::CommandResult listing = runCommand("dpkg-deb --contents " + shellWord(deb));
    ASSERT_EQ(listing.status, 0) << listing.output;
    // Each line: mode, owner/group, size, date, time, path.
    std::map<std::string, std::string> modes;
    std::istringstream lines(listing.output);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string mode, owner, size, date, time, path;
        if (words >> mode >> owner >> size >> date >> time >> path) modes[path] = mode;
    }

    struct Expected {
        std::string path;
        bool program;
    };
    std::vector<Expected> expected = {
        {"./usr/games/milfeda", true},
        {"./usr/libexec/milfeda/milfeda", true},
        {"./usr/share/applications/milfeda.desktop", false},
        {"./usr/share/metainfo/example.milfeda.milfeda.metainfo.xml", false},
        {"./usr/share/man/man6/milfeda.6.gz", false},
        {"./usr/share/doc/milfeda/copyright", false},
        {"./usr/share/doc/milfeda/changelog.gz", false},
        // The game's own face, for systems without a Japanese face, in its working folder.
        {"./usr/share/games/milfeda/MilfedaColumn-Regular.otf", false},
        {"./usr/share/lintian/overrides/milfeda", false},
    };
    for (const PictureFile& picture : pictureFiles)
        expected.push_back({std::string("./usr/share/games/milfeda/") + picture.utf8Path, false});
    for (int size : {16, 32, 48, 64, 128, 256}) {
        std::string square = std::to_string(size) + "x" + std::to_string(size);
        expected.push_back({"./usr/share/icons/hicolor/" + square + "/apps/milfeda.png", false});
    }
    for (const Expected& e : expected) {
        auto found = modes.find(e.path);
        ASSERT_NE(found, modes.end()) << e.path << " is not in the package:\n" << listing.output;
        EXPECT_EQ(found->second, e.program ? "-rwxr-xr-x" : "-rw-r--r--") << e.path;
    }
    // A game's launcher belongs in /usr/games only; the one for prefix installs stays out.
    for (const auto& entry : modes) EXPECT_NE(entry.first.rfind("./usr/bin/", 0), 0u) << entry.first;
}

// Debian's own checker, at every level it has, finds nothing to say about the package.
TEST(Package, LintianReportsNothing) {
    std::string deb = packagePath();
    ASSERT_NE(deb, "");
    installTest::CommandResult result =
        runCommand("lintian --pedantic --display-info --display-experimental --tag-display-limit 0 "
                   "--fail-on error,warning,info,pedantic,experimental " + shellWord(deb));
    // Its one remark about being run as root (as on CI machines) is not about the package.
    std::string remarks;
    std::istringstream lines(result.output);
    std::string line;
    while (std::getline(lines, line))
        if (line != "running with root privileges is not recommended!") remarks += line + "\n";
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_EQ(remarks, "");
}

// The newest entries of the changelog and of the software-centre metadata name this version.
TEST(Package, ChangelogAndMetadataNameThisVersion) {
    std::string deb = packagePath();
    ASSERT_NE(deb, "");
    e2e::TempDir dir;
    ASSERT_EQ(e2e::makeTempDir(dir), "");
    ASSERT_EQ(runCommand("dpkg-deb -x " + shellWord(deb) + " " + shellWord(dir.path)).status, 0);

    installTest::CommandResult changelog =
        runCommand("zcat " + shellWord(dir.path + "/usr/share/doc/milfeda/changelog.gz") + " | head -n 1");
    ASSERT_EQ(changelog.status, 0) << changelog.output;
    EXPECT_EQ(changelog.output.rfind("milfeda (" PACKAGE_VERSION ") ", 0), 0u) << changelog.output;

    installTest::CommandResult metainfo = runCommand(
        "cat " + shellWord(dir.path + "/usr/share/metainfo/example.milfeda.milfeda.metainfo.xml"));
    ASSERT_EQ(metainfo.status, 0) << metainfo.output;
    auto release = metainfo.output.find("<release ");
    ASSERT_NE(release, std::string::npos) << metainfo.output;
    EXPECT_EQ(metainfo.output.find("<release version=\"" PACKAGE_VERSION "\""), release) << metainfo.output;
    EXPECT_NE(metainfo.output.find("<name xml:lang=\"ja\">ミルフェダ</name>"), std::string::npos);
}

// Package names in a Depends line, without versions or alternatives' bars.
std::set<std::string> dependencyNames(const std::string& depends) {
    std::set<std::string> names;
    std::string name;
    bool inName = true;
    for (char c : depends + ",") {
        if (c == ',' || c == '|') {
            if (!name.empty()) names.insert(name);
            name.clear();
            inName = true;
        } else if (c == ' ' || c == '(') {
            if (!name.empty()) inName = false;
        } else if (inName) {
            name += c;
        }
    }
    return names;
}

bool hasNameStartingWith(const std::set<std::string>& names, const std::string& start) {
    for (const auto& name : names)
        if (name.rfind(start, 0) == 0) return true;
    return false;
}

TEST(Package, DependsOnTheFontAndTheLibrariesItLinks) {
    std::string deb = packagePath();
    ASSERT_NE(deb, "");
    std::string depends = field(deb, "Depends");
    std::set<std::string> names = dependencyNames(depends);
    EXPECT_EQ(names.count("fonts-ipafont-gothic"), 1u) << depends;
    for (const char* library : {"libsdl2-2.0-", "libsdl2-ttf-2.0-", "libpng16-"})
        EXPECT_TRUE(hasNameStartingWith(names, library)) << library << " in " << depends;

    // Every library the packaged program names as NEEDED comes from a package in Depends.
    e2e::TempDir dir;
    ASSERT_EQ(e2e::makeTempDir(dir), "");
    ASSERT_EQ(runCommand("dpkg-deb -x " + shellWord(deb) + " " + shellWord(dir.path)).status, 0);
    std::string program = dir.path + "/usr/libexec/milfeda/milfeda";
    installTest::CommandResult needed =
        runCommand("readelf -d " + shellWord(program) + " | sed -n 's/.*(NEEDED).*\\[\\(.*\\)\\]/\\1/p'");
    ASSERT_EQ(needed.status, 0) << needed.output;
    installTest::CommandResult resolved = runCommand("ldd " + shellWord(program));
    ASSERT_EQ(resolved.status, 0) << resolved.output;
    std::istringstream sonames(needed.output);
    std::string soname;
    int checked = 0;
    while (sonames >> soname) {
        SCOPED_TRACE(soname);
        // ldd: "\tlibfoo.so.1 => /lib/x86_64-linux-gnu/libfoo.so.1 (0x...)"
        auto at = resolved.output.find(soname + " => ");
        ASSERT_NE(at, std::string::npos) << resolved.output;
        std::istringstream rest(resolved.output.substr(at + soname.size() + 4));
        std::string path;
        rest >> path;
        // With merged /usr, dpkg may know the file under either spelling of its folder.
        std::string other = path.rfind("/usr/", 0) == 0 ? path.substr(4) : "/usr" + path;
        installTest::CommandResult owner = runCommand("dpkg -S " + shellWord(path) + " 2>/dev/null || dpkg -S " + shellWord(other));
        ASSERT_EQ(owner.status, 0) << owner.output;
        std::string package = owner.output.substr(0, owner.output.find(':'));
        EXPECT_EQ(names.count(package), 1u) << package << " owns " << path << "; Depends: " << depends;
        ++checked;
    }
    EXPECT_GT(checked, 0) << needed.output;
}

TEST(Package, LauncherFindsItsProgramWhereverTheTreeIsUnpacked) {
    std::string deb = packagePath();
    ASSERT_NE(deb, "");
    e2e::TempDir dir;
    ASSERT_EQ(e2e::makeTempDir(dir), "");
    ASSERT_EQ(runCommand("dpkg-deb -x " + shellWord(deb) + " " + shellWord(dir.path)).status, 0);
    // No display to open: reaching the program shows as its 255, while a launcher that lost
    // its way would give 1 (no pictures' folder) or 127 (no program).
    std::string display = installTest::unusedDisplay();
    ASSERT_NE(display, "");
    installTest::CommandResult run =
        runCommand("cd / && env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=" + display + " " +
                   shellWord(dir.path + "/usr/games/milfeda"));
    EXPECT_EQ(run.status, 255) << run.output;
}

}  // namespace
