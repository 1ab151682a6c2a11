// Copied text gets the line ends Windows programs expect.
#include "forms/text/line_ends.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

TEST(LineEnds, EveryBareLineFeedGetsACarriageReturn) {
    struct Case {
        std::string_view text;
        std::string_view expected;
    };
    // Only a bare LF gains a CR; an existing CR LF pair and a lone CR stay as they are, and
    // multi-byte UTF-8 passes through untouched.
    const Case cases[] = {
        {"", ""},
        {"one line", "one line"},
        {"a\nb", "a\r\nb"},
        {"\n", "\r\n"},
        {"\n\n", "\r\n\r\n"},
        {"a\r\nb", "a\r\nb"},
        {"a\rb", "a\rb"},
        {"a\r\n\nb\n", "a\r\n\r\nb\r\n"},
        {"\xC3\xA9\n\xE2\x9C\x93", "\xC3\xA9\r\n\xE2\x9C\x93"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(forms::with_crlf_line_ends(c.text), c.expected) << '[' << c.text << ']';
        // Each byte is widened to a char16_t, so the same table also checks the UTF-16 overload;
        // line ends keep their values under widening.
        const std::u16string wide(c.text.begin(), c.text.end());
        const std::u16string expected(c.expected.begin(), c.expected.end());
        EXPECT_EQ(forms::with_crlf_line_ends(std::u16string_view(wide)), expected);
    }
}

} // namespace
