/* The boundary between the program and its AT-SPI bridge, a shared library
 * loaded only when an accessibility bus is there. Plain C data and functions,
 * so nothing of either side's C++ runtime crosses it. */
#pragma once

#include <poll.h>
#include <stddef.h>
#include <stdint.h>

extern "C" {

/* One accessible object; see forms::accessibility::Node. Strings are valid
 * UTF-8 and live as long as the snapshot that holds them. */
struct BrevonA11yNode {
    const char* id;  /* letters and digits; the root's is "root" */
    uint32_t role;   /* forms::accessibility::Role */
    uint32_t states; /* forms::accessibility::State bits */
    const char* name;
    size_t name_size;
    const char* text; /* null when the object has no text */
    size_t text_size;
    int32_t parent;              /* -1 for the root */
    int32_t x, y, width, height; /* pixels in the window's client area */
    const char* action;          /* null when the object has no action */
};

struct BrevonA11ySnapshot {
    const struct BrevonA11yNode* nodes; /* nodes[0] is the application */
    size_t count;
};

/* What the program offers the bridge. Called only from within
 * brevon_a11y_dispatch, on the program's one thread. */
struct BrevonA11yHost {
    void* context;
    struct BrevonA11ySnapshot (*snapshot)(void* context);
    /* Asks for the node's action; it is carried out once the bridge has
     * returned. Returns 0 when the node has no action. */
    int (*do_action)(void* context, size_t node);
    /* The window's client area on the screen. */
    void (*window_origin)(void* context, int* x, int* y);
};

/* Joins the accessibility bus at `address` and registers the application
 * there. Returns null when the bus cannot be reached; the rest of the
 * joining goes on within dispatch, never blocking. */
typedef void* (*BrevonA11yOpen)(const char* address, const struct BrevonA11yHost* host);
/* The same, where the desktop names the accessibility bus only on the
 * session bus at `session_address` (brevon_a11y_open_via_session): asks
 * there without starting a bus that is not running, then joins it. */
/* The descriptors to wait on, with the events wanted; returns how many of
 * `capacity` were filled. */
typedef int (*BrevonA11yWatches)(void* bridge, struct pollfd* fds, int capacity);
/* Handles what poll reported for those descriptors. Returns 0 when the
 * bridge is done for (the bus went away); then close it. */
typedef int (*BrevonA11yDispatch)(void* bridge, const struct pollfd* fds, int count);
typedef void (*BrevonA11yClose)(void* bridge);

} /* extern "C" */
