// The planner's start-up before its event loop: the application with the planner's own
// identity (title, desktop id cz.sitomer.Planner, icon), its window and its plan.
#pragma once

#include <memory>
#include <string>

#include "Startup.h"

class TPlannerWindow;

/// "Sitomer 1.2 – plánovač", cz.sitomer.Planner, the planner's icons.
TProgramIdentity PlannerIdentity();

/// The application (app/'s start-up: a display that cannot be opened ends the program with
/// one line and status 1), then the planner's window as its main form, with the plan file at
/// Plan opened (none when empty) and a plan left for recovery offered. Not yet shown.
std::unique_ptr<TApplication> StartPlanner(int& argc, char** argv, const std::string& Plan,
                                           TPlannerWindow** Window = nullptr);
