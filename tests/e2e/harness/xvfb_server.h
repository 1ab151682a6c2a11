// A private virtual X server for one group of tests. Xvfb picks a free
// display number itself (-displayfd), so groups running in parallel never
// meet; the server is stopped when the owner goes away, and dies with the
// test process in any case (see spawn.h).
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace e2e {

struct ScreenConfig {
    ScreenConfig() = default;
    ScreenConfig(int width_, int height_, int physical_dpi_ = 0)
        : width(width_), height(height_), physical_dpi(physical_dpi_) {}

    int width = 1280;
    int height = 1024;
    // The physical density the server reports; 0 keeps Xvfb's own.
    int physical_dpi = 0;
    // Bits a pixel: 24 is true colour, 8 a colour map (PseudoColor).
    int depth = 24;

    friend bool operator==(const ScreenConfig&, const ScreenConfig&) = default;
};

class XvfbServer {
  public:
    // Throws std::runtime_error when Xvfb cannot be started. `options` are
    // further Xvfb arguments, e.g. {"-auth", file}.
    explicit XvfbServer(const ScreenConfig& screen, const std::vector<std::string>& options = {});
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;
    ~XvfbServer();

    // The DISPLAY value for clients, e.g. ":3".
    const std::string& display_name() const { return display_name_; }
    const ScreenConfig& screen() const { return screen_; }
    // Ends the server now (SIGTERM, then SIGKILL if it lingers). Safe to call
    // more than once.
    void stop();

  private:
    ScreenConfig screen_;
    pid_t pid_ = -1;
    std::string display_name_;
};

} // namespace e2e
