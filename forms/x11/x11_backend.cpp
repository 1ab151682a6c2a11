// The X11 backend's entry: one connection, and forms built on it.
#include "forms/backend.h"
#include "forms/x11/connection.h"
#include "forms/x11/x11_form.h"

namespace forms {
namespace {

// Holds the single X connection that every form it creates is built on, and a copy of the program
// identity that each form receives.
class X11Backend final : public Backend {
  public:
    X11Backend(const ProgramIdentity& identity, FatalHandler on_fatal)
        : identity_(identity), connection_(on_fatal) {}

    std::unique_ptr<FormPeer> create_form(const FormDescription& description) override {
        return std::make_unique<x11::X11Form>(connection_, description, identity_);
    }

  private:
    ProgramIdentity identity_;
    // Built from on_fatal when the backend is created, so the connection exists before any form is
    // made.
    x11::Connection connection_;
};

} // namespace

std::unique_ptr<Backend> open_backend(const ProgramIdentity& identity, FatalHandler on_fatal) {
    return std::make_unique<X11Backend>(identity, on_fatal);
}

} // namespace forms
