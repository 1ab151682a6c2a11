/*
 * Interns the thirteen clipboard atoms in one request and copies them into the named fields.
 */
#include "forms/x11/clipboard_atoms.h"

#include <array>
#include <stdexcept>

namespace forms::x11 {

ClipboardAtoms::ClipboardAtoms(::Display* display) {
    std::array<const char*, 13> names{
        "CLIPBOARD",
        "TARGETS",
        "TIMESTAMP",
        "MULTIPLE",
        "ATOM_PAIR",
        "INCR",
        "UTF8_STRING",
        "text/plain;charset=utf-8",
        "TEXT",
        "CLIPBOARD_MANAGER",
        "SAVE_TARGETS",
        "_NET_WM_PID",
        "BREVON_SAVED_TARGETS",
    };
    std::array<::Atom, names.size()> atoms{};
    // XInternAtoms takes non-const names but does not change them.
    std::array<char*, names.size()> mutable_names{};
    for (std::size_t i = 0; i < names.size(); ++i)
        mutable_names[i] = const_cast<char*>(names[i]);
    // On failure the constructor throws before any field is set, so no object with unset atoms
    // exists.
    if (!XInternAtoms(display, mutable_names.data(), static_cast<int>(names.size()), False,
                      atoms.data()))
        throw std::runtime_error("cannot intern the clipboard atoms");
    ::Atom* fields[] = {
        &clipboard,    &targets,     &timestamp,       &multiple, &atom_pair,
        &incr,         &utf8_string, &text_plain_utf8, &text,     &clipboard_manager,
        &save_targets, &net_wm_pid,  &saved_targets};
    for (std::size_t i = 0; i < names.size(); ++i)
        *fields[i] = atoms[i];
}

} // namespace forms::x11
