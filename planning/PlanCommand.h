// The planner's command line before any window: what it answers alone (help, version, the
// exports for scripts) and what it leaves to the window (the plan to open).
#pragma once

#include <cstdio>
#include <optional>
#include <span>
#include <string>

/// Reads the planner's arguments (without the program's name):
///   --help, -h                    the usage on out, status 0
///   --version                     the version on out, status 0
///   --export csv|list|json PLAN   the plan exported on out, status 0; a damaged plan's
///                                 message (as the window shows it) on err, status 1
///   [--] [PLAN]                   nullopt: the window is to open, with plan set to PLAN
///                                 (empty when none); Qt's own options (-session ID,
///                                 -style NAME, ...) are passed over, left for the window
/// Usage errors on err with the usage, status 2.
std::optional<int> RunPlannerCommandLine(std::span<char*> args, std::FILE* out, std::FILE* err,
                                         std::string& plan);
