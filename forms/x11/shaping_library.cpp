/*
 * Loads HarfBuzz and FriBidi at run time and fills a ShapingLibrary with the functions it lists.
 * load opens both libraries, then looks up each listed name in the library its first letter points
 * to. shaping_library runs load once and hands out a pointer to the result, or null when a library
 * or any function is missing.
 */
#include "forms/x11/shaping_library.h"

#include <dlfcn.h>

#include <optional>

namespace forms::x11 {
namespace {

std::optional<ShapingLibrary> load() {
    // RTLD_LOCAL: nothing else in the process should bind to them by chance.
    void* harfbuzz = dlopen("libharfbuzz.so.0", RTLD_NOW | RTLD_LOCAL);
    void* fribidi = dlopen("libfribidi.so.0", RTLD_NOW | RTLD_LOCAL);
    // Both libraries are needed; shaping and bidi levels are used together.
    if (!harfbuzz || !fribidi)
        return std::nullopt;
    ShapingLibrary library;
    bool complete = true;
    const auto find = [&](auto& function, const char* name) {
        // Every HarfBuzz function starts with 'h' and every FriBidi function with 'f', so the
        // first letter picks the handle.
        void* handle = name[0] == 'h' ? harfbuzz : fribidi;
        function =
            reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(handle, name));
        // Once one lookup fails, `complete` stays false.
        complete = complete && function != nullptr;
    };
#define FORMS_FIND_FUNCTION(name) find(library.name, #name);
    FORMS_SHAPING_FUNCTIONS(FORMS_FIND_FUNCTION)
#undef FORMS_FIND_FUNCTION
    if (!complete)
        return std::nullopt;
    return library;
}

} // namespace

const ShapingLibrary* shaping_library() {
    // The function-local static runs load once, even across threads, and a failure is kept too, so
    // it is not retried.
    static const std::optional<ShapingLibrary> library = load();
    return library ? &*library : nullptr;
}

} // namespace forms::x11
