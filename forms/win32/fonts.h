// Fonts opened by face name at a density; the system's font linking
// supplies glyphs of other scripts.
#pragma once

#include "forms/description.h"
#include "forms/win32/handles.h"

namespace forms::win32 {

// Throws when the system cannot make the font.
FontHandle create_font(const FontDescription& font, UINT dpi);

} // namespace forms::win32
