// The Win32 backend's entry: per-monitor DPI awareness, no input method,
// and forms built of the program's window class.
#include "forms/backend.h"
#include "forms/win32/dpi.h"
#include "forms/win32/win32_form.h"
#include "forms/win32/window_class.h"

#include <imm.h>
#include <windows.h>

#include <optional>
#include <string>

namespace forms {
namespace {

// Set before the first window exists, since a window keeps the awareness
// it was made with.
struct DpiAwareness {
    DpiAwareness() { win32::become_dpi_aware(); }
};

// The window takes no typed text, only keys and clicks, so the program has
// no use for an input method. Without one the system sets up no input
// context or composition window for it, which shortens the start.
struct NoInputMethod {
    NoInputMethod() { ImmDisableIME(static_cast<DWORD>(-1)); }
};

class Win32Backend final : public Backend {
  public:
    Win32Backend(const ProgramIdentity& identity, FatalHandler on_fatal)
        : on_fatal_(on_fatal), class_name_(identity.class_name) {}

    std::unique_ptr<FormPeer> create_form(const FormDescription& description) override {
        // Registered for the first form, which opens on the primary monitor,
        // with that form's icons at that monitor's density.
        if (!window_class_)
            window_class_.emplace(class_name_, description.icon, win32::dpi_of_primary_monitor());
        return std::make_unique<win32::Win32Form>(description, *window_class_, on_fatal_);
    }

  private:
    DpiAwareness dpi_awareness_;
    NoInputMethod no_input_method_;
    FatalHandler on_fatal_;
    std::string class_name_;
    std::optional<win32::WindowClass> window_class_; // outlives the forms made of it
};

} // namespace

std::unique_ptr<Backend> open_backend(const ProgramIdentity& identity, FatalHandler on_fatal) {
    return std::make_unique<Win32Backend>(identity, on_fatal);
}

} // namespace forms
