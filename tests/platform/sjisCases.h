// Shift-JIS (code page 932) bytes and the text each must give, whatever converts them (iconv,
// Windows, the browser): read by tests/platform/sjisTest.cpp and by the web page's test
// (tests/web/sjis.test.js), which parses it, so keep one case a line.
#pragma once

#include <utility>

inline constexpr std::pair<const char*, const char*> sjisCases[] = {
    {"", ""},
    {"Lv 12", "Lv 12"},
    {"\x82\xa8\x82\xc9\x82\xac\x82\xe8", "おにぎり"},
    {"\x8c\x6f\x89\xdf\x8e\x9e\x8a\xd4", "経過時間"},
    {"\xb1\xdd", "ｱﾝ"},  // half-width katakana: one byte each
    {"\x81\x60", "～"},  // code page 932's own mappings, not JIS X 0208's
    {"\x87\x40", "①"},  // NEC's additions
    {"\x81\x48\x81\x69" "Esc\x81\x6a", "？（Esc）"},
    {"\x83\x7c\x83\x80\x83\x8a\x83\x69\x89\xfc", "ポムリナ改"},
    {"\x82\xe2\x82\xdf\x82\xe9", "やめる"},
};

// Bytes that are no code page 932 text: refused, never half converted.
inline constexpr const char* sjisRefused[] = {
    "\x80", "\xa0", "\xfd", "\xfe", "\xff",  // single bytes code page 932 leaves undefined
    "A\xa0", "\xff\xfe",
    "\x82",  // a lead byte with nothing after it
    "abc\x8c",
    "\x81\x20", "\x81\x7f",  // trail bytes out of range
};
