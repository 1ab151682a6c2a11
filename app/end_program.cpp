#include "app/end_program.h"

#include "forms/before_exit.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace app {

void end_program() {
    // What the toolkit must finish first, such as keeping a copied message
    // on the clipboard after the program has gone; it never holds the exit.
    forms::run_before_exit();
    std::exit(EXIT_SUCCESS);
}

void end_with_error(std::string_view reason) {
    const std::string line = "brevon: " + std::string(reason) + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::exit(EXIT_FAILURE);
}

} // namespace app
