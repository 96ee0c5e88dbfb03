// The questions of address lists on the command line: what changed between two lists
// (--diff), how many networks and addresses a result holds (--count), which entries of lists
// overlap (--overlaps), and a set result in the shapes firewalls take (--ranges, --addresses).
// Their texts are Czech like the rest of the command line; their JSON keys English.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "AddressSets.h"
#include "Options.h"
#include "Output.h"
#include "Report.h"
#include "Results.h"
#include "SetOperation.h"

/// Writes a set result (merged ranges of each family) as form asks: its networks (as lines
/// or the records of their computation), ranges, addresses, or its sizes. Stops early when
/// the reader went away.
void WriteSetResult(TResults& results, const TAnswerForm& form, const TAddressSets& sets);

/// What NEW adds to OLD and removes from it, IPv4 then IPv6, added and removed together in
/// address order: "+NETWORK" and "-NETWORK" (ranges and addresses with the same signs),
/// records with "change":"added"/"removed" first, or the sizes of each change. Returns 0
/// when the lists cover the same addresses, ExitDifferent when not; check writes nothing and
/// only compares the merged lists.
int WriteChange(TResults& results, const TAnswerForm& form, std::string_view oldList,
                std::string_view newList, bool check);

/// Every pair of entries of the lists (in the order given; none: standard input) that share
/// an address, IPv4 then IPv6: "FILE:LINE: TEXT <relation> TEXT (FILE:LINE)" or a JSON
/// object {"a":{...},"b":{...},"relation":...}, a the entry that comes first in the lists.
/// Returns 0 when no entries overlap, ExitDifferent when some do; check writes nothing and
/// stops at the first pair, as a reader that went away stops it.
int WriteOverlaps(TOutput& out, bool json, std::span<const std::string_view> lists, bool check);
