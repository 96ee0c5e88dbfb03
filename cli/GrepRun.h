// --grep: the lines of logs that hold an address of a list, as grep writes lines.
// A line is selected when one of its fields (AddressFields.h) is an address the list covers
// (--invert: when none is). Selected lines are written byte for byte as read, a final line
// without its line break too; with file names each is put before its line after ':'.
// Memory: the list, and buffers of fixed size. A line longer than the buffer is read
// through: a selected one is written as it comes after its first address, and the beginning
// of a line not yet decided is held in a temporary file, up to a bound, and only when lines
// are written (--count, --check and --json write none of a line's text, so they hold none).
// A selected line whose beginning was longer than the bound cannot be written: it is refused
// with its file and line, and the run goes on. Its run: Runs.h.
#pragma once

#include <cstddef>

/// The most of a line's beginning held while it is not known whether the line is selected:
/// its first address covered (with --invert: its end) must come within it.
inline constexpr std::size_t GrepLongestHeldLine = std::size_t{64} << 20;
/// The most addresses, each once, the JSON object of one line lists (with --label, whose
/// entries a line lists).
inline constexpr std::size_t GrepMostMatched = 4096;
