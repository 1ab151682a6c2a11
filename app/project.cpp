/*
 * Gives the toolkit one description of the program, built on the first call: its main form and
 * events, a single thread, its two exit functions, and its name and class.
 */
#include "app/project.h"

#include "app/end_program.h"
#include "ui/main_form.h"

namespace app {

const forms::ProjectDescription& project() {
    static const forms::ProjectDescription description{
        .startup_form = MainForm::description,
        .events = MainForm::events,
        .threading = forms::Threading::SingleThreaded,
        .exits = {.end = &end_program, .fail = &end_with_error},
        .identity = {.name = "brevon", .class_name = "Brevon"},
    };
    return description;
}

} // namespace app
