// The Win32 backend's entry: per-monitor DPI awareness, the window class
// named after the program, and forms built of that class.
#include "forms/backend.h"
#include "forms/win32/dpi.h"
#include "forms/win32/wide_text.h"
#include "forms/win32/win32_form.h"

#include <imm.h>
#include <windows.h>

#include <stdexcept>

namespace forms {
namespace {

class WindowClass {
  public:
    explicit WindowClass(std::string_view name) : name_(win32::to_wide(name)) {
        WNDCLASSEXW window_class{};
        window_class.cbSize = sizeof window_class;
        window_class.lpfnWndProc = &win32::Win32Form::window_procedure;
        window_class.hInstance = GetModuleHandleW(nullptr);
        window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        // The button face, as behind a dialog's controls.
        window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        window_class.lpszClassName = name_.c_str();
        if (!RegisterClassExW(&window_class))
            throw std::runtime_error(win32::failure("cannot register the window class"));
    }
    WindowClass(const WindowClass&) = delete;
    WindowClass& operator=(const WindowClass&) = delete;
    ~WindowClass() { UnregisterClassW(name_.c_str(), GetModuleHandleW(nullptr)); }

    const std::wstring& name() const { return name_; }

  private:
    std::wstring name_;
};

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
        : on_fatal_(on_fatal), window_class_(identity.class_name) {}

    std::unique_ptr<FormPeer> create_form(const FormDescription& description) override {
        return std::make_unique<win32::Win32Form>(description, window_class_.name(), on_fatal_);
    }

  private:
    DpiAwareness dpi_awareness_;
    NoInputMethod no_input_method_;
    FatalHandler on_fatal_;
    WindowClass window_class_;
};

} // namespace

std::unique_ptr<Backend> open_backend(const ProgramIdentity& identity, FatalHandler on_fatal) {
    return std::make_unique<Win32Backend>(identity, on_fatal);
}

} // namespace forms
