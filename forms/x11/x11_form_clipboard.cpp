// Copying from the window: what the toolkit's rule says a form copies, put
// on the CLIPBOARD selection.
#include "forms/clipboard_text.h"
#include "forms/x11/x11_form.h"

namespace forms::x11 {

void X11Form::copy_to_clipboard(::Time time) {
    Text text = clipboard_text(description_.controls, [this](std::size_t i) -> std::optional<Text> {
        if (!controls_[i].visible)
            return std::nullopt;
        return controls_[i].text;
    });
    if (text.empty())
        return;
    if (!clipboard_)
        clipboard_ = std::make_unique<ClipboardOwner>(connection_.display(), window_);
    clipboard_->take(std::move(text), time);
}

} // namespace forms::x11
