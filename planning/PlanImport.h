// The import of an address list into a plan: the command line's list grammar (networks,
// ranges, lone addresses, '#' and ';' comments), each entry a used network.
#pragma once

#include <string_view>

#include "PlanEdits.h"

/// Reads the list on fd (name naming it in messages) and makes the one edit that imports it:
/// each entry (a range as the fewest networks that cover it) becomes a Used network, its note
/// the comment after it on its line; under the root that covers it, the node that held it is
/// divided into it and the fewest free networks for the rest (as Place does). Entries no root
/// covers get new roots, the fewest networks that cover them exactly: an entry alone is its
/// own root, entries that together make an aligned network (10.0.0.0/24 and 10.0.1.0/24)
/// share it (10.0.0.0/23); no address outside the entries is added to the plan. Refused, with
/// nothing changed, for a line the grammar refuses ("NAME:LINE: ..."), and for entries that overlap
/// each other, a used network of the plan or a root they do not lie in, one line each (at most
/// MostImportFaults), "NAME:LINE: 10.0.1.0/24 se překrývá s 10.0.0.0/23 (NAME:7).".
TEditResult ImportList(const TPlanDocument& plan, int fd, std::string_view name);

/// The most overlaps one refusal names; more are counted on a last line.
inline constexpr std::size_t MostImportFaults = 20;
