// The system colours for backends that draw their own controls: a fixed
// table of the usual desktop defaults, by index. A backend with native
// controls asks its system instead.
#pragma once

#include "forms/color.h"

namespace forms {

// An unknown index gives the window text colour so that nothing is ever
// left undrawn.
Rgb system_color_rgb(SystemColor index);
Rgb resolve(Color color);

} // namespace forms
