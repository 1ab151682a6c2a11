// The program's whole life on the platform backend it was built with.
#include "forms/application.h"
#include "forms/arguments.h"

#include <exception>

namespace forms {

void run(const ProjectDescription& project, int argc, char** argv) {
    adopt_process_arguments(argc, argv);
    try {
        std::unique_ptr<Backend> backend = open_backend(project.identity, project.exits.fail);
        Application application(project, *backend);
        application.start();
        application.run();
        // The last window is closed: the program is done. It ends from
        // here, as from the OK handler, while the toolkit still stands.
        project.exits.end();
    } catch (const std::exception& error) {
        project.exits.fail(error.what());
    }
    std::terminate(); // neither exit returns
}

} // namespace forms
