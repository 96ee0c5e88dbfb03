// The planner's command line without its window: the tests and the benchmark run the
// exports through it as the planner answers them before any window is built.
#include <csignal>
#include <cstddef>
#include <cstdio>
#include <string>

#include "PlanCommand.h"

int main(int argc, char** argv) {
    std::signal(SIGPIPE, SIG_IGN);
    std::string plan;
    const std::optional<int> status =
        RunPlannerCommandLine({argv + 1, static_cast<std::size_t>(argc - 1)}, stdout, stderr, plan);
    if (status)
        return *status;
    std::fprintf(stderr, "sitomer-planner-cli: no window here; PLAN \"%s\"\n", plan.c_str());
    return 3;
}
