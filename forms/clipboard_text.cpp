/*
 * Builds the copy text from the labels a backend reports visible, sorted by tab index and joined
 * by line breaks. Validation scans for an invalid sequence first and rebuilds only from that point
 * by decoding and re-encoding.
 */
#include "forms/clipboard_text.h"

#include "forms/text/utf8.h"

#include <algorithm>
#include <string>
#include <variant>
#include <vector>

namespace forms {
namespace {

// Encodes one code point as one to four UTF-8 bytes; U+FFFD comes out as EF BF BD.
void append_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The offset of the first invalid sequence, or the size when there is none.
// A U+FFFD decoded from anything but its own three bytes marks one.
std::size_t first_invalid(std::string_view bytes) {
    static constexpr std::string_view encoded_replacement = "\xEF\xBF\xBD";
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        // ASCII bytes are valid on their own and skip the decoder.
        if (static_cast<unsigned char>(bytes[pos]) < 0x80) {
            ++pos;
            continue;
        }
        const std::size_t start = pos;
        // decode_next moves pos past the sequence it read; a genuine EF BF BD in the input also
        // decodes to U+FFFD, so the byte comparison keeps it from counting as invalid.
        if (decode_next(bytes, pos) == replacement_character &&
            bytes.substr(start, pos - start) != encoded_replacement)
            return start;
    }
    return bytes.size();
}

} // namespace

Text valid_utf8(Text text) {
    const std::string_view bytes = text.view();
    std::size_t pos = first_invalid(bytes);
    if (pos == bytes.size())
        return text;
    std::string repaired(bytes.substr(0, pos));
    // A replacement takes three bytes, which can be more than it replaces, so the buffer gets room
    // to grow.
    repaired.reserve(bytes.size() + 16);
    while (pos < bytes.size())
        append_utf8(repaired, decode_next(bytes, pos));
    return Text(std::move(repaired));
}

Text clipboard_text(std::span<const ControlDescription> controls,
                    const std::function<std::optional<Text>(std::size_t)>& shown) {
    struct Shown {
        int tab_index;
        Text text;
    };
    std::vector<Shown> labels;
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const auto* label = std::get_if<LabelDescription>(&controls[i]);
        if (!label)
            continue;
        std::optional<Text> text = shown(i);
        // Empty texts are dropped so they add no blank lines.
        if (text && !text->empty())
            labels.push_back({label->tab_index, std::move(*text)});
    }
    // Stable, so labels with equal tab indices keep their order in the description; tab indices 2
    // and 1 with texts B and A give "A\nB".
    std::stable_sort(labels.begin(), labels.end(),
                     [](const Shown& a, const Shown& b) { return a.tab_index < b.tab_index; });
    if (labels.empty())
        return {};
    // One label, the usual case: its own text, shared rather than copied.
    if (labels.size() == 1)
        return valid_utf8(std::move(labels.front().text));
    std::string joined;
    for (const Shown& label : labels) {
        if (!joined.empty())
            joined += '\n';
        joined += valid_utf8(label.text).view();
    }
    return Text(std::move(joined));
}

} // namespace forms
