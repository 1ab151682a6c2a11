// The argument text on Windows: the system hands a process its whole command
// line, so the text is the line's tail after the program's name, exactly as
// the caller wrote it. The entry's argument list is not used.
#include "forms/arguments.h"
#include "forms/command_line.h"
#include "forms/win32/wide_text.h"

#include <windows.h>

namespace forms {
namespace {

Text command_line_argument_text() {
    const std::wstring_view line = GetCommandLineW();
    return Text(win32::to_utf8(command_line_tail(line)));
}

} // namespace

void adopt_process_arguments(int, char**) {
    set_argument_text_source(&command_line_argument_text);
}

} // namespace forms
