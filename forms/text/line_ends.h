// Line ends as Windows programs expect them on the clipboard: every line
// feed that no carriage return precedes gets one; a lone carriage return
// and an existing pair stay as they are.
#pragma once

#include <string>
#include <string_view>

namespace forms {

template <typename Char>
std::basic_string<Char> with_crlf_line_ends(std::basic_string_view<Char> text) {
    std::basic_string<Char> out;
    out.reserve(text.size() + text.size() / 16);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == Char('\n') && (i == 0 || text[i - 1] != Char('\r')))
            out += Char('\r');
        out += text[i];
    }
    return out;
}

} // namespace forms
