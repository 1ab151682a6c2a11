/*
 * Counts and cuts label text in characters, not bytes: every byte that is not a UTF-8 continuation
 * byte starts one. Word and line lookups read a decoded copy where non-ASCII characters become
 * U+FFFD, so only ASCII blanks and line breaks split them.
 */
#include "forms/accessibility/text_units.h"

#include <algorithm>
#include <string>
#include <vector>

namespace forms::accessibility {
namespace {

// Continuation bytes have the form 10xxxxxx; every other byte begins a character.
bool starts_character(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
}

bool is_blank(char32_t c) {
    return c == U' ' || c == U'\t' || c == U'\n' || c == U'\r' || c == U'\f' || c == U'\v';
}

// Each character's first byte, over the whole text; the texts are small
// enough that this costs nothing next to a bus round trip.
std::u32string ascii_view(std::string_view text) {
    std::u32string view;
    view.reserve(text.size());
    for (char byte : text) {
        if (starts_character(byte))
            view.push_back(static_cast<unsigned char>(byte) < 0x80 ? char32_t(byte) : U'\uFFFD');
    }
    return view;
}

} // namespace

std::size_t character_count(std::string_view text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), starts_character));
}

std::size_t byte_offset(std::string_view text, std::size_t index) {
    std::size_t seen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (starts_character(text[i]) && seen++ == index)
            return i;
    }
    return text.size();
}

std::string_view slice(std::string_view text, CharacterRange range) {
    const std::size_t first = byte_offset(text, range.start);
    // The max keeps a reversed range from underflowing into a huge length; it comes out empty
    // instead.
    const std::size_t last = std::max(first, byte_offset(text, range.end));
    return text.substr(first, last - first);
}

CharacterRange clamp_range(std::size_t count, long start, long end) {
    const auto clamp = [count](long offset) {
        return offset < 0 ? count : std::min(static_cast<std::size_t>(offset), count);
    };
    // A negative start means 0, not the end; with count 5, start 7 and end -1 clamp to {5, 5}, and
    // start 3 with end 1 to {3, 3}.
    const std::size_t first = start < 0 ? 0 : clamp(start);
    const std::size_t last = clamp(end);
    return {first, std::max(first, last)};
}

CharacterRange unit_at(std::string_view text, std::size_t offset, TextUnit unit) {
    const std::u32string chars = ascii_view(text);
    if (offset >= chars.size())
        return {offset, offset};
    std::size_t start = offset;
    std::size_t end = offset + 1;
    switch (unit) {
    case TextUnit::Character:
        break;
    case TextUnit::Word:
        if (is_blank(chars[offset]))
            return {offset, offset};
        // For "ab cd" at offset 4, the start walks back to 3 and the end forward to 5, giving {3,
        // 5}.
        while (start > 0 && !is_blank(chars[start - 1]))
            --start;
        while (end < chars.size() && !is_blank(chars[end]))
            ++end;
        break;
    case TextUnit::Line:
        while (start > 0 && chars[start - 1] != U'\n')
            --start;
        end = offset;
        while (end < chars.size() && chars[end] != U'\n')
            ++end;
        // Takes in the line break itself; on a last line without one, the min stops at the text's
        // end. "ab\ncd" at offset 1 gives {0, 3}.
        end = std::min(end + 1, chars.size());
        break;
    }
    return {start, end};
}

} // namespace forms::accessibility
