// The planner's entry: what its command line answers without a window (help, version, the
// exports for scripts), then the application, the window and its plan, then the event loop.
#include <cstdio>
#include <span>
#include <string>

#include "PlanCommand.h"
#include "PlannerStartup.h"

int main(int argc, char* argv[]) {
    std::string plan;
    const std::span<char*> args(argv, static_cast<std::size_t>(argc));
    if (const auto status =
            RunPlannerCommandLine(args.subspan(args.empty() ? 0 : 1), stdout, stderr, plan))
        return *status;
    const std::unique_ptr<TApplication> App = StartPlanner(argc, argv, plan);
    return App->Run();
}
