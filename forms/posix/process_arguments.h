// The argument text on POSIX systems, where a process receives its arguments
// as a list of strings laid out one after another.
#pragma once

#include <optional>
#include <string_view>

namespace forms::posix {

// Joins the arguments where they lie when the strings follow one another in
// memory, as the system lays them out for a new process: the NULs between
// them become spaces and the result refers to them, so even a megabyte of
// arguments is never copied. Nothing when they do not follow one another.
std::optional<std::string_view> join_arguments_in_place(int argc, char** argv);

} // namespace forms::posix
