// sitomer-cli: the window's subnet computation for scripts and terminals, and the operations
// on networks and lists of addresses a terminal user asks for beside it.
//
//   sitomer-cli [--json] ADDRESS MASK | ADDRESS/MASK     one computation, as the window makes it
//   sitomer-cli [--json] FIRST-LAST                     the fewest networks of a range
//   sitomer-cli [--json] --split N NETWORK              every subnet /N of NETWORK
//   sitomer-cli [--json] --plan R1,R2,... NETWORK       subnets for host counts or /N, each
//                                                       request optionally named (NAME:R)
//   sitomer-cli [--json] --plan-file FILE NETWORK       the same, the requests from a file
//   sitomer-cli [--json] --merge [FILE...] [--exclude FILE] [--intersect FILE]
//                                                       set operations on lists
//   sitomer-cli [--json] -                              one NETWORK a line from standard input
//   sitomer-cli [--json] --grep LIST [FILE...]          the lines of logs with an address of LIST
//
// --fields KEY,... writes the named JSON keys' values bare, tab-separated, in place of JSON;
// --check writes nothing and answers by the exit status alone.
//
// One computation goes through the same ComputeSubnet, with the two calculators set up as the
// window's form sets them up, so results and messages match the window exactly. An IPv6
// network (an ADDRESS with a ':'), which the window does not take, is read by the command
// line's own grammar and computed by the core's IPv6 values and operations. A refused
// input prints the text of the window's error box or dialog to standard error (exit 1);
// a usage error prints one line, with the nearest option for a mistyped one (exit 2). The
// command line's own texts are Czech, as the window's interface is, in every locale. Every
// echo of the user's text is escaped so a terminal shows it and never obeys it.
#pragma once

#include <span>

/// Runs sitomer-cli with arguments (those after the program's name): reads standard input,
/// writes standard output and standard error, and returns the exit status (ExitStatus.h): 0
/// computed (or --help, --version; also when the reader of the output went away), 1 input
/// refused, a file unreadable or output not written (or memory ran out), 2 usage error;
/// --grep, --diff and --overlaps answer by 0 and 1, and their trouble is 2, as grep's.
int RunCommandLine(std::span<const char* const> arguments);
