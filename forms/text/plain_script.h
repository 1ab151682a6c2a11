// Which characters a plain face draws as they stand, one after another: no
// shaping, no reordering, nothing attached to the character before. Text made
// only of these, all present in the label's face, takes the quick path.
#pragma once

namespace forms {

constexpr bool is_plain_character(char32_t c) {
    if (c < 0x0300)
        return true; // Latin, with the spacing modifier letters
    if (c < 0x2000) {
        return (c >= 0x0370 && c <= 0x0482) || // Greek and Cyrillic letters
               (c >= 0x048A && c <= 0x052F) || // more Cyrillic
               (c >= 0x1E00 && c <= 0x1FFF);   // Latin and Greek extended
    }
    return (c >= 0x2010 && c <= 0x2027) || // dashes, quotes, bullets, "…"
           (c >= 0x2030 && c <= 0x205E) || // per mille, primes, more punctuation
           (c >= 0x2070 && c <= 0x20CF) || // super- and subscripts, currency
           (c >= 0x2100 && c <= 0x23FF) || // letterlike, numbers, arrows, maths
           (c >= 0x2500 && c <= 0x25FF);   // box drawing, blocks, shapes
}

} // namespace forms
