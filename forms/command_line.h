// The argument text where the system hands a process its whole command line
// as one string: the tail after the program's name. The name is skipped by
// the system's rules (a quoted name ends at its closing quote, an unquoted
// one at the first blank or tab), then the blanks that separate it from the
// rest; everything after that is kept exactly as it stands, quotes, runs of
// blanks and trailing blanks included.
#pragma once

#include <cstddef>
#include <string_view>

namespace forms {

template <typename Char>
constexpr std::basic_string_view<Char> command_line_tail(std::basic_string_view<Char> line) {
    const auto is_blank = [](Char c) { return c == Char(' ') || c == Char('\t'); };
    std::size_t at = 0;
    if (!line.empty() && line[0] == Char('"')) {
        at = line.find(Char('"'), 1);
        at = at == line.npos ? line.size() : at + 1;
    } else {
        while (at < line.size() && !is_blank(line[at]))
            ++at;
    }
    while (at < line.size() && is_blank(line[at]))
        ++at;
    return line.substr(at);
}

} // namespace forms
