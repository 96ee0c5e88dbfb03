// --grep: the lines of logs that hold an address of a list, as grep writes lines.
// A line is selected when one of its fields (AddressFields.h) is an address the list covers
// (--invert: when none is). Selected lines are written byte for byte as read, a final line
// without its line break too; with file names each is put before its line after ':'.
// Memory: the list, and buffers of fixed size. A line longer than the buffer is read
// through: a selected one is written as it comes after its first address, and the beginning
// of a line not yet decided is held in a temporary file.
#pragma once

#include <string_view>
#include <vector>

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

/// Runs --grep, writing to standard output (with Label each selected line followed by a tab
/// and, for each address it holds that the list covers, "ADDRESS ENTRY LIST:LINE LABEL",
/// tab-separated; in JSON the objects of "entries"); a refused list, a file that cannot be read and
/// a failed write are reported on standard error (Refuse). A refused list refuses before anything
/// is written; a file that cannot be read is reported and the next one read. Returns GrepSelected
/// when a line was selected (and no trouble), GrepNoneSelected when none was, ExitTrouble after any
/// refusal.
int RunGrep(const TGrepCommand& command);
