// The character set of the locale the program runs in, as the process's
// environment chooses it (LC_ALL, then LC_CTYPE, then LANG).
#pragma once

#include <string>

namespace forms::posix {

// "UTF-8" without loading any locale data when the chosen locale's name
// says UTF-8 (or none is chosen); otherwise what nl_langinfo(CODESET) gives
// for that locale, such as "ISO-8859-1".
std::string locale_charset();

} // namespace forms::posix
