// The argument text taken from a whole command line: the program's name and
// the blanks after it go, everything else stays exactly.
#include "forms/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

// Cuts the program name and the blanks or tabs after it from a whole command line and keeps the
// rest unchanged. The same table is run on narrow strings and, widened one byte to one unit, on
// UTF-16 strings. A final case uses real UTF-16 with a surrogate pair.
struct TailCase {
    std::string_view line;
    std::string_view tail;
};

// A quoted name ends at its closing quote, even with no blank after it. An unclosed quote takes
// the whole line. A newline does not end the name. A quote inside the name switches quoting. A
// leading blank gives an empty name, so the rest of the line is the tail.
constexpr TailCase tail_cases[] = {
    {"", ""},
    {"Brevon.exe", ""},
    {"Brevon.exe ", ""},
    {"Brevon.exe \t ", ""},
    {"Brevon.exe Backup finished", "Backup finished"},
    {"Brevon.exe   Backup   finished  ", "Backup   finished  "},
    {"Brevon.exe\tBackup", "Backup"},
    {"Brevon.exe \"quoted words\" stay", "\"quoted words\" stay"},
    {"Brevon.exe \"\"", "\"\""},
    {"Brevon.exe a\\\"b c\\\\", "a\\\"b c\\\\"},
    {"\"C:\\Program Files\\Brevon\\Brevon.exe\" Backup finished", "Backup finished"},
    {"\"C:\\Program Files\\Brevon\\Brevon.exe\"", ""},
    {"\"C:\\Program Files\\Brevon.exe\"Backup", "Backup"},
    {"\"C:\\Program Files\\Brevon.exe\" \"two  blanks\" ", "\"two  blanks\" "},
    {"\"unclosed name with blanks", ""},
    {"\"\" Backup", "Backup"},
    {"C:\\Tools\\Brevon.exe & more", "& more"},
    {"Brevon.exe \xC3\xA9t\xC3\xA9 \xE2\x9C\x93", "\xC3\xA9t\xC3\xA9 \xE2\x9C\x93"},
    {"Brevon.exe\nsecond line", "line"},
    {"Brevon.exe line\nnext", "line\nnext"},
    {"Bre\"von.exe\" tail", "tail"},
    {" Brevon.exe leading blank", "Brevon.exe leading blank"},
};

TEST(CommandLineTail, KeepsEverythingAfterTheNameAndItsBlanks) {
    for (const TailCase& c : tail_cases)
        EXPECT_EQ(forms::command_line_tail(c.line), c.tail) << '[' << c.line << ']';
}

// The system gives the command line as UTF-16; the rule is the same.
TEST(CommandLineTail, ReadsWideCommandLinesByTheSameRule) {
    for (const TailCase& c : tail_cases) {
        // Each byte is widened to one unit. This keeps every case, because only quotes, blanks and
        // tabs decide the cut.
        const std::u16string wide(c.line.begin(), c.line.end());
        const std::u16string expected(c.tail.begin(), c.tail.end());
        EXPECT_EQ(forms::command_line_tail(std::u16string_view(wide)), expected)
            << '[' << c.line << ']';
    }
    EXPECT_EQ(forms::command_line_tail(std::u16string_view(u"\"C:\\Mon dossier\\Brevon.exe\"  "
                                                           u"\u00C9t\u00E9 \U0001F600 ")),
              u"\u00C9t\u00E9 \U0001F600 ");
}

} // namespace
