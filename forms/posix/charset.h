// Argument bytes in the character set of the locale the program runs in.
// UTF-8 needs no conversion: the label's decoder reads it as it lies and
// turns every invalid byte into U+FFFD. Any other character set is converted
// to UTF-8 once, with iconv, and each byte it cannot read becomes U+FFFD.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace forms::posix {

// True for character sets read as UTF-8 as they stand. The C locale's ASCII
// counts as one: a script run with no locale set most likely hands over
// UTF-8, and no ASCII text reads differently as UTF-8.
bool reads_as_utf8(std::string_view charset);

// `bytes` in UTF-8, or nothing when `charset` reads as UTF-8 already or
// iconv does not know it (then the bytes are read as UTF-8).
std::optional<std::string> to_utf8(std::string_view bytes, std::string_view charset);

} // namespace forms::posix
