#include "forms/win32/fonts.h"

#include "forms/units.h"
#include "forms/win32/wide_text.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace forms::win32 {

FontHandle create_font(const FontDescription& font, UINT dpi) {
    LOGFONTW log{};
    // A negative height is the em size in pixels, as the X11 fonts are
    // opened: 9.75 pt is 13 px at 96 DPI.
    log.lfHeight = -static_cast<LONG>(std::lround(twips_to_pixel_size(font.size, dpi)));
    log.lfWeight = font.weight;
    log.lfItalic = font.italic;
    log.lfUnderline = font.underline;
    log.lfStrikeOut = font.strikeout;
    log.lfCharSet = static_cast<BYTE>(font.charset);
    log.lfOutPrecision = OUT_TT_PRECIS;
    log.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    log.lfQuality = DEFAULT_QUALITY;
    log.lfPitchAndFamily = DEFAULT_PITCH | FF_SWISS;
    const std::wstring face = to_wide(font.face);
    face.copy(log.lfFaceName, LF_FACESIZE - 1);
    FontHandle handle(CreateFontIndirectW(&log));
    if (!handle)
        throw std::runtime_error(failure("cannot create the font " + std::string(font.face)));
    return handle;
}

} // namespace forms::win32
