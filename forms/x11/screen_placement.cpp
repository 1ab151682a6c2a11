/*
 * Asks RandR for the active monitors and returns the primary one's rectangle, else the first
 * monitor's, else the whole default screen.
 */
#include "forms/x11/screen_placement.h"

#include <X11/extensions/Xrandr.h>

namespace forms::x11 {

// The primary monitor, else the first one, else the whole screen.
PixelRect primary_monitor_area(const Connection& connection) {
    ::Display* display = connection.display();
    PixelRect area{0, 0, DisplayWidth(display, connection.screen()),
                   DisplayHeight(display, connection.screen())};
    int event_base = 0;
    int error_base = 0;
    if (!XRRQueryExtension(display, &event_base, &error_base))
        return area;
    int count = 0;
    // True limits the list to active monitors.
    XRRMonitorInfo* monitors = XRRGetMonitors(display, connection.root(), True, &count);
    if (!monitors)
        return area;
    for (int i = 0; i < count; ++i) {
        // Index 0 fills the area first; a primary monitor later overwrites it and ends the loop.
        if (monitors[i].primary || i == 0)
            area = {monitors[i].x, monitors[i].y, monitors[i].width, monitors[i].height};
        if (monitors[i].primary)
            break;
    }
    XRRFreeMonitors(monitors);
    return area;
}

} // namespace forms::x11
