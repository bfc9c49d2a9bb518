// Shift-JIS (code page 932) to UTF-8 as every target converts it: the same table of texts
// whatever does the converting (iconv, Windows).
#include "platform/sjis.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string printable(const std::string& bytes) { return ::testing::PrintToString(bytes); }

TEST(ShiftJis, ConvertsCodePage932Text) {
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"Lv 12", "Lv 12"},
        {"\x82\xa8\x82\xc9\x82\xac\x82\xe8", "おにぎり"},
        {"\x8c\x6f\x89\xdf\x8e\x9e\x8a\xd4", "経過時間"},
        {"\xb1\xdd", "ｱﾝ"},         // half-width katakana: one byte each
        {"\x81\x60", "～"},         // code page 932's own mappings, not JIS X 0208's
        {"\x87\x40", "①"},          // NEC's additions
        {"\x81\x48\x81\x69" "Esc\x81\x6a", "？（Esc）"},
    };
    for (const auto& [sjis, utf8] : cases) {
        char out[64];
        EXPECT_TRUE(platform::sjisToUtf8(sjis, out, sizeof out)) << printable(sjis);
        EXPECT_STREQ(out, utf8) << printable(sjis);
    }
}

TEST(ShiftJis, RefusesBytesThatAreNoCodePage932Text) {
    const char* cases[] = {
        "\x80", "\xa0", "\xfd", "\xfe", "\xff",  // single bytes code page 932 leaves undefined
        "A\xa0", "\xff\xfe",
        "\x82",                                  // a lead byte with nothing after it
        "abc\x8c",
        "\x81\x20", "\x81\x7f",                  // trail bytes out of range
    };
    for (const char* sjis : cases) {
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
