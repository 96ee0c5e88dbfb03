// sitomer-cli: the window's subnet computation for scripts and terminals, and the operations
// on networks a terminal user asks for beside it.
//
//   sitomer-cli [--json] ADDRESS MASK | ADDRESS/MASK     one computation, as the window makes it
//   sitomer-cli [--json] --split N NETWORK              every subnet /N of NETWORK
//   sitomer-cli [--json] --plan R1,R2,... NETWORK       subnets for host counts or /N
//   sitomer-cli [--json] -                              one NETWORK a line from standard input
//
// One computation goes through the same ComputeSubnet, with the two calculators set up as the
// window's form sets them up, so results and messages match the window exactly. An IPv6
// network (an ADDRESS with a ':'), which the window does not take, is read by the command
// line's own grammar and computed by the core's IPv6 values and operations. A refused
// input prints the text of the window's error box or dialog to standard error (exit 1);
// a usage error prints a short usage (exit 2). Every echo of the user's text is escaped so a
// terminal shows it and never obeys it.
#pragma once

#include <span>

/// Runs sitomer-cli with arguments (those after the program's name): reads standard input,
/// writes standard output and standard error, and returns the exit status: 0 computed (or
/// --help, --version; also when the reader of the output went away), 1 input refused or
/// output not written, 2 usage error.
int RunCommandLine(std::span<const char* const> arguments);
