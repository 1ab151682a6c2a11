// The visual order of a line's units from their bidi levels: runs at odd
// levels read right to left, nested runs reverse again, and blanks at the
// end of a line sit at the paragraph's level.
#include "forms/text/bidi_order.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct OrderCase {
    const char* name;
    std::vector<std::uint8_t> levels;
    std::size_t trailing_blanks;
    std::uint8_t paragraph_level;
    std::vector<std::size_t> expected;
};

const std::vector<OrderCase> order_cases = {
    {"empty line", {}, 0, 0, {}},
    {"left to right stays", {0, 0, 0}, 0, 0, {0, 1, 2}},
    {"right to left reverses", {1, 1, 1}, 0, 1, {2, 1, 0}},
    {"a right-to-left word inside left-to-right text",
     {0, 0, 1, 1, 1, 0},
     0,
     0,
     {0, 1, 4, 3, 2, 5}},
    {"numbers inside right-to-left text keep their order", {1, 1, 2, 2, 1}, 0, 1, {4, 2, 3, 1, 0}},
    {"left-to-right words inside a right-to-left paragraph",
     {1, 2, 2, 1, 2},
     0,
     1,
     {4, 3, 1, 2, 0}},
    {"trailing blanks go to the paragraph's end", {1, 1, 1, 1}, 2, 0, {1, 0, 2, 3}},
    {"trailing blanks of a right-to-left paragraph", {2, 2, 2}, 1, 1, {2, 0, 1}},
    {"even levels only", {0, 2, 2, 0}, 0, 0, {0, 1, 2, 3}},
};

class OrderTable : public testing::TestWithParam<OrderCase> {};

TEST_P(OrderTable, ReordersTheLine) {
    const OrderCase& c = GetParam();
    EXPECT_EQ(forms::visual_order(c.levels, c.trailing_blanks, c.paragraph_level), c.expected);
}

INSTANTIATE_TEST_SUITE_P(BidiOrder, OrderTable, testing::ValuesIn(order_cases),
                         [](const testing::TestParamInfo<OrderCase>& info) {
                             std::string name;
                             for (const char ch : std::string(info.param.name))
                                 name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             return name;
                         });

} // namespace
