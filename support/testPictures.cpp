// Paints and writes the end-to-end tests' pictures, and finds them in frames read back.
#include "support/testPictures.h"

#include <filesystem>
#include <functional>
#include <iterator>
#include <vector>

#include "app/pictureFiles.h"
#include "support/pngWrite.h"

namespace e2e {
namespace {

// A colour with its alpha, from 0 (fully transparent) to 255 (opaque); paint writes the alpha as
// each pixel's fourth byte.
struct Rgba {
    Rgb colour;
    int alpha = 255;
};

// Paints a width x height picture pixel by pixel and writes it.
bool paint(const std::string& path, int width, int height, const std::function<Rgba(int, int)>& at) {
    // Four bytes a pixel, row by row from the top, in red, green, blue, alpha order, which is the
    // layout writePng is handed.
    std::vector<unsigned char> rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            Rgba p = at(x, y);
            unsigned char* out = &rgba[static_cast<size_t>((y * width + x) * 4)];
            out[0] = static_cast<unsigned char>(p.colour.red);
            out[1] = static_cast<unsigned char>(p.colour.green);
            out[2] = static_cast<unsigned char>(p.colour.blue);
            out[3] = static_cast<unsigned char>(p.alpha);
        }
    }
    return support::writePng(path, width, height, rgba.data());
}

// Distance from the picture's nearest edge: 0 on the outermost ring.
int ring(int x, int y, int size) {
    int d = x;
    // Takes the least of the four distances. For example, in the 24-pixel rice ball, (2, 20) gives
    // min(2, 20, 21, 3) = 2, which lies inside its 4-pixel rim.
    for (int v : {y, size - 1 - x, size - 1 - y}) d = v < d ? v : d;
    return d;
}

// Half-open: pixels at left and top are inside, while those at left + size and top + size are
// outside.
bool inSquare(int x, int y, int left, int top, int size) {
    return x >= left && x < left + size && y >= top && y < top + size;
}

// The menu and quit pictures: one colour, with alpha that an opaque copy must ignore.
std::function<Rgba(int, int)> screenPicture(Rgb colour) {
    return [colour](int x, int y) -> Rgba {
        // The half-alpha square covers 100..199 and the clear one 300..349, so they never overlap
        // and the order of the two tests does not matter.
        if (inSquare(x, y, screenHalfLeft, screenHalfTop, screenHalfSize)) return {colour, screenHalfAlpha};
        if (inSquare(x, y, screenClearLeft, screenClearTop, screenClearSize)) return {colour, 0};
        return {colour, 255};
    };
}

}  // namespace

std::string writeTestPictures(const std::string& dir) {
    std::filesystem::path folder = std::filesystem::path(dir) / "Image";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) return "cannot create " + folder.string() + ": " + error.message();

    // A ring distance of 0..4 is the clear rim, painted hiddenColour at alpha 0; 5..9 is the
    // half-alpha ring; 10 and beyond is the opaque core, so the core spans pixels 10..29.
    auto character = [](int x, int y) -> Rgba {
        int d = ring(x, y, characterSize);
        if (d < characterRim) return {hiddenColour, 0};
        if (d < characterRing) return {characterColour, characterHalfAlpha};
        return {characterColour, 255};
    };
    auto riceBall = [](int x, int y) -> Rgba {
        return ring(x, y, riceBallSize) < riceBallRim ? Rgba{hiddenColour, 0} : Rgba{riceBallColour, 255};
    };
    auto field = [](int x, int y) -> Rgba {
        // In the 470-pixel field, only pixels with x below fieldCorner and y from 460 to 469 are
        // clear.
        return x < fieldCorner && y >= 470 - fieldCorner ? Rgba{hiddenColour, 0} : Rgba{fieldColour, 255};
    };
    auto backdrop = [](int, int) -> Rgba { return {backdropColour, 255}; };

    // In the game's load order: character, rice ball, field, backdrop, menu, quit.
    struct Picture {
        int width;
        int height;
        std::function<Rgba(int, int)> at;
    };
    // The order must match pictureFiles, because index i picks the file name each picture is
    // written to.
    const Picture pictures[] = {
        {characterSize, characterSize, character},
        {riceBallSize, riceBallSize, riceBall},
        {470, 470, field},
        {640, 480, backdrop},
        {470, 470, screenPicture(menuColour)},
        {470, 470, screenPicture(quitColour)},
    };
    static_assert(std::size(pictures) == pictureCount, "a test picture for every picture the game loads");
    for (std::size_t i = 0; i < pictureCount; ++i) {
        const Picture& p = pictures[i];
        // The name comes from the game's own table, so each picture lands exactly where the game
        // loads it from.
        std::string path = (std::filesystem::path(dir) / pictureFiles[i].utf8Path).string();
        if (!paint(path, p.width, p.height, p.at)) return "cannot write " + path;
    }
    return "";
}

bool showsScreen(const Frame& f, Rgb colour) {
    // (5, 5) and (474, 474) are the 470-pixel picture's first and last pixels at its place (5, 5),
    // and (2, 2) lies outside it, on the backdrop.
    return f.at(5, 5) == colour && f.at(474, 474) == colour && f.at(2, 2) == backdropColour;
}
bool showsMenu(const Frame& f) { return showsScreen(f, menuColour); }
bool showsQuit(const Frame& f) { return showsScreen(f, quitColour); }
// The field covers 5..474, so (470, 10) is near its top-right corner; (2, 2) must still show the
// backdrop.
bool showsField(const Frame& f) { return f.at(470, 10) == fieldColour && f.at(2, 2) == backdropColour; }

bool riceBallAt(const Frame& f, int x, int y) {
    // first and last are the opaque core's first and last pixels, here 4 and 19. Both must be
    // riceBallColour, while the pixels just left of and above first, and just right of and below
    // last, must not be, so a ball even one pixel off fails.
    int first = riceBallRim;
    int last = riceBallSize - 1 - riceBallRim;
    return f.at(x + first, y + first) == riceBallColour && f.at(x + last, y + last) == riceBallColour &&
           f.at(x + first - 1, y + first) != riceBallColour &&
           f.at(x + first, y + first - 1) != riceBallColour &&
           f.at(x + last + 1, y + last) != riceBallColour && f.at(x + last, y + last + 1) != riceBallColour;
}

bool characterAt(const Frame& f, int x, int y) {
    // The core runs from 10 to 29, and its middle pixel 20 is checked as well; outside the core
    // only the pixels left of first and right of last are checked.
    int first = characterRing;
    int last = characterSize - 1 - characterRing;
    int middle = characterSize / 2;
    return f.at(x + first, y + first) == characterColour && f.at(x + last, y + last) == characterColour &&
           f.at(x + middle, y + middle) == characterColour &&
           f.at(x + first - 1, y + first) != characterColour &&
           f.at(x + last + 1, y + last) != characterColour;
}

}  // namespace e2e
