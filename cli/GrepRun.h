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
#include <string_view>
#include <vector>

/// The most of a line's beginning held while it is not known whether the line is selected:
/// its first address covered (with --invert: its end) must come within it.
inline constexpr std::size_t GrepLongestHeldLine = std::size_t{64} << 20;
/// The most addresses, each once, the JSON object of one line lists (with --label, whose
/// entries a line lists).
inline constexpr std::size_t GrepMostMatched = 4096;

class TResults;

/// What --grep does, from the options of the command line.
struct TGrepCommand {
    std::string_view List;               ///< the list's name ("-": standard input)
    std::vector<std::string_view> Files; ///< none: standard input
    bool Invert = false;                 ///< select the lines without any address covered
    bool Count = false;                  ///< write the number of lines selected, a file a line
    bool Json = false;  ///< an object a line: its file, number and the addresses covered
    bool Check = false; ///< write nothing; stop at the first line selected
    bool Label = false; ///< after each line, the most specific entry of each address covered
    enum { Auto, Always, Never } Names = Auto; ///< file names before lines; Auto: when several
};

/// Exit statuses, as grep's (trouble is ExitTrouble).
inline constexpr int GrepSelected = 0;
inline constexpr int GrepNoneSelected = 1;

/// Runs --grep, writing to results' output (with Label each selected line followed by a tab
/// and, for each address it holds that the list covers, "ADDRESS ENTRY LIST:LINE LABEL",
/// tab-separated; as records the objects of "entries", JSON or fields). A refused or unreadable
/// list raises Exception before anything is written, and so does a failed write at the end. A file
/// that cannot be read and a selected line that cannot be written (or, with Label, is written with
/// the entries of its first GrepMostMatched addresses only) are reported on standard error (Refuse)
/// and the run goes on. Returns GrepSelected when a line was selected (and no trouble, or with
/// Check), GrepNoneSelected when none was, ExitTrouble after a file or line refused.
int RunGrep(const TGrepCommand& command, TResults& results);
