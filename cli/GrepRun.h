// --grep: the lines of logs that hold an address of a list, as grep writes lines.
// A line is selected when one of its fields (AddressFields.h) is an address the list covers
// (--invert: when none is). Selected lines are written byte for byte as read, a final line
// without its line break too; with file names each is put before its line after ':'.
// Memory: the list, and buffers of fixed size. A line longer than the buffer is read
// through: a selected one is written as it comes after its first address, and the beginning
// of a line not yet decided is held in a temporary file, up to a bound, and only when lines
// are written (--count, --check and --json write none of a line's text, so they hold none).
// A selected line whose beginning was longer than the bound cannot be written: it is refused
// with its file and line, and the run goes on.
#pragma once

#include <cstddef>

#include "Options.h"

/// The most of a line's beginning held while it is not known whether the line is selected:
/// its first address covered (with --invert: its end) must come within it.
inline constexpr std::size_t GrepLongestHeldLine = std::size_t{64} << 20;
/// The most addresses, each once, the JSON object of one line lists (with --label, whose
/// entries a line lists).
inline constexpr std::size_t GrepMostMatched = 4096;

/// Exit statuses, as grep's (trouble is ExitTrouble).
inline constexpr int GrepSelected = 0;
inline constexpr int GrepNoneSelected = 1;

/// Runs --grep (command.Grep, over the files command.Operands; with --json, --check and --count
/// of command), writing to standard output (with --label each selected line followed by a tab
/// and, for each address it holds that the list covers, "ADDRESS ENTRY LIST:LINE LABEL",
/// tab-separated; in JSON the objects of "entries"). A refused or unreadable list raises
/// Exception before anything is written, and so does a failed write at the end. A file that
/// cannot be read and a selected line that cannot be written (or, with --label, is written
/// with the entries of its first GrepMostMatched addresses only) are reported on standard
/// error (Refuse) and the run goes on. Returns GrepSelected when a line was selected (and no
/// trouble, or with --check), GrepNoneSelected when none was, ExitTrouble after a file or line
/// refused.
int RunGrep(const TCommand& command);
