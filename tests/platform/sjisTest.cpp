// Shift-JIS (code page 932) to UTF-8 as every target converts it: the same table of texts
// whatever does the converting (iconv, Windows), from tests/platform/sjisCases.h.
#include "platform/target.h"

#include <gtest/gtest.h>

#include <string>

#include "sjisCases.h"

namespace {

std::string printable(const std::string& bytes) { return ::testing::PrintToString(bytes); }

TEST(ShiftJis, ConvertsCodePage932Text) {
    for (const auto& [sjis, utf8] : sjisCases) {
        char out[64];
        EXPECT_TRUE(platform::sjisToUtf8(sjis, out, sizeof out)) << printable(sjis);
        EXPECT_STREQ(out, utf8) << printable(sjis);
    }
}

TEST(ShiftJis, RefusesBytesThatAreNoCodePage932Text) {
    for (const char* sjis : sjisRefused) {
        char out[64] = "old";
        EXPECT_FALSE(platform::sjisToUtf8(sjis, out, sizeof out)) << printable(sjis);
        EXPECT_STREQ(out, "") << printable(sjis);
    }
}

TEST(ShiftJis, RefusesAResultThatDoesNotFitWithItsEnd) {
    const char* riceBall = "\x82\xa8\x82\xc9\x82\xac\x82\xe8";  // 12 bytes in UTF-8
    char out[16] = "old";
    EXPECT_FALSE(platform::sjisToUtf8(riceBall, out, 12));
    EXPECT_STREQ(out, "");
    EXPECT_TRUE(platform::sjisToUtf8(riceBall, out, 13));
    EXPECT_STREQ(out, "おにぎり");
    EXPECT_FALSE(platform::sjisToUtf8(riceBall, out, 0));
}

}  // namespace
