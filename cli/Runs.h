// The runs of sitomer-cli, one an operation, each in a file of its own: each reads what it
// needs of the command, writes its results and returns its exit status (ExitStatus.h). Trouble
// that ends the run raises Exception, which the command reports; trouble it goes on after
// is reported through results (TResults::Report), and its status follows from it.
#pragma once

#include <string_view>
#include <vector>

#include "AddressText.h"
#include "Options.h"
#include "Results.h"

int RunCompute(const TCommand& command, TResults& results);
int RunSplit(const TCommand& command, TResults& results);
int RunPlan(const TCommand& command, TResults& results);
int RunSets(const TCommand& command, TResults& results);
int RunStream(const TCommand& command, TResults& results);
int RunIp6Helper(const TCommand& command, TResults& results);
/// --diff (what NEW adds to OLD and removes from it) and --overlaps (the entries of lists
/// that share an address): ExitOk when none, ExitDifferent when some.
int RunDiff(const TCommand& command, TResults& results);
int RunOverlaps(const TCommand& command, TResults& results);
/// --ptr (ReverseOutput.h).
int RunPtr(const TCommand& command, TResults& results);
/// --lookup (LookupRun.h): answers every address of the files (none: standard input), one a
/// line by the line reader: "ADDRESS<TAB>ENTRY<TAB>LIST:LINE<TAB>LABEL",
/// "ADDRESS<TAB>nepokryta" when no entry covers it, or a refused line's text and reason; with
/// --json an object a line. A list refused or unreadable raises; a file that cannot be read
/// is reported and the next one read. Returns ExitOk, or ExitRefused when a line or a file was
/// refused; --check writes nothing.
int RunLookup(const TCommand& command, TResults& results);
/// --grep (GrepRun.h), writing with --label each selected line followed by a tab and, for each
/// address it holds that the list covers, "ADDRESS ENTRY LIST:LINE LABEL", tab-separated (in
/// JSON the objects of "entries"). A refused or unreadable list raises before anything is
/// written, and so does a failed write at the end. A file that cannot be read and a selected
/// line that cannot be written (or, with --label, is written with the entries of its first
/// GrepMostMatched addresses only) are reported and the run goes on. Returns GrepSelected
/// when a line was selected (and no trouble, or with --check), GrepNoneSelected when none
/// was, ExitTrouble after a file or line refused.
int RunGrep(const TCommand& command, TResults& results);

/// What the operands name (one operand, or ADDRESS and MASK as two), read in place by
/// ReadAddressText; a refusal raises its message.
TAddressEntry EntryOf(const std::vector<std::string_view>& operands, const TTextPlace& place);
