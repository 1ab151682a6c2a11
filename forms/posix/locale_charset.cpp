#include "forms/posix/locale_charset.h"

#include <clocale>
#include <cstdlib>
#include <langinfo.h>
#include <string_view>
#include <strings.h>

namespace forms::posix {
namespace {

// The locale's name as the C library picks it for LC_CTYPE.
std::string_view chosen_locale() {
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value && *value)
            return value;
    }
    return {};
}

bool names_utf8(std::string_view locale) {
    for (std::size_t i = 0; i + 4 <= locale.size(); ++i) {
        if (strncasecmp(locale.data() + i, "utf8", 4) == 0 ||
            (i + 5 <= locale.size() && strncasecmp(locale.data() + i, "utf-8", 5) == 0))
            return true;
    }
    return false;
}

} // namespace

std::string locale_charset() {
    const std::string_view locale = chosen_locale();
    // Most desktops run in a UTF-8 locale, and loading locale data costs
    // more than the rest of reading the arguments.
    if (locale.empty() || names_utf8(locale) || locale == "C" || locale == "POSIX")
        return "UTF-8";
    if (!std::setlocale(LC_CTYPE, ""))
        return "UTF-8"; // a locale that is not installed: the C library's default
    std::string charset = nl_langinfo(CODESET);
    std::setlocale(LC_CTYPE, "C");
    return charset;
}

} // namespace forms::posix
