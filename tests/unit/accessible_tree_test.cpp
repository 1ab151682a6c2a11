// What a screen reader is told about MainForm, built from its description
// and the controls' state after Load on a backend without a display; and
// the character offsets that the label's text is read by.
#include "forms/accessibility/accessible_tree.h"
#include "forms/accessibility/text_units.h"
#include "forms/arguments.h"
#include "forms/form.h"
#include "forms/null/null_backend.h"
#include "ui/main_form.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using forms::accessibility::build_tree;
using forms::accessibility::CharacterRange;
using forms::accessibility::ControlView;
using forms::accessibility::Role;
using forms::accessibility::State;
using forms::accessibility::TextUnit;
using forms::accessibility::Tree;

// Builds MainForm on a backend without a display, runs Load with chosen arguments and turns the
// controls' resulting text and visibility into the accessibility tree. The tree is compared node
// by node: roles, ids, names, states, pixel bounds and actions. The remaining tests drive the text
// helpers directly: UTF-8 repair, character counts and slices, clamping of requested ranges, and
// the character, word or line around an offset. btnOK is the OK button's index in MainForm's
// control list; it is passed to build_tree, and the button's node reports it as its control.
constexpr std::size_t btnOK = 1;

// Runs Load with the given arguments and builds the tree from what the
// backend then holds, as the X11 backend does once the window is shown.
Tree tree_after_load(std::vector<const char*> argv, bool shown = true, double dpi = 96.0) {
    // Load reads the process arguments, so they are set before the form is built; the joined
    // arguments become the label's text.
    forms::set_process_arguments(static_cast<int>(argv.size()), argv.data());
    forms::null::NullBackend backend;
    std::unique_ptr<forms::FormPeer> peer = backend.create_form(MainForm::description);
    forms::FormCore core(MainForm::description, *peer);
    MainForm::Load(forms::FormRef(core));
    std::vector<ControlView> views;
    // One view per described control, in the description's order, so view i is the state of
    // control i as the null backend recorded it after Load.
    for (std::size_t i = 0; i < MainForm::description.controls.size(); ++i) {
        const forms::null::ControlState& state = backend.last_form()->control(i);
        views.push_back({forms::Text(state.text), state.visible});
    }
    return build_tree("brevon", MainForm::description, {views, btnOK, shown, dpi});
}

// Maps node indexes, such as those from tree.children, to their roles so that a whole child list
// is compared in one expectation.
std::vector<Role> roles_of(const Tree& tree, const std::vector<std::size_t>& nodes) {
    std::vector<Role> roles;
    for (std::size_t node : nodes)
        roles.push_back(tree.nodes[node].role);
    return roles;
}

bool has(const forms::accessibility::Node& node, State state) {
    return forms::accessibility::has(node.states, state);
}

// Four nodes: the application root, the window under it, and the label and button under the
// window.
TEST(AccessibleTree, IsTheApplicationHoldingAnAlertWithTheLabelAndTheButton) {
    const Tree tree = tree_after_load({"brevon", "Backup", "finished"});
    ASSERT_EQ(tree.nodes.size(), 4u);
    EXPECT_EQ(tree.nodes[0].role, Role::Application);
    EXPECT_EQ(tree.nodes[0].name, "brevon");
    EXPECT_EQ(tree.nodes[0].id, "root");
    EXPECT_EQ(tree.children(0), std::vector<std::size_t>{1});
    const auto& window = tree.nodes[1];
    EXPECT_EQ(window.role, Role::Alert);
    EXPECT_EQ(window.id, "MainForm");
    EXPECT_EQ(window.name, ""); // the title bar has no text
    EXPECT_TRUE(has(window, State::Active));
    EXPECT_TRUE(has(window, State::Showing));
    EXPECT_EQ(roles_of(tree, tree.children(1)), (std::vector{Role::Label, Role::PushButton}));
}

// The label carries its text as both text and name, has no action and cannot take focus. The
// button has a name but no text, is clicked, and holds every focus and default state.
TEST(AccessibleTree, TheLabelGivesTheWholeTextAndTheButtonItsClick) {
    const Tree tree = tree_after_load({"brevon", "Backup", "finished"});
    const auto& label = tree.nodes[2];
    EXPECT_EQ(label.id, "dspMessage");
    ASSERT_TRUE(label.text);
    EXPECT_EQ(*label.text, "Backup finished");
    EXPECT_EQ(label.name, "Backup finished");
    EXPECT_TRUE(label.action.empty());
    EXPECT_FALSE(has(label, State::Focusable));
    EXPECT_EQ(label.control, 0u);
    const auto& button = tree.nodes[3];
    EXPECT_EQ(button.id, "btnOK");
    EXPECT_EQ(button.name, "OK");
    EXPECT_FALSE(button.text);
    EXPECT_EQ(button.action, "click");
    EXPECT_EQ(button.control, btnOK);
    for (State state :
         {State::Focusable, State::Focused, State::IsDefault, State::Enabled, State::Showing})
        EXPECT_TRUE(has(button, state));
}

// Neither a bare program name nor one empty argument gives text, so the label is left out and the
// window's only child is the button.
TEST(AccessibleTree, WithoutTextNoLabelIsThere) {
    for (const std::vector<const char*>& argv :
         {std::vector<const char*>{"brevon"}, std::vector<const char*>{"brevon", ""}}) {
        const Tree tree = tree_after_load(argv);
        EXPECT_EQ(roles_of(tree, tree.children(1)), std::vector{Role::PushButton});
    }
}

// Blanks count as text: the label stays, and the node count is still four.
TEST(AccessibleTree, ABlankMessageIsALabelWithBlanks) {
    const Tree tree = tree_after_load({"brevon", "  "});
    ASSERT_EQ(tree.nodes.size(), 4u);
    EXPECT_EQ(*tree.nodes[2].text, "  ");
}

// The numbers match pixel_bounds for the same form. At 192 dpi each value doubles, so the button's
// 104 and 153 become 208 and 306.
TEST(AccessibleTree, BoundsArePixelsOfTheClientAreaAtTheDisplaysDensity) {
    const Tree at_96 = tree_after_load({"brevon", "x"});
    EXPECT_EQ(at_96.nodes[1].bounds.width, 361);
    EXPECT_EQ(at_96.nodes[1].bounds.height, 94);
    EXPECT_EQ(at_96.nodes[2].bounds.x, 8);
    EXPECT_EQ(at_96.nodes[2].bounds.width, 345);
    EXPECT_EQ(at_96.nodes[3].bounds.x, 104);
    EXPECT_EQ(at_96.nodes[3].bounds.y, 48);
    const Tree at_192 = tree_after_load({"brevon", "x"}, true, 192.0);
    EXPECT_EQ(at_192.nodes[3].bounds.x, 208);
    EXPECT_EQ(at_192.nodes[3].bounds.width, 306);
}

// With shown false, no node reports Showing or Active, not even the root.
TEST(AccessibleTree, NothingIsShowingBeforeTheWindowIs) {
    const Tree tree = tree_after_load({"brevon", "x"}, false);
    for (const auto& node : tree.nodes) {
        EXPECT_FALSE(has(node, State::Showing)) << node.id;
        EXPECT_FALSE(has(node, State::Active)) << node.id;
    }
}

TEST(ReadableText, ReplacesWhatIsNotUtf8AndKeepsTheRest) {
    using forms::accessibility::readable_text;
    EXPECT_EQ(readable_text("Backup finished"), "Backup finished");
    // One invalid byte becomes one replacement sequence, and the bytes around it are kept.
    EXPECT_EQ(readable_text("caf\xE9!"), "caf\xEF\xBF\xBD!");
    EXPECT_EQ(readable_text("\xF0\x90\x80x"), "\xEF\xBF\xBDx"); // a cut-off sequence
    EXPECT_EQ(readable_text("a\xEF\xBF\xBD"
                            "b"),
              "a\xEF\xBF\xBD"
              "b");
    // An embedded NUL is replaced as well, so the result never holds a zero byte.
    EXPECT_EQ(readable_text(std::string_view("a\0b", 3)), "a\xEF\xBF\xBD"
                                                          "b");
    EXPECT_EQ(readable_text("\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D"),
              "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D");
}

TEST(TextUnits, CountAndSliceByCharacters) {
    using namespace forms::accessibility;
    // Counts are in code points: two two-byte letters, a blank and two ASCII letters make 5
    // characters in 7 bytes.
    const std::string text = "\xD7\xA9\xD7\x9C ok"; // two Hebrew letters, a blank, "ok"
    EXPECT_EQ(character_count(text), 5u);
    EXPECT_EQ(slice(text, {0, 2}), "\xD7\xA9\xD7\x9C");
    EXPECT_EQ(slice(text, {3, 5}), "ok");
    // An end past the count is cut at the end, and a start after the end gives an empty slice.
    EXPECT_EQ(slice(text, {4, 99}), "k");
    EXPECT_EQ(slice(text, {3, 1}), "");
}

TEST(TextUnits, RangesFromTheWireAreMadeSafe) {
    using forms::accessibility::clamp_range;
    struct Case {
        long start, end;
        std::size_t first, last;
    };
    // With a count of 10: an end of -1 means the end, a negative start becomes 0, an end past 10
    // becomes 10, and a start after the end collapses to an empty range at the start. For example,
    // (6, 2) gives 6..6, and (99, -1) gives 10..10.
    for (const Case& c : {Case{0, -1, 0, 10}, Case{2, 5, 2, 5}, Case{-7, 3, 0, 3},
                          Case{8, 400, 8, 10}, Case{6, 2, 6, 6}, Case{99, -1, 10, 10}}) {
        const CharacterRange range = clamp_range(10, c.start, c.end);
        EXPECT_EQ(range.start, c.first) << c.start << "," << c.end;
        EXPECT_EQ(range.end, c.last) << c.start << "," << c.end;
    }
}

TEST(TextUnits, TheUnitAroundAnOffset) {
    using forms::accessibility::unit_at;
    // Offsets: "Backup" is 0..6, the blank is 6, the line break is 11, "all" starts at 12, "fine"
    // is 17..21, and the text ends at 21.
    const std::string text = "Backup done\nall  fine";
    struct Case {
        std::size_t offset;
        TextUnit unit;
        std::size_t start, end;
    };
    for (const Case& c : {
             // A word stops before its blank, an offset on a blank gives an empty word, and a line
             // keeps its break.
             Case{0, TextUnit::Character, 0, 1}, Case{3, TextUnit::Word, 0, 6},
             Case{8, TextUnit::Word, 7, 11}, Case{6, TextUnit::Word, 6, 6}, // on a blank
             Case{3, TextUnit::Line, 0, 12}, // up to and with the line break
             Case{14, TextUnit::Line, 12, 21}, Case{17, TextUnit::Word, 17, 21},
             Case{21, TextUnit::Line, 21, 21}, // past the end
         }) {
        const CharacterRange range = unit_at(text, c.offset, c.unit);
        EXPECT_EQ(range.start, c.start) << c.offset;
        EXPECT_EQ(range.end, c.end) << c.offset;
    }
}

} // namespace
