// Reading files by name, as every target must (platform/fileRead.h, and the pictures read through
// it in platform/pngDecode.h): one table of cases, run against each target's own fileRead.cpp,
// with the pipes, devices and names only some targets have from targetFiles.h.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/target.h"
#include "platform/pngDecode.h"
#include "support/pngWrite.h"
#include "targetFiles.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;
using platform::PngPixels;

Bytes onePixelPng(unsigned char red, unsigned char green, unsigned char blue) {
    const Bytes pixel = {red, green, blue, 255};
    return support::encodePng(1, 1, pixel.data());
}

const Bytes goodPixels = support::noiseRgba(16, 16);
const Bytes goodPng = support::encodePng(16, 16, goodPixels.data());

// A private folder under the system's temporary one, removed with everything in it, and the
// working directory put back.
class FileRead : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(goodPng.empty()) << "libpng would not encode the test's picture";
        workingDirectory = fs::current_path();
        const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        for (int n = 0; folder.empty(); ++n) {
            const fs::path candidate = fs::temp_directory_path() / ("milfeda-files-" + std::to_string(stamp + n));
            if (fs::create_directory(candidate)) folder = candidate;
        }
    }
    void TearDown() override {
        fs::current_path(workingDirectory);
        fs::remove_all(folder);
    }

    // The bytes of a path under the folder, as the platform takes it: UTF-8, or whatever bytes
    // the name is made of (a Shift-JIS name is no path to the file system where names are
    // Unicode, and is passed as it is).
    std::string path(const std::string& name) const { return folder.u8string() + "/" + name; }

    void write(const std::string& name, const Bytes& bytes) const {
        std::ofstream file(folder / fs::u8path(name), std::ios::binary);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        ASSERT_TRUE(file.good()) << "cannot write " << name;
    }

    fs::path folder;
    fs::path workingDirectory;
};

TEST_F(FileRead, ReadsARegularFileByItsUtf8NameInAnyScript) {
    // Kana and kanji, which no Western code page has, and an accent, which Shift-JIS lacks.
    for (const char* name : {"plain.png", "おにぎり.png", "背景フル.png", "café.png"}) {
        SCOPED_TRACE(name);
        const Bytes content(name, name + std::char_traits<char>::length(name));
        write(name, content);
        EXPECT_TRUE(platform::fileExists(path(name).c_str()));
        Bytes bytes(100, 7);  // what was there before goes
        ASSERT_TRUE(platform::readFileBytes(path(name).c_str(), 1024, bytes));
        EXPECT_EQ(bytes, content);
    }
    fs::create_directory(folder / "folder");
    EXPECT_TRUE(platform::fileExists(path("folder").c_str())) << "a folder exists too";
    EXPECT_FALSE(platform::fileExists(path("ない.png").c_str()));
}

TEST_F(FileRead, ReadsAGoodPictureToItsExactPixels) {
    write("good.png", goodPng);
    PngPixels out;
    ASSERT_TRUE(platform::readPngFile(path("good.png").c_str(), out));
    EXPECT_EQ(out.rgba, goodPixels);
}

// Each is refused before anything is read, by the file reader and by the picture reader alike.
TEST_F(FileRead, RefusesWhatIsNoRegularFileWithoutHanging) {
    write("empty.png", {});
    fs::create_directory(folder / "folder.png");
    struct Refused {
        const char* what;
        std::string path;
    };
    const Refused common[] = {{"nothing there", path("missing.png")},
                              {"an empty file", path("empty.png")},
                              {"a folder", path("folder.png")},
                              {"a name that is no UTF-8", path("\xff\xfe.png")}};
    // A cap nothing here comes near (a folder's own size is some kilobytes), so that only what
    // each is can refuse it. A pipe or a device is made anew for each reader: one open may use
    // it up.
    constexpr std::size_t roomy = 1 << 20;
    for (const bool asPicture : {false, true}) {
        std::vector<targetFiles::NotAFile> cases = targetFiles::notRegularFiles(folder.u8string());
        for (const Refused& c : common) cases.push_back({c.what, c.path});
        for (const targetFiles::NotAFile& c : cases) {
            SCOPED_TRACE(c.what + std::string(asPicture ? ", as a picture" : ", as a file"));
            Bytes bytes;
            PngPixels out;
            EXPECT_FALSE(asPicture ? platform::readPngFile(c.path.c_str(), out)
                                   : platform::readFileBytes(c.path.c_str(), roomy, bytes));
        }
    }
}

TEST_F(FileRead, RefusesAFileThatHoldsNoWholePicture) {
    write("text.png", {'h', 'e', 'l', 'l', 'o', '\n'});
    write("cut.png", Bytes(goodPng.begin(), goodPng.begin() + goodPng.size() / 2));
    for (const char* name : {"text.png", "cut.png"}) {
        SCOPED_TRACE(name);
        PngPixels out;
        EXPECT_FALSE(platform::readPngFile(path(name).c_str(), out));
    }
}

TEST_F(FileRead, RefusesAFileOverTheCapBeforeReadingIt) {
    write("ten.bin", Bytes(10, 7));
    Bytes bytes;
    EXPECT_TRUE(platform::readFileBytes(path("ten.bin").c_str(), 10, bytes));
    EXPECT_EQ(bytes, Bytes(10, 7));
    EXPECT_FALSE(platform::readFileBytes(path("ten.bin").c_str(), 9, bytes));

    // The same good picture padded after its end: a little padding is read past, so only the
    // size can be what refuses the big one.
    for (const char* name : {"padded.png", "huge.png"}) write(name, goodPng);
    fs::resize_file(folder / "padded.png", goodPng.size() + 1024);
    fs::resize_file(folder / "huge.png", platform::maxPictureFileBytes + 1);
    PngPixels out;
    EXPECT_TRUE(platform::readPngFile(path("padded.png").c_str(), out));
    EXPECT_FALSE(platform::readPngFile(path("huge.png").c_str(), out));
}

// The game names its pictures in Shift-JIS: the name is looked for in UTF-8 first, then as the
// raw bytes an old archive unpacks it with, where the file system keeps such names.
TEST_F(FileRead, FindsAPictureNamedInShiftJisByItsUtf8NameOrItsRawBytes) {
    const Bytes red = onePixelPng(255, 0, 0);
    const Bytes green = onePixelPng(0, 255, 0);
    const Bytes blue = onePixelPng(0, 0, 255);
    const std::string riceBallSjis = "\x82\xa8\x82\xc9\x82\xac\x82\xe8.png";  // おにぎり.png
    const std::string backdropSjis = "\x94\x77\x8c\x69.png";                    // 背景.png
    const std::string quitSjis = "\x8f\x49\x97\xb9.png";                        // 終了.png
    struct Case {
        std::string sjisName;
        Bytes want;  // empty: no picture is found
    };
    std::vector<Case> cases = {{riceBallSjis, red}, {"\x83\x7c.png", {}}};  // "ポ.png": neither name
    write("おにぎり.png", red);  // its UTF-8 name only
    if (targetFiles::namesAreRawBytes()) {
        write(backdropSjis, green);  // its raw Shift-JIS name only
        write("終了.png", blue);      // both: the UTF-8 name wins
        write(quitSjis, green);
        cases.push_back({backdropSjis, green});
        cases.push_back({quitSjis, blue});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sjisName);
        PngPixels out;
        const bool found = platform::readPngFileSjis(path(c.sjisName).c_str(), out);
        EXPECT_EQ(found, !c.want.empty());
        if (found) {
            PngPixels want;
            ASSERT_TRUE(platform::decodePng(c.want.data(), c.want.size(), want));
            EXPECT_EQ(out.rgba, want.rgba);
        }
    }
}

TEST_F(FileRead, APictureNamedInShiftJisLoadsFromTheWorkingDirectory) {
    fs::create_directory(folder / "Image");
    write("Image/終了画面.png", onePixelPng(255, 0, 0));
    fs::current_path(folder);
    PngPixels pixels;
    // "Image/終了画面.png", as the game names it.
    ASSERT_TRUE(platform::readPngFileSjis("Image/\x8f\x49\x97\xb9\x89\xe6\x96\xca.png", pixels));
    EXPECT_EQ(pixels.rgba, (Bytes{255, 0, 0, 255}));
}

}  // namespace
