#include "forms/posix/process_arguments.h"

#include "forms/arguments.h"
#include "forms/posix/charset.h"
#include "forms/posix/locale_charset.h"

#include <cstring>

namespace forms {
namespace posix {

std::optional<std::string_view> join_arguments_in_place(int argc, char** argv) {
    if (argc < 2)
        return std::string_view{};
    for (int i = 1; i + 1 < argc; ++i) {
        if (argv[i + 1] != argv[i] + std::strlen(argv[i]) + 1)
            return std::nullopt;
    }
    const char* end = argv[argc - 1] + std::strlen(argv[argc - 1]);
    for (int i = 2; i < argc; ++i)
        argv[i][-1] = ' ';
    return std::string_view(argv[1], static_cast<std::size_t>(end - argv[1]));
}

namespace {

int process_argc = 0;
char** process_argv = nullptr;
std::optional<std::string_view> joined_in_place;

// Joined the first time the text is asked for, in place when the strings
// follow one another, else into a copy.
Text joined_arguments() {
    if (!joined_in_place)
        joined_in_place = join_arguments_in_place(process_argc, process_argv);
    // The process's arguments last as long as the process.
    if (joined_in_place)
        return Text::lasting(*joined_in_place);
    return Text(join_arguments(process_argc, process_argv));
}

// The bytes are in the locale's character set; the toolkit's texts are
// UTF-8, which most locales use already, so most texts are not converted.
Text process_argument_text() {
    Text joined = joined_arguments();
    if (joined.empty())
        return joined;
    if (std::optional<std::string> converted = to_utf8(joined.view(), locale_charset()))
        return Text(std::move(*converted));
    return joined;
}

} // namespace
} // namespace posix

void adopt_process_arguments(int argc, char** argv) {
    posix::process_argc = argc;
    posix::process_argv = argv;
    posix::joined_in_place.reset();
    set_argument_text_source(&posix::process_argument_text);
}

} // namespace forms
