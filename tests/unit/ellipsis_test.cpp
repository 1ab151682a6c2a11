// The last line shown of a text that goes on: what fits before the "…".
#include "forms/text/ellipsis.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A line written as characters, each unit 10 wide, blanks marked by ' '.
std::vector<forms::TextUnit> units_of(const std::string& line) {
    std::vector<forms::TextUnit> units;
    for (char c : line)
        units.push_back({10, c == ' '});
    return units;
}

struct EllipsisCase {
    const char* name;
    std::string line;
    long long max_width;
    long long ellipsis_advance;
    std::size_t expected_kept;
};

// Each row gives the case name, the line, the width available, the mark's advance and how many
// leading units should be kept. The mark always counts after the kept units, so "abcd" at 40 keeps
// three (30 + 10 = 40) though the four alone fill 40 exactly. In "ab cd" three units plus the mark
// fit, but the third is a blank, so two are kept.
const std::vector<EllipsisCase> ellipsis_cases = {
    {"room for all of it", "abc", 100, 10, 3},
    {"exactly room for all of it", "abc", 40, 10, 3},
    {"the last unit gives way", "abcd", 40, 10, 3},
    {"several give way for a wide mark", "abcd", 40, 30, 1},
    {"no blank before the mark", "ab cd", 40, 10, 2},
    {"a run of blanks dropped", "a   bcd", 50, 10, 1},
    {"nothing fits but the mark", "abc", 10, 10, 0},
    {"not even the mark fits", "abc", 5, 10, 0},
    {"an empty line", "", 100, 10, 0},
    {"a line of blanks", "   ", 100, 10, 0},
};

class EllipsisTable : public testing::TestWithParam<EllipsisCase> {};

TEST_P(EllipsisTable, KeepsWhatFitsWithTheMark) {
    const EllipsisCase& c = GetParam();
    // Only the count of leading units is checked, not where the mark is drawn.
    EXPECT_EQ(forms::units_before_ellipsis(units_of(c.line), c.max_width, c.ellipsis_advance),
              c.expected_kept);
}

// The name generator turns each case name into a test name by replacing every character that is
// not a letter or digit with an underscore, because gtest parameter names allow only those.
INSTANTIATE_TEST_SUITE_P(Ellipsis, EllipsisTable, testing::ValuesIn(ellipsis_cases),
                         [](const testing::TestParamInfo<EllipsisCase>& info) {
                             std::string name;
                             for (const char ch : std::string(info.param.name))
                                 name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             return name;
                         });

} // namespace
