// Offsets into a label's text as a screen reader counts them: in
// characters, over valid UTF-8, and the character, word or line around an
// offset.
#pragma once

#include <cstddef>
#include <string_view>

namespace forms::accessibility {

struct CharacterRange {
    std::size_t start = 0;
    std::size_t end = 0; // one past the last character
};

enum class TextUnit { Character, Word, Line };

std::size_t character_count(std::string_view text);

// The byte where character `index` starts; the text's size past the end.
std::size_t byte_offset(std::string_view text, std::size_t index);

// The bytes of characters [range.start, range.end).
std::string_view slice(std::string_view text, CharacterRange range);

// A range as asked for over the wire, made safe: a negative end means the
// end of the text, and both ends are clamped to the text.
CharacterRange clamp_range(std::size_t count, long start, long end);

// The unit that holds the character at `offset`: a word is a run of
// characters other than blanks and line breaks, a line runs up to and
// including its line break. Empty when the offset is outside the text, and
// for a word, when the offset is on a blank.
CharacterRange unit_at(std::string_view text, std::size_t offset, TextUnit unit);

} // namespace forms::accessibility
