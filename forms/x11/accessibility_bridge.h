// The window's link to the desktop's accessibility bus. The bus is joined
// only when the desktop announces one, and only then is the bridge library
// (and with it libdbus) loaded; without a bus this costs one property read.
// Anything that goes wrong on this side leaves a plain window.
#pragma once

#include "forms/accessibility/accessible_tree.h"
#include "forms/accessibility/bridge_abi.h"
#include "forms/x11/connection.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

namespace forms::x11 {

class AccessibilityBridge {
  public:
    // What the window offers to screen readers.
    class Window {
      public:
        virtual accessibility::Tree accessible_tree() const = 0;
        // The action of the control was asked for; carry it out after the
        // bridge's dispatch has returned.
        virtual void request_action(std::size_t control) = 0;
        virtual void client_origin(int& x, int& y) const = 0;

      protected:
        ~Window() = default;
    };

    // Null when no bus is announced or it cannot be joined. Costs a property
    // read when there is none.
    static std::unique_ptr<AccessibilityBridge> join(const Connection& connection, Window& window);
    AccessibilityBridge(const AccessibilityBridge&) = delete;
    AccessibilityBridge& operator=(const AccessibilityBridge&) = delete;
    ~AccessibilityBridge();

    int watches(pollfd* fds, int capacity) const;
    // False once the bus has gone away; then drop the bridge.
    bool dispatch(const pollfd* fds, int count);
    // The window's controls changed: the tree is built anew when next asked.
    void invalidate() { tree_.reset(); }

  private:
    struct Functions {
        BrevonA11yWatches watches;
        BrevonA11yDispatch dispatch;
        BrevonA11yClose close;
    };
    AccessibilityBridge(Functions functions, Window& window);

    static BrevonA11ySnapshot snapshot(void* self);
    static int do_action(void* self, std::size_t node);
    static void window_origin(void* self, int* x, int* y);

    Functions functions_;
    Window& window_;
    BrevonA11yHost host_;
    void* bridge_ = nullptr;
    std::optional<accessibility::Tree> tree_;
    std::vector<BrevonA11yNode> nodes_;
};

} // namespace forms::x11
