// One run of a Windows program under wine64 on a test display: started with
// the given words in the Wine prefix that the test run set up (WINEPREFIX in
// the environment), its top-level window found by the pid of the wine64
// process, mapped and painted. When the run is dropped, everything Wine
// started for it ends too.
#pragma once

#include "harness/child_process.h"
#include "harness/image.h"
#include "harness/rect.h"
#include "harness/x_connection.h"

#include <chrono>
#include <string>
#include <vector>

namespace e2e {

// Wine starts more slowly than a native program, more so on a busy machine.
inline constexpr std::chrono::milliseconds wine_start_limit = std::chrono::seconds(60);
// Without a window manager, Wine keeps a process alive for a while after its
// last window is gone.
inline constexpr std::chrono::milliseconds wine_exit_limit = std::chrono::seconds(20);

class WineProgram {
  public:
    // Throws std::runtime_error, with what wine wrote to stderr, when no
    // window comes.
    WineProgram(XConnection& x, const std::string& display_name, const std::string& exe,
                const std::vector<std::string>& args);
    WineProgram(const WineProgram&) = delete;
    WineProgram& operator=(const WineProgram&) = delete;
    // Kills the program if it still runs, then every process of the prefix.
    ~WineProgram();

    ChildProcess& process() { return process_; }
    Window window() const { return window_; }
    Rect area() const;
    // The window's pixels once painting has settled and show dark ink.
    Image image() const;
    // Waits until input counts as a person's: the program ignores keys and
    // clicks just after its window appears. Call after image().
    void wait_until_input_counts() const;

  private:
    Display* display_;
    ChildProcess process_;
    Window window_ = 0;
};

// Ends every process of the Wine prefix in WINEPREFIX (wineserver -k) and
// waits for the server to go.
void end_wine_prefix_processes();

} // namespace e2e
