// Every script reads as it should, judged by the label's pixels: texts that
// a renderer drawing boxes for missing characters, or one without bidi and
// shaping, would draw alike must differ here, and texts that only differ in
// how they are encoded or ordered in memory must draw alike.
#include "brevon_test.h"

#include "expected_look.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace e2e {
namespace {

constexpr Layout layout = layout_96;

class Scripts : public BrevonTest {
  protected:
    // The inside of the label once the window shows `text`.
    Image label_of(const std::string& text) { return label_of_run(start({text})); }

    static Image label_of_run(ProgramWindow run) { return run.image().crop(layout.label.inset(1)); }

    static int differing_pixels(const Image& a, const Image& b) {
        if (a.width() != b.width() || a.height() != b.height())
            return a.width() * a.height();
        int differing = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                differing += a.at(x, y) == b.at(x, y) ? 0 : 1;
        return differing;
    }

    static int ink(const Image& image) { return count(image, image.bounds(), is_dark()); }
};

struct DifferentTexts {
    const char* script;
    const char* first;
    const char* second; // as many characters as the first
};

// Two words of one script with the same number of characters: a renderer
// that draws a box for each character it lacks draws them alike.
const DifferentTexts same_length_pairs[] = {
    {"Japanese", "日本語", "中国語"},
    {"Chinese", "你好世界", "谢谢朋友"},
    {"Hebrew", "שלום", "תודה"},
    {"Arabic", "سلام", "شكرا"},
    {"Devanagari", "नमस्ते", "स्वागत"},
    {"Greek", "Καλημέρα", "Ευχαριστ"},
    {"Cyrillic", "Привет", "Спасибо"},
    {"Thai", "สวัสดี", "ขอบคุณ"},
    {"Emoji", "🎉👍", "😀🚀"},
    // U+FFFD is a real glyph, unlike a private-use character no face has.
    {"Replacement character", "a\uFFFD", "a\uE000"},
};

TEST_F(Scripts, DifferentWordsOfOneScriptDrawDifferently) {
    for (const DifferentTexts& pair : same_length_pairs) {
        SCOPED_TRACE(pair.script);
        const Image first = label_of(pair.first);
        const Image second = label_of(pair.second);
        EXPECT_GT(ink(first), 20) << "the text shows";
        EXPECT_GT(differing_pixels(first, second), 20);
    }
}

struct AlikeTexts {
    const char* what;
    std::string first;
    std::string second;
};

const AlikeTexts alike_pairs[] = {
    {"decomposed accents draw as composed ones", "cafe\u0301 A\u030Angstro\u0308m u\u0308ber",
     "café Ångström über"},
    {"an invalid byte draws as U+FFFD", "caf\xFF", "caf\uFFFD"},
    // Logical order read right to left draws as the reversed letters forced
    // left to right (U+202D ... U+202C).
    {"Hebrew reads right to left", "שלום עולם", "\u202Dםלוע םולש\u202C"},
    {"Hebrew with a number keeps the number's order", "גרסה 42", "\u202D42 הסרג\u202C"},
    // A right-to-left paragraph puts a left-to-right word that follows at
    // its left; the Arabic word itself is drawn right to left either way.
    {"Arabic paragraph with a Latin word", "سلام abc", "abc \u202Eسلام\u202C"},
};

TEST_F(Scripts, TextsThatMeanTheSameDrawAlike) {
    for (const AlikeTexts& pair : alike_pairs) {
        SCOPED_TRACE(pair.what);
        const Image first = label_of(pair.first);
        const Image second = label_of(pair.second);
        EXPECT_GT(ink(first), 20) << "the text shows";
        EXPECT_EQ(differing_pixels(first, second), 0);
    }
}

// Runs of columns with ink, left to right: letters that join make one.
int ink_column_runs(const Image& image) {
    int runs = 0;
    bool in_run = false;
    for (int x = 0; x < image.width(); ++x) {
        const bool inked = count(image, {x, 0, 1, image.height()}, is_dark()) > 0;
        runs += inked && !in_run ? 1 : 0;
        in_run = inked;
    }
    return runs;
}

TEST_F(Scripts, ArabicLettersJoin) {
    // Every letter of this word joins the next, so it is drawn as one
    // stroke; a zero-width non-joiner between them keeps each in its
    // isolated form, apart from the others.
    EXPECT_EQ(ink_column_runs(label_of("بيتك")), 1);
    EXPECT_GE(ink_column_runs(label_of("ب\u200Cي\u200Cت\u200Cك")), 3);
}

// A locale with another character set: its bytes are read in that set.
// The locale is compiled into a folder of the test's own (LOCPATH), so the
// system needs only the locale sources (the locales package).
TEST_F(Scripts, ArgumentsAreReadInTheLocalesCharacterSet) {
    const auto folder =
        std::filesystem::temp_directory_path() / ("brevon-locale-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string locale = "de_DE.ISO-8859-1";
    const std::string command =
        "localedef -i de_DE -f ISO-8859-1 '" + (folder / locale).string() + "' >/dev/null 2>&1";
    std::system(command.c_str()); // warnings give a non-zero status too
    if (!std::filesystem::exists(folder / locale)) {
        std::filesystem::remove_all(folder);
        GTEST_SKIP() << "cannot build the locale " << locale << " (is 'locales' installed?)";
    }
    TestDisplay& target = display();
    const Image latin1 =
        label_of_run(ProgramWindow(target.x(), target.name(), "/usr/bin/env",
                                   {"LOCPATH=" + folder.string(), "LC_ALL=" + locale, binary(),
                                    "caf\xE9 \xFC"
                                    "ber"}));
    std::filesystem::remove_all(folder);
    EXPECT_EQ(differing_pixels(latin1, label_of("café über")), 0);
}

TEST_F(Scripts, LongTextShowsWholeLinesAndEndsWithAnEllipsis) {
    std::string text;
    for (int i = 0; i < 200; ++i)
        text += "xxxx ";
    const Image label = label_of(text);
    const auto lines = row_bands(label, label.bounds(), is_dark());
    ASSERT_EQ(lines.size(), 2u) << "only whole lines show";
    // The last line ends with three dots on its baseline: the last three
    // marks at its right end are each at most 2 pixels high and stand on
    // the line's lowest row of "x" ink.
    const auto [top, rows] = lines.back();
    const auto line_ink = bounding_box(label, {0, top, label.width(), rows}, is_dark());
    ASSERT_TRUE(line_ink);
    int marks = 0;
    int x = line_ink->right() - 1;
    while (marks < 3 && x >= line_ink->x) {
        while (x >= line_ink->x && !bounding_box(label, {x, top, 1, rows}, is_dark()))
            --x;
        const int mark_right = x + 1;
        while (x >= line_ink->x && bounding_box(label, {x, top, 1, rows}, is_dark()))
            --x;
        const auto mark = bounding_box(label, {x + 1, top, mark_right - x - 1, rows}, is_dark());
        ASSERT_TRUE(mark);
        EXPECT_LE(mark->height, 2) << "mark " << marks;
        EXPECT_EQ(mark->bottom(), line_ink->bottom()) << "mark " << marks;
        ++marks;
    }
    EXPECT_EQ(marks, 3);
}

TEST_F(Scripts, TextIsReadableOnAColourMappedDisplay) {
    // On an 8-bit PseudoColor display smoothed glyphs would come out as
    // solid blocks; the text is drawn in plain pixels there instead, so the
    // two words still differ and leave most of their line unpainted.
    ScreenConfig eight_bit;
    eight_bit.depth = 8;
    TestDisplay& target = display(eight_bit);
    const auto label_on_eight_bit = [&](const std::string& text) {
        return label_of_run(ProgramWindow(target.x(), target.name(), binary(), {text}));
    };
    const Image first = label_on_eight_bit("Backup finished");
    const Image second = label_on_eight_bit("Backup finishes");
    EXPECT_GT(differing_pixels(first, second), 10);
    const auto line = bounding_box(first, first.bounds(), is_dark());
    ASSERT_TRUE(line);
    EXPECT_LT(count(first, *line, is_dark()), line->width * line->height / 2) << "text, not a bar";
    EXPECT_GT(count(first, first.bounds(), is_colour(info_colour)), 0) << "the band's colour shows";
}

} // namespace
} // namespace e2e
