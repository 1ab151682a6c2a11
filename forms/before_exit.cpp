#include "forms/before_exit.h"

#include <utility>

namespace forms {
namespace {

std::function<void()>& registered() {
    static std::function<void()> action;
    return action;
}

} // namespace

void set_before_exit(std::function<void()> action) {
    registered() = std::move(action);
}

void run_before_exit() {
    // Taken out first, so that it runs once even if it ends the program.
    std::function<void()> action = std::exchange(registered(), nullptr);
    if (action)
        action();
}

} // namespace forms
