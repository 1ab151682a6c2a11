// Colours on Windows: a system colour is asked of the system, so the window
// follows the user's colour scheme; a plain colour is used as it stands.
#pragma once

#include "forms/color.h"
#include "forms/win32/handles.h"

namespace forms::win32 {

COLORREF color_ref(Color color);

// A brush in a description's colour: the system's own brush for a system
// colour, else one made and owned here.
class ColorBrush {
  public:
    explicit ColorBrush(Color color);
    HBRUSH get() const { return system_ ? system_ : owned_.get(); }

  private:
    HBRUSH system_ = nullptr;
    BrushHandle owned_;
};

} // namespace forms::win32
