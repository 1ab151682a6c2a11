// A form's window: built from its description, changed by the operations
// that handlers use, and painted from the controls' state.
#include "forms/x11/x11_form.h"

#include "forms/drawn/control_painter.h"
#include "forms/drawn/system_colors.h"
#include "forms/units.h"
#include "forms/x11/screen_placement.h"
#include "forms/x11/xft_dpi.h"

#include <climits>
#include <variant>

namespace forms::x11 {
namespace {

constexpr long window_events = ExposureMask | KeyPressMask | KeyReleaseMask | ButtonPressMask |
                               ButtonReleaseMask | ButtonMotionMask | StructureNotifyMask |
                               FocusChangeMask | KeymapStateMask | PropertyChangeMask;

// Logical pixels per inch as the desktop sets them now: Xft.dpi when it is
// set, else 96.
double desktop_dpi(::Display* display) {
    const char* resources = XResourceManagerString(display);
    return resources ? parse_xft_dpi(resources).value_or(default_dpi) : default_dpi;
}

// The painter draws plain text in Unicode: a font that asks for lines
// through or under the text, or for a symbol character set, would not look
// as described, so such a form is refused rather than shown wrongly.
void refuse_undrawable_font(std::string_view control, const FontDescription& font) {
    if (!drawn::can_draw(font)) {
        throw std::runtime_error(std::string(control) +
                                 ": underlined, struck-out or non-ANSI fonts cannot be drawn");
    }
}

::Window create_window(const Connection& connection, const WindowPlacement& placement) {
    XSetWindowAttributes attributes{};
    // No background: the server leaves exposed areas alone and every pixel
    // comes from one copy of the finished picture, so nothing flickers.
    attributes.background_pixmap = None;
    attributes.bit_gravity = NorthWestGravity;
    attributes.event_mask = window_events;
    const ::Window window =
        XCreateWindow(connection.display(), connection.root(), placement.x, placement.y,
                      static_cast<unsigned>(placement.width),
                      static_cast<unsigned>(placement.height), 0, CopyFromParent, InputOutput,
                      CopyFromParent, CWBackPixmap | CWBitGravity | CWEventMask, &attributes);
    if (!window)
        throw std::runtime_error("cannot create the window");
    return window;
}

} // namespace

X11Form::X11Form(const Connection& connection, const FormDescription& description,
                 const ProgramIdentity& identity)
    : connection_(connection), description_(description), program_name_(identity.name),
      dpi_(desktop_dpi(connection.display())),
      placement_(start_placement(description, client_pixel_size(description, dpi_),
                                 primary_monitor_area(connection))),
      controls_(build_controls(description, dpi_)), focused_(first_focusable(description)),
      default_button_(default_button(description)), cancel_button_(cancel_button(description)),
      window_(create_window(connection, placement_)) {
    window_width_ = placement_.width;
    window_height_ = placement_.height;
    try {
        set_window_properties(connection, window_, description, placement_, identity);
        canvas_ =
            std::make_unique<Canvas>(connection, window_, placement_.width, placement_.height);
    } catch (...) {
        XDestroyWindow(connection.display(), window_);
        throw;
    }
}

X11Form::~X11Form() {
    canvas_.reset();
    for (Control& control : controls_)
        control.font.reset();
    XDestroyWindow(connection_.display(), window_);
}

std::vector<X11Form::Control> X11Form::build_controls(const FormDescription& description,
                                                      double dpi) {
    std::vector<Control> controls;
    controls.reserve(description.controls.size());
    for (std::size_t i = 0; i < description.controls.size(); ++i) {
        const ControlDescription& control = description.controls[i];
        refuse_undrawable_font(control_name(control), control_font(description, i));
        Control built{&control, pixel_bounds(description, i, dpi), {}, true, {}, {}, {}};
        if (const auto* label = std::get_if<LabelDescription>(&control)) {
            built.text = std::string(label->text);
            built.visible = label->visible;
        } else {
            built.text = std::string(std::get<ButtonDescription>(control).caption);
        }
        controls.push_back(std::move(built));
    }
    return controls;
}

bool X11Form::set_text(std::size_t index, Text text) {
    if (index >= controls_.size())
        return false;
    Control& control = controls_[index];
    control.text = std::move(text);
    control.lines.reset();
    if (accessibility_)
        accessibility_->invalidate();
    paint();
    return true;
}

bool X11Form::get_text(std::size_t index, Text& text) {
    if (index >= controls_.size())
        return false;
    text = controls_[index].text;
    return true;
}

bool X11Form::set_visible(std::size_t index, bool visible) {
    if (index >= controls_.size())
        return false;
    controls_[index].visible = visible;
    if (accessibility_)
        accessibility_->invalidate();
    paint();
    return true;
}

bool X11Form::show() {
    shown_ = true;
    // The first Expose copies the picture to the window once it is mapped.
    render();
    XMapWindow(connection_.display(), window_);
    XFlush(connection_.display());
    return true;
}

void X11Form::run(EventSink& sink) {
    XEvent event{};
    do {
        next_event(event, sink);
    } while (handle(event, sink));
}

std::size_t X11Form::index_of(const Control& control) const {
    return static_cast<std::size_t>(&control - controls_.data());
}

const Font& X11Form::font_of(Control& control) {
    if (!control.font) {
        control.font = std::make_unique<Font>(connection_.display(), connection_.screen(),
                                              control_font(description_, index_of(control)), dpi_);
    }
    return *control.font;
}

const std::vector<drawn::TextLine>& X11Form::lines_of(Control& control) {
    if (!control.lines) {
        const Font& font = font_of(control);
        if (const auto* label = std::get_if<LabelDescription>(control.description)) {
            control.lines = drawn::layout_label_text(
                control.text.view(), drawn::label_text_area(*label, control.bounds), font);
        } else {
            control.lines =
                std::vector<drawn::TextLine>{drawn::layout_caption(control.text.view(), font)};
        }
    }
    return *control.lines;
}

// Nothing is painted before the window is shown: Load may still change what
// the controls hold, and the first paint is then the only one.
void X11Form::paint() {
    if (!shown_)
        return;
    render();
    present();
}

// Whatever size the window is given, the controls stay where the
// description puts them and the rest shows the window's colour, so no stale
// pixels (or a ghost of a control) remain.
void X11Form::present() {
    canvas_->present();
    canvas_->fill_beyond_picture(window_width_, window_height_,
                                 system_color_rgb(SystemColor::ButtonFace));
}

void X11Form::render() {
    canvas_->fill({0, 0, placement_.width, placement_.height},
                  system_color_rgb(SystemColor::ButtonFace));
    for (std::size_t i = 0; i < controls_.size(); ++i) {
        if (controls_[i].visible)
            paint_control(controls_[i], i);
    }
}

void X11Form::paint_control(Control& control, std::size_t index) {
    ControlSurface surface(*canvas_, font_of(control));
    const std::vector<drawn::TextLine>& lines = lines_of(control);
    if (const auto* label = std::get_if<LabelDescription>(control.description)) {
        drawn::paint_label(surface, *label, control.bounds, lines);
        return;
    }
    static const drawn::TextLine no_caption{};
    drawn::paint_button(surface, std::get<ButtonDescription>(*control.description), control.bounds,
                        lines.empty() ? no_caption : lines.front(),
                        {control.button.pressed(), focused_ == index});
}

} // namespace forms::x11
