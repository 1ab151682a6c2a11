// A form as a real Win32 window with native controls: a static control for
// a label, a push button for a button. The dialog manager gives the keys
// their usual meaning (Enter clicks the default button, Space the focused
// one, Tab moves the focus); the window follows its monitor's DPI.
#pragma once

#include "forms/acknowledge_guard.h"
#include "forms/backend.h"
#include "forms/win32/handles.h"
#include "forms/win32/system_colors.h"
#include "forms/win32/window_class.h"
#include "forms/win32/window_icon.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace forms::win32 {

class Win32Form final : public FormPeer {
  public:
    // Builds the window hidden, of `window_class`, which outlives the form.
    Win32Form(const FormDescription& description, const WindowClass& window_class,
              FatalHandler on_fatal);
    Win32Form(const Win32Form&) = delete;
    Win32Form& operator=(const Win32Form&) = delete;
    ~Win32Form() override;

    bool set_text(std::size_t control, Text text) override;
    bool get_text(std::size_t control, Text& text) override;
    bool set_visible(std::size_t control, bool visible) override;
    bool show() override;
    void run(EventSink& sink) override;

    static LRESULT CALLBACK window_procedure(HWND window, UINT message, WPARAM w, LPARAM l);

  private:
    // Child window identifiers: the control's index plus this. IDOK and
    // IDCANCEL, which the dialog manager sends for Enter and Escape, stay free.
    static constexpr WORD first_control_id = 100;

    struct Control {
        const ControlDescription* description;
        HWND window; // a child: destroyed with the form's window
        Text text;
        bool visible;
        FontHandle font;
        std::unique_ptr<ColorBrush> background; // labels only
    };

    void create_controls();
    // Sizes, places and fonts everything for `dpi`.
    void lay_out(UINT dpi);
    // Makes the window's frame fit the client area the description asks for.
    void fit_frame(UINT dpi, const POINT* top_left);
    SIZE frame_size(UINT dpi) const;
    void set_icons(UINT dpi);

    LRESULT handle(HWND window, UINT message, WPARAM w, LPARAM l);
    LRESULT on_color_static(HWND window, HDC dc, HWND control);
    void on_command(WORD id, WORD code);
    void on_dpi_changed(UINT dpi, const RECT& suggested);
    void remember_focus();
    void restore_focus();

    // Input: whether the message loop must drop `message` (input the
    // acknowledge guard does not count) or has handled it (Ctrl+C).
    bool filter_input(const MSG& message);
    void copy_text();
    void click(std::size_t control);
    std::optional<std::size_t> control_of(WORD id) const;
    [[noreturn]] void fail(const std::string& reason) const;

    const FormDescription& description_;
    const WindowClass& window_class_;
    FatalHandler on_fatal_;
    DWORD style_;
    DWORD ex_style_;
    UINT dpi_;
    std::vector<Control> controls_;
    std::optional<std::size_t> default_button_;
    std::optional<std::size_t> cancel_button_;
    std::optional<std::size_t> first_focus_;
    HWND last_focus_ = nullptr;
    WindowIcons icons_;
    WindowHandle window_; // last: destroyed before the icons and fonts it uses
    EventSink* sink_ = nullptr;
    AcknowledgeGuard guard_;
};

} // namespace forms::win32
