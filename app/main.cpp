// Sitomer's entry: its start-up (Startup.h), then the event loop until the window is closed.
#include "Startup.h"

int main(int argc, char* argv[]) {
    const std::unique_ptr<TApplication> App = StartSitomer(argc, argv);
    return App->Run();
}
