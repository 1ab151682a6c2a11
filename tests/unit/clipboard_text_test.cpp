// What Ctrl+C copies: the whole texts of the visible labels in tab order, as
// valid UTF-8; buttons, hidden labels and empty texts give nothing.
#include "forms/clipboard_text.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>

namespace {

using namespace forms;

// Checks clipboard_text over a fixed list of three controls, given a function that reports, per
// control index, the text it shows or nothing when it is hidden. The list puts the labels out of
// tab order around a button, so the tests show ordering by tab index, newline joining, skipping of
// buttons, hidden labels and empty texts, and repair of invalid UTF-8. A long valid text is
// expected to come back sharing the same bytes.
LabelDescription label(std::string_view name, int tab_index) {
    return LabelDescription{.name = name,
                            .bounds = {},
                            .back_color = Color::rgb(0),
                            .border = BorderStyle::None,
                            .alignment = Alignment::Center,
                            .font = {},
                            .visible = false,
                            .text = "",
                            .tab_index = tab_index};
}

// Index 2 has tab index 0 and index 0 has tab index 2, so index 2's text comes first.
const std::array<ControlDescription, 3> controls{
    label("second", 2),
    ButtonDescription{.name = "btnOK",
                      .bounds = {},
                      .caption = "OK",
                      .is_default = true,
                      .is_cancel = false,
                      .font = {},
                      .tab_index = 1},
    label("first", 0),
};

// Control index to the text it shows; absent means hidden.
Text copy(const std::map<std::size_t, Text>& shown) {
    return clipboard_text(controls, [&](std::size_t i) -> std::optional<Text> {
        const auto found = shown.find(i);
        if (found == shown.end())
            return std::nullopt;
        return found->second;
    });
}

TEST(ClipboardText, IsTheVisibleLabelsTextInTabOrder) {
    // Index 2, "Backup finished", comes before index 0, "later", joined by a single line break
    // with none at the end.
    EXPECT_EQ(copy({{0, Text("later")}, {2, Text("Backup finished")}}), "Backup finished\nlater");
    EXPECT_EQ(copy({{2, Text("only this")}}), "only this");
}

TEST(ClipboardText, LeavesOutButtonsHiddenLabelsAndEmptyTexts) {
    EXPECT_TRUE(copy({}).empty());
    EXPECT_TRUE(copy({{1, Text("OK")}}).empty());
    // An empty label text adds neither text nor a line break.
    EXPECT_TRUE(copy({{0, Text("")}, {1, Text("OK")}}).empty());
    EXPECT_EQ(copy({{0, Text("")}, {2, Text("kept")}}), "kept");
}

TEST(ClipboardText, KeepsBlanksQuotesAndLineBreaksAsGiven) {
    const std::string message = "  \"a  b\"\n\tc & d  ";
    EXPECT_EQ(copy({{2, Text(message)}}), message);
}

// About 900 KiB of valid text comes back pointing at the same bytes with the same length.
TEST(ClipboardText, SharesALongValidTextInsteadOfCopyingIt) {
    const Text message(std::string(900 * 1024, 'x') + "\xE2\x82\xAC\xEF\xBF\xBD");
    const Text copied = copy({{2, message}});
    EXPECT_EQ(copied.view().data(), message.view().data());
    EXPECT_EQ(copied.view().size(), message.view().size());
}

struct RepairCase {
    const char* bytes;
    const char* expected;
};

TEST(ClipboardText, ReplacesInvalidSequencesAsTheLabelShowsThem) {
    const RepairCase cases[] = {
        {"a\x80z", "a\xEF\xBF\xBDz"},
        {"\xC3", "\xEF\xBF\xBD"},
        {"\xE2\x82z", "\xEF\xBF\xBDz"},
        {"Gr\xC3\xBC\xFF\xC3\x9F", "Gr\xC3\xBC\xEF\xBF\xBD\xC3\x9F"},
        {"\xF0\x9F\x98\x80\xC0\xAF", "\xF0\x9F\x98\x80\xEF\xBF\xBD\xEF\xBF\xBD"},
    };
    for (const RepairCase& c : cases) {
        // Both clipboard_text and valid_utf8 are checked, so the copy repairs bytes exactly as
        // valid_utf8 does. In the last case the two bytes after the valid four-byte sequence each
        // become a replacement.
        EXPECT_EQ(copy({{2, Text(c.bytes)}}), c.expected) << c.bytes;
        EXPECT_EQ(valid_utf8(Text(c.bytes)), c.expected) << c.bytes;
    }
}

} // namespace
