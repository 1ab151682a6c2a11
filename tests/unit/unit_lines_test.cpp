// Line breaking between measured units (the clusters that shaping forms):
// a word too long for a line breaks between units, never inside one, and
// the rules agree with the character layout where every unit is one
// character.
#include "forms/text/line_layout.h"
#include "forms/text/unit_lines.h"
#include "forms/text/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using forms::TextUnit;
using forms::wrap_units;

// A paragraph written as units, each 10 wide; " " is a blank unit, and a
// unit of several characters is a cluster ("e\u0301" is a letter with its
// mark, drawn as one "é").
std::vector<TextUnit> units_of(const std::vector<std::string>& units) {
    std::vector<TextUnit> out;
    for (const std::string& unit : units)
        out.push_back({10, unit == " "});
    return out;
}

std::vector<std::string> lines_as_text(const std::vector<std::string>& units,
                                       const std::vector<forms::UnitLine>& lines) {
    std::vector<std::string> out;
    for (const forms::UnitLine& line : lines) {
        std::string text;
        for (std::size_t i = line.begin; i < line.end; ++i)
            text += units[i];
        out.push_back(text);
    }
    return out;
}

struct UnitCase {
    const char* name;
    std::vector<std::string> units;
    long long max_width;
    std::size_t max_lines;
    std::vector<std::string> expected;
};

// Every unit is 10 wide, so a width of 30 holds three units.
const std::vector<UnitCase> unit_cases = {
    {"empty paragraph is one empty line", {}, 30, 5, {""}},
    {"fits", {"a", "b"}, 30, 5, {"ab"}},
    {"wraps at a blank", {"a", "b", " ", "c", "d"}, 30, 5, {"ab", "cd"}},
    {"long word breaks between clusters",
     {"e\u0301", "e\u0301", "e\u0301", "e\u0301", "e\u0301"},
     30,
     5,
     {"e\u0301e\u0301e\u0301", "e\u0301e\u0301"}},
    {"a cluster wider than the line stays whole",
     {"\u0915\u094d\u0937", "a"},
     5,
     5,
     {"\u0915\u094d\u0937", "a"}},
    {"blanks at the wrap dropped", {"a", "b", " ", " ", " ", "c"}, 30, 5, {"ab", "c"}},
    {"leading blanks kept", {" ", "a"}, 30, 5, {" a"}},
    {"line limit", {"a", " ", "b", " ", "c"}, 10, 2, {"a", "b"}},
    {"no lines wanted", {"a"}, 30, 0, {}},
};

class UnitTable : public testing::TestWithParam<UnitCase> {};

TEST_P(UnitTable, WrapsBetweenUnits) {
    const UnitCase& c = GetParam();
    const auto lines = wrap_units(units_of(c.units), c.max_width, c.max_lines);
    EXPECT_EQ(lines_as_text(c.units, lines), c.expected);
    for (const auto& line : lines)
        EXPECT_EQ(line.width, 10 * static_cast<long long>(line.end - line.begin));
}

INSTANTIATE_TEST_SUITE_P(UnitLines, UnitTable, testing::ValuesIn(unit_cases),
                         [](const testing::TestParamInfo<UnitCase>& info) {
                             std::string name;
                             for (const char ch : std::string(info.param.name))
                                 name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             return name;
                         });

// Shaped text wraps exactly as plain text does when each cluster is one
// character: the same lines from both layouts, paragraph by paragraph.
std::vector<std::u32string> wrapped_by_units(const std::u32string& paragraph, long long max_width,
                                             int (*advance)(char32_t)) {
    std::vector<TextUnit> units;
    for (char32_t c : paragraph)
        units.push_back({advance(c), c == U' '});
    std::vector<std::u32string> out;
    for (const forms::UnitLine& line : wrap_units(units, max_width, 100))
        out.push_back(paragraph.substr(line.begin, line.end - line.begin));
    return out;
}

int varied_advance(char32_t c) {
    return c == U' ' ? 4 : 3 + static_cast<int>(c % 9);
}

TEST(UnitLines, AgreeWithTheCharacterLayout) {
    const std::vector<std::u32string> paragraphs = {
        U"hello world",
        U"aa bb cc dd ee ff gg",
        U"  leading blanks and a verylongwordindeed",
        U"trailing blanks    ",
        U"a    b",
        U"x",
        U"     ",
        U"mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm mm",
    };
    for (int width : {0, 1, 16, 40, 75, 343}) {
        for (const std::u32string& paragraph : paragraphs) {
            std::string utf8;
            for (char32_t c : paragraph)
                utf8 += static_cast<char>(c);
            std::vector<std::u32string> expected;
            for (const auto& line : forms::layout_lines(utf8, width, 100, varied_advance))
                expected.push_back(line.text);
            EXPECT_EQ(wrapped_by_units(paragraph, width, varied_advance), expected)
                << "width " << width;
        }
    }
}

} // namespace
