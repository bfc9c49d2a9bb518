// The real game with damaged and hostile files in Image/: it starts, draws what loads, plays and quits.
#include <X11/keysym.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/pictureFiles.h"
#include "support/program.h"
#include "support/session.h"
#include "support/testPictures.h"

namespace e2e {
namespace {

using Clock = std::chrono::steady_clock;
using Bytes = std::vector<unsigned char>;

constexpr int elapsedRow = hudLayout::elapsedY;  // the running chase's time, in tenths of a second
constexpr int characterStartX = 320;
constexpr int characterStartY = 240;
constexpr Rgb black{0, 0, 0};

// Under a wrapper such as valgrind the game runs many times slower; every wait stretches with it.
std::chrono::milliseconds patienceHere() { return programWrapped() ? patience * 15 : patience; }

// The six pictures, by their place in the game's load order.
enum Picture { character, riceBall, field, backdrop, menu, quit };

std::uint32_t pngCrc(const unsigned char* data, std::size_t size) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void writeBigEndian(Bytes& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<unsigned char>(value >> (24 - 8 * i));
}

// The kinds of bad file, each built from a good picture written by libpng.
enum class Bad { truncated, wrongSignature, hugeHeader, empty, directory, text };

std::string makeBadFile(const std::string& path, Bad kind, const Bytes& good) {
    constexpr std::size_t headerData = 16;  // signature, IHDR's length and type
    Bytes bytes;
    switch (kind) {
    case Bad::truncated:  // cut in the middle of the pixel data
        bytes.assign(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
        break;
    case Bad::wrongSignature:
        bytes = good;
        bytes[1] = 'Q';
        break;
    case Bad::hugeHeader:  // 100000 x 100000 with a correct CRC: only the size is wrong
        bytes = good;
        writeBigEndian(bytes, headerData, 100000);
        writeBigEndian(bytes, headerData + 4, 100000);
        writeBigEndian(bytes, headerData + 13, pngCrc(&bytes[headerData - 4], 4 + 13));
        break;
    case Bad::empty:
        break;
    case Bad::directory:
        return mkdir(path.c_str(), 0700) == 0 ? "" : "cannot make the folder " + path;
    case Bad::text:
        for (char c : std::string("This is not a picture.\n")) bytes.push_back(static_cast<unsigned char>(c));
        break;
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return file.good() ? "" : "cannot write " + path;
}

// Writes the tests' good pictures, then puts each listed bad file in its picture's place.
std::string writePictures(const std::string& dir, const std::vector<std::pair<Picture, Bad>>& badOnes) {
    std::string error = writeTestPictures(dir);
    if (!error.empty()) return error;
    const std::filesystem::path folder = dir;
    std::ifstream goodFile(folder / pictureFiles[character].utf8Path, std::ios::binary);
    const Bytes good{std::istreambuf_iterator<char>(goodFile), std::istreambuf_iterator<char>()};
    if (good.size() < 64) return "the good picture to damage was not written";
    for (const auto& [picture, kind] : badOnes) {
        const std::string path = (folder / pictureFiles[picture].utf8Path).string();
        std::filesystem::remove(path);
        error = makeBadFile(path, kind, good);
        if (!error.empty()) return error;
    }
    return "";
}

bool showsText(const Frame& f) {
    for (int row : hudLayout::lineTops)
        if (whitePixels(f, row, row + textHeight) == 0) return false;
    return true;
}

// The count of pixels in the rectangle that are not the colour, and the first of them.
::testing::AssertionResult allOneColour(const Frame& f, int left, int top, int right, int bottom, Rgb colour) {
    int misses = 0;
    std::string first;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            if (f.at(x, y) == colour) continue;
            if (misses++ == 0)
                first = "(" + std::to_string(x) + "," + std::to_string(y) + ") is " + toString(f.at(x, y));
        }
    }
    if (misses == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << misses << " pixels are not " << toString(colour) << "; first " << first;
}

// The pixels of one text row, to tell when its text has changed.
std::vector<Rgb> rowPixels(const Frame& f, int top) {
    std::vector<Rgb> pixels;
    for (int y = top; y < top + textHeight; ++y)
        for (int x = columnLeft; x < clientWidth; ++x) pixels.push_back(f.at(x, y));
    return pixels;
}

// The character's opaque core, 20 pixels square, at its place.
bool characterCoreAt(const Frame& f, int x, int y) {
    return f.at(x + 10, y + 10) == characterColour && f.at(x + 29, y + 29) == characterColour &&
           f.at(x + 20, y + 20) == characterColour;
}

class BadPictures : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(startSession(s), ""); }

    void TearDown() override {
        if (HasFailure()) std::cout << "--- game log ---\n" << readLog(s.dir.path + "/game.log") << "--- end ---\n";
    }

    // As launchGame, with waits that allow for a wrapper; says how long the window took.
    void launch() {
        const auto started = Clock::now();
        ASSERT_EQ(startGame(s.game, s.dir.path, s.server.display, s.dir.path + "/game.log"), "");
        while ((s.x.window = findWindow(s.x, gameTitle)) == 0) {
            ASSERT_TRUE(gameRunning(s.game)) << "the game exited before its window appeared";
            ASSERT_LT(Clock::now() - started, patienceHere()) << "no window appeared";
            std::this_thread::sleep_for(10ms);
        }
        std::cout << "window up after " << std::chrono::duration<double>(Clock::now() - started).count() << " s\n";
    }

    bool waitFor(const std::function<bool(const Frame&)>& check) { return waitForFrame(s, check, patienceHere()); }

    bool holdKey(unsigned long keysym, const std::function<bool(const Frame&)>& check) {
        setKey(s.x, keysym, true);
        const bool seen = waitFor(check);
        setKey(s.x, keysym, false);
        return seen;
    }

    bool holdClick(int x, int y, const std::function<bool(const Frame&)>& check) {
        movePointer(s.x, x, y);
        setButton(s.x, Button1, true);
        const bool seen = waitFor(check);
        setButton(s.x, Button1, false);
        movePointer(s.x, 600, 300);  // back over the column, away from what is checked
        return seen;
    }

    // Esc on the quit screen ends the game with 0; the key stays down until it has.
    void escapeToExit() {
        std::this_thread::sleep_for(patienceHere() / 80);  // a few frames with Esc up
        setKey(s.x, XK_Escape, true);
        const std::optional<int> status = waitForExit(s.game, patienceHere());
        setKey(s.x, XK_Escape, false);
        ASSERT_TRUE(status.has_value()) << "the game did not exit in time and was killed";
        EXPECT_EQ(*status, 0);
    }

    Session s;
};

TEST_F(BadPictures, NoneLoadsYetTheGameStartsDrawsAndPlays) {
    ASSERT_EQ(writePictures(s.dir.path, {{character, Bad::truncated},
                                         {riceBall, Bad::wrongSignature},
                                         {field, Bad::hugeHeader},
                                         {backdrop, Bad::empty},
                                         {menu, Bad::directory},
                                         {quit, Bad::text}}),
              "");
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_EQ(closePicturesMissingBox(s, patienceHere()), "") << "the player was not told";
    // A window not yet drawn is black too; the text that comes with play and goes with Esc
    // shows that the game draws every frame.
    ASSERT_TRUE(waitFor([](const Frame& f) { return allOneColour(f, 0, 0, clientWidth, clientHeight, black); }))
        << "the menu without pictures is not black";

    movePointer(s.x, 600, 300);
    ASSERT_TRUE(holdKey(XK_space, showsText)) << "no text column after a key on the menu";
    EXPECT_TRUE(allOneColour(s.last, 0, 0, columnLeft, clientHeight, black)) << "a picture showed";

    // Without a click the chase's time stands at 0; a click starts the chase and its time runs.
    const std::vector<Rgb> idleTime = rowPixels(s.last, elapsedRow);
    ASSERT_TRUE(holdClick(20, 240, [&](const Frame& f) { return rowPixels(f, elapsedRow) != idleTime; }))
        << "a click in the field started no chase";
    EXPECT_TRUE(allOneColour(s.last, 0, 0, columnLeft, clientHeight, black)) << "a picture showed";

    ASSERT_TRUE(holdKey(XK_Escape, [](const Frame& f) { return whitePixels(f, 0, clientHeight) == 0; }))
        << "Esc did not leave play";
    EXPECT_TRUE(allOneColour(s.last, 0, 0, clientWidth, clientHeight, black));
    escapeToExit();
}

// Half good, half bad: the bad ones take no slot or picture from the good ones.
TEST_F(BadPictures, GoodPicturesStillShowBesideBadOnes) {
    ASSERT_EQ(writePictures(s.dir.path, {{riceBall, Bad::truncated}, {field, Bad::hugeHeader}, {menu, Bad::text}}),
              "");
    ASSERT_NO_FATAL_FAILURE(launch());
    // The menu: only the backdrop, as neither the field nor the menu picture loaded.
    ASSERT_TRUE(waitFor([](const Frame& f) { return f.at(0, 0) == backdropColour; })) << "no backdrop";
    EXPECT_TRUE(allOneColour(s.last, 0, 0, clientWidth, clientHeight, backdropColour));

    movePointer(s.x, 600, 300);
    ASSERT_TRUE(holdKey(XK_space, showsText)) << "no text column after a key on the menu";
    ASSERT_TRUE(waitFor([](const Frame& f) { return characterCoreAt(f, characterStartX, characterStartY); }))
        << "the character is not at its start";

    // The character walks to a click it cannot see a rice ball at.
    constexpr int targetX = characterStartX - 60;
    ASSERT_TRUE(holdClick(targetX, characterStartY, [](const Frame& f) { return !characterCoreAt(f, characterStartX, characterStartY); }))
        << "the click started no chase";
    ASSERT_TRUE(waitFor([](const Frame& f) { return characterCoreAt(f, targetX, characterStartY); }))
        << "the character never reached the click";
    EXPECT_TRUE(allOneColour(s.last, 0, 0, targetX, clientHeight, backdropColour)) << "something but the backdrop";

    ASSERT_TRUE(holdKey(XK_Escape, [](const Frame& f) { return f.at(5, 5) == quitColour; }))
        << "the quit picture did not show";
    EXPECT_EQ(s.last.at(474, 474), quitColour);
    escapeToExit();
}

}  // namespace
}  // namespace e2e
