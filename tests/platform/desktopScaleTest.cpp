// The desktop's scale as an X11 session states it: the Xft.dpi resource and GDK_SCALE.
#include "platform/freedesktop/desktopScale.h"

#include <gtest/gtest.h>

namespace {

// Each case's scale is its Xft.dpi over 96, so 144 gives 1.5 and 120 gives 1.25; spaces around the
// key and a fractional dpi are accepted.
TEST(DesktopScale, XftDpiOverNinetySix) {
    struct Case {
        const char* resources;
        double scale;
    };
    // A scale of 0 means the resources give no scale: no Xft.dpi line, a blank, non-numeric, zero
    // or huge value, or a wildcard key.
    const Case cases[] = {
        {"Xft.dpi:\t96\n", 1},
        {"Xft.dpi:\t144\n", 1.5},
        {"Xft.dpi: 192", 2},
        {"Xft.antialias:\t1\nXft.dpi:\t120\nXft.hinting:\t1\n", 1.25},
        {"  Xft.dpi :\t168\n", 1.75},
        {"Xft.dpi:\t144.5\n", 144.5 / 96},
        // Nothing said, or nothing a screen has: no scale from here.
        {"", 0},
        {"Xft.hinting:\t1\n", 0},
        {"Xft.dpiScale:\t2\n", 0},
        {"Xcursor.size:\t48\n", 0},
        {"Xft.dpi:\t\n", 0},
        {"Xft.dpi:\tlarge\n", 0},
        {"Xft.dpi:\t0\n", 0},
        {"Xft.dpi:\t100000\n", 0},
        {"*dpi:\t144\n", 0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(platform::scaleFromXResources(c.resources), c.scale) << '"' << c.resources << '"';
    // A null resource string also gives 0.
    EXPECT_EQ(platform::scaleFromXResources(nullptr), 0);
}

TEST(DesktopScale, GdkScaleIsAWholeNumber) {
    struct Case {
        const char* value;
        double scale;
    };
    // Only a bare whole number counts; fractions, signs, trailing text, leading spaces and a value
    // as large as 100 all give 0.
    const Case cases[] = {{"1", 1}, {"2", 2}, {"3", 3}, {"", 0},    {"0", 0}, {"1.5", 0},
                          {"-2", 0}, {"2x", 0}, {" 2", 0}, {"100", 0}};
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(platform::scaleFromGdkScale(c.value), c.scale) << '"' << c.value << '"';
    EXPECT_EQ(platform::scaleFromGdkScale(nullptr), 0);
}

}  // namespace
