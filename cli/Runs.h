// The runs of sitomer-cli, one an operation: each reads what it needs of the command, writes
// its results and returns the exit status; a refusal raises Exception with its message.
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
int RunDiff(const TCommand& command, TResults& results);
int RunOverlaps(const TCommand& command, TResults& results);

/// The exit status of a question that answers by its status (--diff, --overlaps) when there
/// is a difference or an overlap: 0 none, 1 some, ExitTrouble (a list refused or
/// unreadable, a usage error).
inline constexpr int ExitDifferent = 1;

/// What the operands name (one operand, or ADDRESS and MASK as two), read in place by
/// ReadAddressText; a refusal raises its message.
TAddressEntry EntryOf(const std::vector<std::string_view>& operands, const TTextPlace& place);
