#include "forms/acknowledge_guard.h"

namespace forms {

void AcknowledgeGuard::window_shown(EventTime time) {
    if (!shown_at_)
        shown_at_ = time;
}

bool AcknowledgeGuard::accepts(EventTime time) const {
    if (!shown_at_)
        return false;
    // The difference taken modulo 2^32 and read as signed stays right across
    // the clock's wrap, and is negative for input stamped before the window
    // appeared.
    const auto since_shown = static_cast<std::int32_t>(time - *shown_at_);
    return since_shown >= acknowledge_delay.count();
}

} // namespace forms
