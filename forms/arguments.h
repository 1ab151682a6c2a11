// The argument text: everything after the program's name on its command line,
// as one text. Where the platform hands over a list, the items are joined
// with single spaces and nothing else is changed; where it hands over the
// command line itself, the text is its tail (see forms/command_line.h).
#pragma once

#include "forms/text.h"

#include <string>

namespace forms {

std::string join_arguments(int argc, const char* const* argv);

// Where the argument text comes from: a platform's way of forming it, asked
// only when the text is first wanted.
using ArgumentTextSource = Text (*)();
void set_argument_text_source(ArgumentTextSource source);

// Remembers an argument list to be joined into a copy when asked for.
void set_process_arguments(int argc, const char* const* argv);

// Takes the process's arguments as the entry received them and sets the
// source the platform forms the argument text from. Each platform's library
// provides it.
void adopt_process_arguments(int argc, char** argv);

// The argument text.
Text argument_text();

} // namespace forms
