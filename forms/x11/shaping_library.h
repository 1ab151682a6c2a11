// HarfBuzz and FriBidi, loaded the first time a text needs them. Most
// messages are plain Latin text that the label's face draws as it stands;
// linking the libraries would make every start-up load them and what they
// pull in (GLib, Graphite), so they are opened with dlopen instead, and
// only the functions used are looked up.
#pragma once

#include <fribidi/fribidi.h>
#include <hb-ft.h>
#include <hb.h>

namespace forms::x11 {

struct ShapingLibrary {
#define FORMS_SHAPING_FUNCTIONS(X)                                                                 \
    X(hb_buffer_create)                                                                            \
    X(hb_buffer_destroy)                                                                           \
    X(hb_buffer_clear_contents)                                                                    \
    X(hb_buffer_add_utf32)                                                                         \
    X(hb_buffer_set_direction)                                                                     \
    X(hb_buffer_set_script)                                                                        \
    X(hb_buffer_set_language)                                                                      \
    X(hb_buffer_get_glyph_infos)                                                                   \
    X(hb_buffer_get_glyph_positions)                                                               \
    X(hb_language_get_default)                                                                     \
    X(hb_unicode_funcs_get_default)                                                                \
    X(hb_unicode_general_category)                                                                 \
    X(hb_unicode_compose)                                                                          \
    X(hb_unicode_script)                                                                           \
    X(hb_ft_font_create_referenced)                                                                \
    X(hb_ft_font_set_load_flags)                                                                   \
    X(hb_font_destroy)                                                                             \
    X(hb_font_get_glyph_h_advance)                                                                 \
    X(hb_shape)                                                                                    \
    X(fribidi_get_bidi_types)                                                                      \
    X(fribidi_get_bracket_types)                                                                   \
    X(fribidi_get_par_embedding_levels_ex)
#define FORMS_DECLARE_FUNCTION(name) decltype(&::name) name = nullptr;
    FORMS_SHAPING_FUNCTIONS(FORMS_DECLARE_FUNCTION)
#undef FORMS_DECLARE_FUNCTION
};

// The libraries' functions, or null when either library cannot be loaded
// (then text is drawn character by character, as the face has it). Loaded
// once; the libraries stay loaded until the process ends.
const ShapingLibrary* shaping_library();

} // namespace forms::x11
