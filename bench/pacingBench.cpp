// Frame pacing and cost of the platform alone on a real display, on synthetic pictures.
// Draws a playing frame's pictures and text for some seconds and prints frames per second,
// frame-interval jitter, CPU and memory.
// Usage (under Xvfb: DISPLAY=:N): platform_pacing_bench [seconds] [expected Hz]
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "support/clock.h"
#include "support/pngWrite.h"

namespace {

// Seconds as doubles, so the loop's time limit, each flip's time and the intervals between flips
// can be subtracted and divided directly.
double nowSeconds() { return support::monotonicNs() / 1e9; }
double cpuSeconds() { return support::processCpuNs() / 1e9; }

// A picture like the game's: opaque, or a disc on a transparent ground.
bool writePicture(const std::string& path, int width, int height, bool disc) {
    // The size is multiplied in size_t, so a large picture's byte count cannot overflow int.
    std::vector<unsigned char> rgba(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            unsigned char* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
            const double dx = x - width / 2.0;
            const double dy = y - height / 2.0;
            // A disc's radius is half the width, so a pixel is inside when dx²+dy² < width²/4; in
            // a 48×48 picture the corner (0,0) gives 576+576 = 1152 ≥ 576 and is transparent,
            // while the centre is opaque.
            const bool inside = !disc || dx * dx + dy * dy < width * width / 4.0;
            // Red and green follow x and y, wrapping modulo 256 (x = 300 gives 44), so the picture
            // is a gradient rather than a flat colour.
            p[0] = static_cast<unsigned char>(x);
            p[1] = static_cast<unsigned char>(y);
            p[2] = 128;
            p[3] = inside ? 255 : 0;
        }
    }
    return support::writePng(path, width, height, rgba.data());
}

double percentile(std::vector<double> values, double fraction) {
    std::sort(values.begin(), values.end());
    // Nearest rank, rounded: with 100 values, fraction 0.99 gives 0.99·99 + 0.5 = 98.51, so index
    // 98. Fractions 0 and 1 give the minimum and maximum. Sorting works on a copy, so the caller's
    // order is kept.
    const std::size_t at = static_cast<std::size_t>(fraction * (values.size() - 1) + 0.5);
    return values[at];
}

}  // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;
    const double expectedHz = argc > 2 ? std::atof(argv[2]) : 60.0;

    // mkdtemp overwrites the XXXXXX in place, so afterwards pattern holds the new directory's
    // name.
    char pattern[] = "/tmp/milfeda-bench-XXXXXX";
    if (mkdtemp(pattern) == nullptr) return 1;
    const std::string dir = pattern;
    const bool written = writePicture(dir + "/backdrop.png", 640, 480, false) &&
                         writePicture(dir + "/field.png", 470, 470, false) &&
                         writePicture(dir + "/character.png", 48, 48, true) &&
                         writePicture(dir + "/ball.png", 32, 32, true);

    platform::setGraphicsMode(640, 480, 32, 60);
    platform::ChangeWindowMode(1);
    platform::setWindowTitle("bench");
    // A failed write or init still removes the temporary directory before returning.
    if (!written || platform::init() == -1) {
        std::fprintf(stderr, "no usable display\n");
        std::filesystem::remove_all(dir);
        return 1;
    }
    const platform::GraphicHandle backdrop = platform::loadPicture((dir + "/backdrop.png").c_str());
    const platform::GraphicHandle field = platform::loadPicture((dir + "/field.png").c_str());
    const platform::GraphicHandle character = platform::loadPicture((dir + "/character.png").c_str());
    const platform::GraphicHandle ball = platform::loadPicture((dir + "/ball.png").c_str());
    // The pictures are already loaded, so the files go before the timed loop, and no later exit
    // leaves them behind.
    std::filesystem::remove_all(dir);
    const platform::Colour white = platform::colourFromRgb(255, 255, 255);

    std::vector<double> flips;
    const double cpuStart = cpuSeconds();
    const double wallStart = nowSeconds();
    // The frame number moves the character across x = 100 to 399 and is also the first number
    // drawn as text.
    for (int frame = 0; nowSeconds() - wallStart < seconds; ++frame) {
        if (platform::processMessages() == -1) break;
        platform::clearBackBuffer();
        platform::drawPicture(0, 0, backdrop, 1);
        platform::drawPicture(5, 5, field, 1);
        platform::drawPicture(100 + frame % 300, 200, character, 1);
        // Three rice-ball draws, matching the "Lv 3" line drawn below.
        for (int step = 0; step < 3; ++step) platform::drawPicture(300, 300, ball, 1);
        platform::drawFormattedText(480, 25, white, "%d", frame);
        platform::drawFormattedText(480, 65, white, "Lv %d", 3);
        platform::flip();
        // Each flip is timestamped right after it returns; the gaps between timestamps are the
        // frame intervals.
        flips.push_back(nowSeconds());
    }
    const double cpu = cpuSeconds() - cpuStart;
    const double wall = nowSeconds() - wallStart;
    platform::end();

    // At least two flips are needed so the fps span below is not zero; three give at least two
    // intervals.
    if (flips.size() < 3) return 1;
    const double expected = 1.0 / expectedHz;
    std::vector<double> intervals;
    std::vector<double> deviations;
    for (std::size_t k = 1; k < flips.size(); ++k) {
        intervals.push_back(flips[k] - flips[k - 1]);
        deviations.push_back(std::fabs(intervals.back() - expected));
    }
    rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    // The rate is intervals over the span from the first flip to the last, so start-up is left
    // out: 601 flips over 10 s give 60 fps.
    std::printf("frames %zu in %.2f s: %.2f fps (expected %.2f)\n", flips.size(), wall,
                (flips.size() - 1) / (flips.back() - flips.front()), expectedHz);
    std::printf("interval median %.3f ms, min %.3f ms, max %.3f ms\n",
                percentile(intervals, 0.5) * 1e3, percentile(intervals, 0.0) * 1e3,
                percentile(intervals, 1.0) * 1e3);
    // Each deviation is an interval's distance from the expected period; at 60 Hz that period is
    // 16.667 ms, so a 20 ms interval deviates 3.333 ms.
    std::printf("deviation from %.3f ms: median %.3f ms, p99 %.3f ms, max %.3f ms\n", expected * 1e3,
                percentile(deviations, 0.5) * 1e3, percentile(deviations, 0.99) * 1e3,
                percentile(deviations, 1.0) * 1e3);
    // ru_maxrss is in kilobytes on Linux, so dividing by 1024 gives whole megabytes. CPU time over
    // wall time can exceed 100 % when several threads run.
    std::printf("cpu %.1f %% of one core, max rss %ld MB\n", 100.0 * cpu / wall, usage.ru_maxrss / 1024);
    return 0;
}
