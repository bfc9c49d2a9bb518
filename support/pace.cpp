// Context switches from /proc, and the character's walk read from the window.
#include "support/pace.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "support/testPictures.h"

namespace e2e {

long contextSwitches(pid_t pid) {
    std::error_code failed;
    std::filesystem::directory_iterator tasks("/proc/" + std::to_string(pid) + "/task", failed);
    if (failed) return -1;
    long total = 0;
    for (const auto& task : tasks) {
        std::ifstream status(task.path() / "status");
        for (std::string line; std::getline(status, line);) {
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0 || line.rfind("nonvoluntary_ctxt_switches:", 0) == 0)
                total += std::stol(line.substr(line.find(':') + 1));
        }
    }
    return total;
}

long contextSwitchesOver(pid_t pid, std::chrono::milliseconds time) {
    const long before = contextSwitches(pid);
    std::this_thread::sleep_for(time);
    const long after = contextSwitches(pid);
    return before < 0 || after < 0 ? -1 : after - before;
}

double waitedForProcessor(pid_t pid) {
    // Time on a processor, time waiting on a run queue (both in ns), time slices.
    std::ifstream schedstat("/proc/" + std::to_string(pid) + "/schedstat");
    long long running = 0;
    long long waiting = 0;
    if (!(schedstat >> running >> waiting)) return 0;
    return static_cast<double>(waiting) / 1e9;
}

Walk watchWalk(Session& session, int y, int toX, std::chrono::milliseconds time, std::chrono::milliseconds between) {
    using Clock = std::chrono::steady_clock;
    // Only the strip the row takes: reads of it are quick, so each is well placed in time.
    struct Place {
        double seconds;
        int x;
    };
    std::vector<Place> places;
    const Clock::time_point start = Clock::now();
    Frame strip;
    while (Clock::now() - start < time) {
        const Clock::time_point before = Clock::now();
        if (!grab(session.x, strip, 0, y, rowRightEnd + characterSize + 1, characterSize)) break;
        const Clock::time_point after = Clock::now();
        int x = rowLeftEnd;
        while (x <= rowRightEnd && !characterAt(strip, x, y)) ++x;
        if (x == toX) break;
        // A read may fall between the parts of a frame pushed piece by piece: then no one
        // place holds the whole character, and the read tells nothing.
        const std::chrono::duration<double> middle = (before - start) + (after - before) / 2;
        if (x <= rowRightEnd) places.push_back({middle.count(), x});
        std::this_thread::sleep_for(between);
    }
    Walk walk;
    walk.reads = static_cast<int>(places.size());
    if (places.size() < 2) return walk;
    walk.firstX = places.front().x;
    walk.lastX = places.back().x;
    walk.seconds = places.back().seconds - places.front().seconds;
    double meanT = 0;
    double meanX = 0;
    for (const Place& p : places) {
        meanT += p.seconds / places.size();
        meanX += static_cast<double>(p.x) / places.size();
    }
    double covariance = 0;
    double variance = 0;
    for (const Place& p : places) {
        covariance += (p.seconds - meanT) * (p.x - meanX);
        variance += (p.seconds - meanT) * (p.seconds - meanT);
    }
    const int toward = toX < walk.firstX ? -1 : 1;
    walk.pixelsPerSecond = variance > 0 ? toward * covariance / variance : 0;
    return walk;
}

}  // namespace e2e
