// Argument bytes in the locale's character set, converted to UTF-8: UTF-8
// itself (and the C locale's ASCII) is taken as it stands, other sets are
// converted, and a byte a set cannot read becomes U+FFFD.
#include "forms/posix/charset.h"
#include "forms/text/plain_script.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

struct CharsetCase {
    const char* name;
    std::string charset;
    std::string bytes;
    std::optional<std::string> expected; // nothing: read as UTF-8 as it stands
};

const std::vector<CharsetCase> charset_cases = {
    {"UTF-8 as it stands", "UTF-8", "caf\xC3\xA9", std::nullopt},
    {"utf8 spelt otherwise", "utf8", "caf\xC3\xA9", std::nullopt},
    {"invalid UTF-8 left to the decoder", "UTF-8", "caf\xFF", std::nullopt},
    {"the C locale's ASCII read as UTF-8", "ANSI_X3.4-1968", "caf\xC3\xA9", std::nullopt},
    {"Latin-1", "ISO-8859-1", "caf\xE9", "caf\xC3\xA9"},
    {"Latin-9 has the euro sign", "ISO-8859-15", "\xA4", "\xE2\x82\xAC"},
    {"Windows-1252 quotes", "CP1252", "\x93hi\x94", "\xE2\x80\x9Chi\xE2\x80\x9D"},
    {"KOI8-R", "KOI8-R", "\xD0\xD2\xC9", "\xD0\xBF\xD1\x80\xD0\xB8"},
    {"EUC-JP", "EUC-JP", "\xC6\xFC\xCB\xDC", "\xE6\x97\xA5\xE6\x9C\xAC"},
    {"a byte EUC-JP cannot read", "EUC-JP",
     "a\xFF"
     "b",
     "a\xEF\xBF\xBD"
     "b"},
    {"a sequence cut off at the end", "EUC-JP", "ab\xC6", "ab\xEF\xBF\xBD"},
    {"an unknown set is read as UTF-8", "NO-SUCH-CHARSET", "caf\xC3\xA9", std::nullopt},
    {"empty text", "ISO-8859-1", "", ""},
};

class CharsetTable : public testing::TestWithParam<CharsetCase> {};

TEST_P(CharsetTable, ConvertsToUtf8) {
    const CharsetCase& c = GetParam();
    EXPECT_EQ(forms::posix::to_utf8(c.bytes, c.charset), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Charset, CharsetTable, testing::ValuesIn(charset_cases),
                         [](const testing::TestParamInfo<CharsetCase>& info) {
                             std::string name;
                             for (const char ch : std::string(info.param.name))
                                 name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             return name;
                         });

// Which characters may take the quick path, drawn one after another.
TEST(PlainScript, OnlyCharactersThatNeedNoShaping) {
    for (char32_t c : {U'a', U'\u00E9', U'\u0416', U'\u03A9', U'\u2026', U'\u20AC', U'\u2192'})
        EXPECT_TRUE(forms::is_plain_character(c)) << static_cast<unsigned>(c);
    // Marks, right-to-left and joining scripts, Indic, CJK, joiners,
    // variation selectors, emoji.
    for (char32_t c : {U'\u0301', U'\u05D0', U'\u0627', U'\u0915', U'\u65E5', U'\u200D', U'\uFE0F',
                       U'\U0001F389', U'\u200F', U'\u202E'})
        EXPECT_FALSE(forms::is_plain_character(c)) << static_cast<unsigned>(c);
}

} // namespace
