/*
 * Keeps the process's argument list, or a platform's text source, in file-level state and forms
 * the argument text on request, joining the list afresh on each call.
 */
#include "forms/arguments.h"

#include <cstring>

namespace forms {
namespace {

int listed_argc = 0;
const char* const* listed_argv = nullptr;
ArgumentTextSource source = nullptr;

Text join_listed_arguments() {
    return Text(join_arguments(listed_argc, listed_argv));
}

} // namespace

std::string join_arguments(int argc, const char* const* argv) {
    std::size_t size = 0;
    for (int i = 1; i < argc; ++i)
        size += std::strlen(argv[i]) + 1;
    std::string text;
    text.reserve(size);
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            text += ' ';
        text += argv[i];
    }
    return text;
}

void set_argument_text_source(ArgumentTextSource text_source) {
    source = text_source;
}

void set_process_arguments(int argc, const char* const* argv) {
    // Only the pointers are kept, so argv must outlive later calls to argument_text.
    listed_argc = argc;
    listed_argv = argv;
    source = &join_listed_arguments;
}

Text argument_text() {
    return source ? source() : Text();
}

} // namespace forms
