// The set operations of the command line on lists: the union of lists, less what excluded
// lists cover, within what every intersected list covers, written as the fewest networks.
#pragma once

#include <string_view>
#include <vector>

#include "AddressList.h"
#include "Output.h"

/// The lists of one set operation, by the names the user gave ("-": standard input).
struct TListSources {
    std::vector<std::string_view> Lists;       ///< merged; none: standard input
    std::vector<std::string_view> Excluded;    ///< removed from the union
    std::vector<std::string_view> Intersected; ///< each kept only where it covers
};

/// Reads every list (raising Exception for a list refused or unreadable, before anything is
/// written), then writes the fewest networks that cover the result exactly, IPv4 first,
/// then IPv6, each in address order, one "NETWORK/LENGTH" a line.
void WriteAddressSet(const TListSources& sources, TOutput& out);
