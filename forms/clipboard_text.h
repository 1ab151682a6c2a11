// What a form puts on the clipboard when the user copies (Ctrl+C): the whole
// texts of its visible labels, not only the part a label has room to show.
// Every backend copies by this one rule.
#pragma once

#include "forms/description.h"
#include "forms/text.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <span>

namespace forms {

// `shown(i)` is the text control i shows, or nothing when it is hidden.
// The result holds the texts of the visible labels in tab order, one per
// line ("\n"; a backend whose clipboard wants other line ends converts), as
// valid UTF-8. Empty when no label shows any text: there is nothing to copy.
Text clipboard_text(std::span<const ControlDescription> controls,
                    const std::function<std::optional<Text>(std::size_t)>& shown);

// The text with each invalid UTF-8 sequence replaced by U+FFFD, as the label
// shows it. A text that is already valid comes back as it is, not copied.
Text valid_utf8(Text text);

} // namespace forms
