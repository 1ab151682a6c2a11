// A form's window: built from its description, changed by the operations
// that handlers use, and laid out again when its monitor's DPI changes.
#include "forms/win32/win32_form.h"

#include "forms/win32/dpi.h"
#include "forms/win32/fonts.h"
#include "forms/win32/wide_text.h"
#include "forms/win32/window_icon.h"

#include <imm.h>

#include <stdexcept>
#include <variant>

namespace forms::win32 {
namespace {

DWORD window_style(const FormDescription& description) {
    DWORD style = WS_OVERLAPPED | WS_CLIPCHILDREN;
    if (description.border != BorderStyle::None)
        style |= WS_CAPTION; // a title bar and a thin frame: fixed single
    if (description.control_box)
        style |= WS_SYSMENU;
    if (description.min_button)
        style |= WS_MINIMIZEBOX;
    if (description.max_button)
        style |= WS_MAXIMIZEBOX;
    return description.border == BorderStyle::None ? (style | WS_POPUP) & ~WS_OVERLAPPED : style;
}

DWORD label_style(const LabelDescription& label) {
    // SS_LEFT, SS_CENTER and SS_RIGHT wrap the text at words and clip it to
    // the control; SS_NOPREFIX shows "&" as it stands.
    DWORD style = WS_CHILD | SS_NOPREFIX;
    switch (label.alignment) {
    case Alignment::Left:
        style |= SS_LEFT;
        break;
    case Alignment::Center:
        style |= SS_CENTER;
        break;
    case Alignment::Right:
        style |= SS_RIGHT;
        break;
    }
    if (label.border == BorderStyle::FixedSingle)
        style |= WS_BORDER;
    if (label.visible)
        style |= WS_VISIBLE;
    return style;
}

DWORD button_style(const ButtonDescription& button) {
    return WS_CHILD | WS_VISIBLE | WS_TABSTOP |
           static_cast<DWORD>(button.is_default ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
}

// The primary monitor's work area: the screen less the task bar.
RECT primary_work_area(HMONITOR& monitor) {
    monitor = MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY);
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (monitor && GetMonitorInfoW(monitor, &info))
        return info.rcWork;
    RECT area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    return area;
}

} // namespace

Win32Form::Win32Form(const FormDescription& description, const WindowClass& window_class,
                     FatalHandler on_fatal)
    : description_(description), window_class_(window_class), on_fatal_(on_fatal),
      style_(window_style(description)), ex_style_(0), dpi_(USER_DEFAULT_SCREEN_DPI),
      default_button_(default_button(description)), cancel_button_(cancel_button(description)),
      first_focus_(first_focusable(description)) {
    HMONITOR monitor = nullptr;
    const RECT work = primary_work_area(monitor);
    dpi_ = dpi_of_monitor(monitor);
    const SIZE frame = frame_size(dpi_);
    const PixelRect place =
        start_placement(description, {frame.cx, frame.cy},
                        {work.left, work.top, work.right - work.left, work.bottom - work.top});
    const std::wstring caption = to_wide(description.caption);
    HWND window = CreateWindowExW(ex_style_, window_class.name().c_str(), caption.c_str(), style_,
                                  place.x, place.y, place.width, place.height, nullptr, nullptr,
                                  GetModuleHandleW(nullptr), this);
    if (!window)
        throw std::runtime_error(failure("cannot create the window"));
    window_.reset(window);
    try {
        create_controls();
        // The program sets up no input method: the window and its controls
        // have no input context either, so no key has one made for it.
        ImmAssociateContext(window, nullptr);
        ImmAssociateContextEx(window, nullptr, IACE_CHILDREN);
        // The system may have put the window on a monitor of another density.
        const UINT actual = dpi_of_window(window);
        lay_out(actual);
        const POINT top_left{place.x, place.y};
        fit_frame(actual, &top_left);
    } catch (...) {
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        throw;
    }
}

Win32Form::~Win32Form() {
    if (window_) {
        // Destruction sends messages; they no longer reach this object.
        SetWindowLongPtrW(window_.get(), GWLP_USERDATA, 0);
        window_.reset();
    }
}

void Win32Form::create_controls() {
    controls_.reserve(description_.controls.size());
    for (std::size_t i = 0; i < description_.controls.size(); ++i) {
        const ControlDescription& control = description_.controls[i];
        Control built{&control, nullptr, {}, true, {}, {}};
        const wchar_t* window_class = L"BUTTON";
        DWORD style = 0;
        if (const auto* label = std::get_if<LabelDescription>(&control)) {
            window_class = L"STATIC";
            style = label_style(*label);
            built.text = std::string(label->text);
            built.visible = label->visible;
            built.background = std::make_unique<ColorBrush>(label->back_color);
        } else {
            const auto& button = std::get<ButtonDescription>(control);
            style = button_style(button);
            built.text = std::string(button.caption);
        }
        const std::wstring text = to_wide(built.text.view());
        built.window =
            CreateWindowExW(0, window_class, text.c_str(), style, 0, 0, 0, 0, window_.get(),
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(first_control_id + i)),
                            GetModuleHandleW(nullptr), nullptr);
        if (!built.window) {
            throw std::runtime_error(
                failure("cannot create the control " + std::string(control_name(control))));
        }
        controls_.push_back(std::move(built));
    }
}

void Win32Form::lay_out(UINT dpi) {
    dpi_ = dpi;
    for (std::size_t i = 0; i < controls_.size(); ++i) {
        Control& control = controls_[i];
        FontHandle font = create_font(control_font(description_, i), dpi);
        SendMessageW(control.window, WM_SETFONT, reinterpret_cast<WPARAM>(font.get()), FALSE);
        control.font = std::move(font); // the old one is no longer in use
        const PixelRect bounds = pixel_bounds(description_, i, dpi);
        MoveWindow(control.window, bounds.x, bounds.y, bounds.width, bounds.height, FALSE);
    }
    set_icons(dpi);
    // A control moved or resized may keep bits of its old picture; everything
    // is drawn again in the new size and fonts.
    RedrawWindow(window_.get(), nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

SIZE Win32Form::frame_size(UINT dpi) const {
    const PixelSize client = client_pixel_size(description_, dpi);
    return window_size_for_client(client.width, client.height, style_, ex_style_, dpi);
}

void Win32Form::fit_frame(UINT dpi, const POINT* top_left) {
    const SIZE size = frame_size(dpi);
    RECT now{};
    GetWindowRect(window_.get(), &now);
    const bool placed = !top_left || (now.left == top_left->x && now.top == top_left->y);
    // Usually the window was made at this size and place already; moving it
    // again would only cost the round trips.
    if (!placed || now.right - now.left != size.cx || now.bottom - now.top != size.cy) {
        const UINT flags = SWP_NOZORDER | SWP_NOACTIVATE | (top_left ? 0 : SWP_NOMOVE);
        const POINT at = top_left ? *top_left : POINT{0, 0};
        SetWindowPos(window_.get(), nullptr, at.x, at.y, size.cx, size.cy, flags);
    }
    // Correct by what the client area really is, should the frame differ
    // from what the system computed (themes, older systems).
    RECT client{};
    GetClientRect(window_.get(), &client);
    const PixelSize want = client_pixel_size(description_, dpi);
    const LONG dx = want.width - (client.right - client.left);
    const LONG dy = want.height - (client.bottom - client.top);
    if (dx != 0 || dy != 0) {
        RECT frame{};
        GetWindowRect(window_.get(), &frame);
        SetWindowPos(window_.get(), nullptr, 0, 0, frame.right - frame.left + dx,
                     frame.bottom - frame.top + dy, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
    }
}

void Win32Form::set_icons(UINT dpi) {
    if (description_.icon.empty())
        return;
    // Until the window has icons of its own, the class's serve while they
    // are of the right size.
    if (!icons_.big && window_class_.has_icons(description_.icon, dpi))
        return;
    WindowIcons icons = window_icons(description_.icon, dpi);
    SendMessageW(window_.get(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icons.big.get()));
    SendMessageW(window_.get(), WM_SETICON, ICON_SMALL,
                 reinterpret_cast<LPARAM>(icons.small.get()));
    icons_ = std::move(icons); // the old ones are no longer in use
}

bool Win32Form::set_text(std::size_t index, Text text) {
    if (index >= controls_.size())
        return false;
    Control& control = controls_[index];
    const std::wstring wide = to_wide(text.view());
    if (!SetWindowTextW(control.window, wide.c_str()))
        return false;
    control.text = std::move(text);
    return true;
}

bool Win32Form::get_text(std::size_t index, Text& text) {
    if (index >= controls_.size())
        return false;
    text = controls_[index].text;
    return true;
}

bool Win32Form::set_visible(std::size_t index, bool visible) {
    if (index >= controls_.size())
        return false;
    ShowWindow(controls_[index].window, visible ? SW_SHOWNA : SW_HIDE);
    controls_[index].visible = visible;
    return true;
}

bool Win32Form::show() {
    HWND window = window_.get();
    ShowWindow(window, SW_SHOWNORMAL);
    if (!UpdateWindow(window))
        return false;
    guard_.window_shown(static_cast<EventTime>(GetTickCount()));
    restore_focus();
    // A program started from a script may not take the foreground; then the
    // task bar button flashes until the user comes to the window, so the
    // message is never lost behind other windows.
    if (!SetForegroundWindow(window) || GetForegroundWindow() != window) {
        FLASHWINFO flash{};
        flash.cbSize = sizeof flash;
        flash.hwnd = window;
        flash.dwFlags = FLASHW_ALL | FLASHW_TIMERNOFG;
        FlashWindowEx(&flash);
    }
    return true;
}

void Win32Form::run(EventSink& sink) {
    sink_ = &sink;
    MSG message;
    for (;;) {
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got == 0)
            return; // the window is gone: WM_QUIT
        if (got == -1)
            fail(failure("cannot read the window's messages"));
        if (filter_input(message))
            continue;
        if (window_ && IsDialogMessageW(window_.get(), &message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

} // namespace forms::win32
