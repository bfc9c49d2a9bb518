// Medians and percentiles of samples, the frame figures of a series of probed runs, the CPU
// time of a process, and the tables' cells, shared by the benchmark runners.
#pragma once

#include <sys/types.h>
#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include "support/probeSession.h"

inline double median(std::vector<double> values) {
    if (values.empty()) return NAN;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The nearest-rank value at fraction (0 the least, 1 the greatest); NaN for no samples.
inline double percentile(std::vector<double> values, double fraction) {
    if (values.empty()) return NAN;
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(fraction * (values.size() - 1) + 0.5)];
}

// How far the frame intervals stray from the period: the value at fraction of the deviations.
inline double periodDeviation(const std::vector<double>& intervalsMs, double periodMs, double fraction) {
    std::vector<double> deviations;
    deviations.reserve(intervalsMs.size());
    for (double interval : intervalsMs) deviations.push_back(std::fabs(interval - periodMs));
    return percentile(deviations, fraction);
}

// The runs of one program at one setting; Sample has ok and window (the probe's figures of the
// measured window). Each figure is the median over the runs that went well.
template <typename Sample>
struct SeriesOf {
    std::vector<Sample> samples;

    template <typename Field>
    std::vector<double> pick(Field field) const {
        std::vector<double> values;
        for (const Sample& s : samples)
            if (s.ok) values.push_back(field(s));
        return values;
    }
    double intervalMedian() const {
        return median(pick([](const Sample& s) { return median(s.window.intervalsMs); }));
    }
    double deviationP99(double periodMs) const {
        return median(pick([periodMs](const Sample& s) { return periodDeviation(s.window.intervalsMs, periodMs, 0.99); }));
    }
    double workMedian() const {
        return median(pick([](const Sample& s) { return median(s.window.workMs); }));
    }
    // Allocations a frame, outside the X client libraries and inside them.
    double otherAllocationsPerFrame() const {
        return median(pick([](const Sample& s) {
            return static_cast<double>(s.window.allocations - s.window.xAllocations) /
                   static_cast<double>(s.window.frames);
        }));
    }
    double xAllocationsPerFrame() const {
        return median(pick([](const Sample& s) {
            return static_cast<double>(s.window.xAllocations) / static_cast<double>(s.window.frames);
        }));
    }
    int good() const { return static_cast<int>(pick([](const Sample&) { return 0.0; }).size()); }
};

// The CPU time of another process, every thread, as its utime + stime in /proc, but to the
// nanosecond; NaN when the process is gone.
inline double cpuMs(pid_t pid) {
    clockid_t clock;
    timespec now;
    if (clock_getcpuclockid(pid, &clock) != 0 || clock_gettime(clock, &now) != 0) return NAN;
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

inline std::string loadAverage() {
    std::ifstream in("/proc/loadavg");
    std::string one, five, fifteen;
    in >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

// A table's rule under its head: a column of width w is w + 2 dashes, ending in ':' when
// its figures align right.
inline void rule(std::initializer_list<int> widths, std::initializer_list<bool> right) {
    auto r = right.begin();
    for (const int width : widths) {
        const bool alignRight = r != right.end() && *r++;
        std::printf("|%s%s", std::string(static_cast<std::size_t>(width + 1), '-').c_str(),
                    alignRight ? ":" : "-");
    }
    std::printf("|\n");
}

inline std::string fixed(double value, int decimals) {
    if (!std::isfinite(value)) return "-";
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

inline const char* met(bool yes) { return yes ? "yes" : "no"; }
