// Shift-JIS (code page 932) to UTF-8 as every target converts it: the same table of texts
// whatever does the converting (iconv, Windows, the game's own table where iconv has no CP932),
// from tests/platform/sjisCases.h.
#include "platform/target.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/sjisTable.h"
#include "sjisCases.h"

namespace {

std::string printable(const std::string& bytes) { return ::testing::PrintToString(bytes); }

using Converter = bool (*)(const char*, char*, std::size_t);

// The target's converter, and the game's own table beside it.
class ShiftJis : public ::testing::TestWithParam<Converter> {};

TEST_P(ShiftJis, ConvertsCodePage932Text) {
    for (const auto& [sjis, utf8] : sjisCases) {
        char out[64];
        EXPECT_TRUE(GetParam()(sjis, out, sizeof out)) << printable(sjis);
        EXPECT_STREQ(out, utf8) << printable(sjis);
    }
}

TEST_P(ShiftJis, RefusesBytesThatAreNoCodePage932Text) {
    for (const char* sjis : sjisRefused) {
        char out[64] = "old";
        EXPECT_FALSE(GetParam()(sjis, out, sizeof out)) << printable(sjis);
        EXPECT_STREQ(out, "") << printable(sjis);
    }
}

TEST_P(ShiftJis, RefusesAResultThatDoesNotFitWithItsEnd) {
    const char* riceBall = "\x82\xa8\x82\xc9\x82\xac\x82\xe8";  // 12 bytes in UTF-8
    char out[16] = "old";
    EXPECT_FALSE(GetParam()(riceBall, out, 12));
    EXPECT_STREQ(out, "");
    EXPECT_TRUE(GetParam()(riceBall, out, 13));
    EXPECT_STREQ(out, "おにぎり");
    EXPECT_FALSE(GetParam()(riceBall, out, 0));
}

INSTANTIATE_TEST_SUITE_P(Converters, ShiftJis, ::testing::Values(&platform::sjisToUtf8, &platform::sjisToUtf8ByTable),
                         [](const ::testing::TestParamInfo<Converter>& info) {
                             return info.index == 0 ? std::string("TargetsOwn") : std::string("GamesTable");
                         });

}  // namespace
