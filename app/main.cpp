// Sitomer's entry: --help and --version answered without a window (Information.h), else its
// start-up (Startup.h), then the event loop until the window is closed.
#include "Information.h"
#include "Startup.h"

int main(int argc, char* argv[]) {
    if (const std::optional<int> status = AnswerInformation(argc, argv))
        return *status;
    const std::unique_ptr<TApplication> App = StartSitomer(argc, argv);
    return App->Run();
}
