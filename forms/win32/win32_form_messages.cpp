// The form window's messages: the dialog manager's commands, the label's
// colours, focus kept as in a dialog, the monitor's DPI changing, and the
// window closing.
#include "forms/win32/win32_form.h"

#include <cstdlib>
#include <exception>
#include <variant>

#ifndef WM_DPICHANGED
#define WM_DPICHANGED 0x02E0
#endif
#ifndef WM_GETDPISCALEDSIZE
#define WM_GETDPISCALEDSIZE 0x02E4
#endif

namespace forms::win32 {

LRESULT CALLBACK Win32Form::window_procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(l);
        SetWindowLongPtrW(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* form = reinterpret_cast<Win32Form*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!form)
        return DefWindowProcW(window, message, w, l);
    // No exception may cross into the system's code that called us.
    try {
        return form->handle(window, message, w, l);
    } catch (const std::exception& error) {
        form->fail(error.what());
    } catch (...) {
        form->fail("unexpected failure in the window procedure");
    }
}

// `window` is the form's window; window_ holds it only once CreateWindowExW
// has returned.
LRESULT Win32Form::handle(HWND window, UINT message, WPARAM w, LPARAM l) {
    switch (message) {
    case WM_CTLCOLORSTATIC:
        return on_color_static(window, reinterpret_cast<HDC>(w), reinterpret_cast<HWND>(l));
    case WM_COMMAND:
        on_command(LOWORD(w), HIWORD(w));
        return 0;
    case DM_GETDEFID:
        if (default_button_)
            return MAKELRESULT(first_control_id + *default_button_, DC_HASDEFID);
        return 0;
    case WM_ACTIVATE:
        if (LOWORD(w) == WA_INACTIVE)
            remember_focus();
        else
            restore_focus();
        return 0;
    case WM_SETFOCUS:
        restore_focus();
        return 0;
    case WM_GETDPISCALEDSIZE: {
        // The window keeps its size in twips: the frame for the new density
        // is worked out, not scaled.
        *reinterpret_cast<SIZE*>(l) = frame_size(static_cast<UINT>(w));
        return TRUE;
    }
    case WM_DPICHANGED:
        on_dpi_changed(HIWORD(w), *reinterpret_cast<const RECT*>(l));
        return 0;
    case WM_DESTROY:
        // Closed by the user (close box, system menu, Alt+F4): the window
        // is going, and with it the event loop.
        static_cast<void>(window_.release());
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(window, message, w, l);
    }
}

LRESULT Win32Form::on_color_static(HWND window, HDC dc, HWND control) {
    for (const Control& c : controls_) {
        if (c.window != control || !c.background)
            continue;
        const auto& label = std::get<LabelDescription>(*c.description);
        SetBkColor(dc, color_ref(label.back_color));
        SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
        return reinterpret_cast<LRESULT>(c.background->get());
    }
    return DefWindowProcW(window, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                          reinterpret_cast<LPARAM>(control));
}

void Win32Form::on_command(WORD id, WORD code) {
    if (code != BN_CLICKED)
        return;
    if (id == IDCANCEL) {
        // Escape: the cancel button's, where there is one; else nothing.
        if (cancel_button_)
            click(*cancel_button_);
        return;
    }
    if (id == IDOK) {
        if (default_button_)
            click(*default_button_);
        return;
    }
    if (const auto control = control_of(id))
        click(*control);
}

void Win32Form::on_dpi_changed(UINT dpi, const RECT& suggested) {
    lay_out(dpi);
    const POINT top_left{suggested.left, suggested.top};
    fit_frame(dpi, &top_left);
}

void Win32Form::remember_focus() {
    HWND focus = GetFocus();
    if (focus && IsChild(window_.get(), focus))
        last_focus_ = focus;
}

void Win32Form::restore_focus() {
    if (last_focus_) {
        SetFocus(last_focus_);
    } else if (first_focus_) {
        SetFocus(controls_[*first_focus_].window);
    }
}

void Win32Form::click(std::size_t control) {
    if (sink_)
        sink_->fire(control, Event::Click);
}

std::optional<std::size_t> Win32Form::control_of(WORD id) const {
    if (id < first_control_id)
        return std::nullopt;
    const auto index = static_cast<std::size_t>(id - first_control_id);
    if (index >= controls_.size())
        return std::nullopt;
    return index;
}

void Win32Form::fail(const std::string& reason) const {
    on_fatal_(reason);
    std::abort(); // on_fatal_ never returns
}

} // namespace forms::win32
