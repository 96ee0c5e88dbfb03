// Sitomer's start-up as the program makes it (app/Startup.h), quitting once the window is
// painted.
#include "Probe.h"
#include "Startup.h"
#include "Unit1.h"

int main(int argc, char* argv[]) {
    const std::unique_ptr<TApplication> App = StartSitomer(argc, argv);
    new StartupProbe(Form1);
    return App->Run();
}
