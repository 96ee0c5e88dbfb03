// The set operations of the command line on lists: the union of lists, less what excluded
// lists cover, within what every intersected list covers.
#pragma once

#include <string_view>
#include <vector>

#include "AddressList.h"

/// The lists of one set operation, by the names the user gave ("-": standard input).
struct TListSources {
    std::vector<std::string_view> Lists;       ///< merged; none: standard input
    std::vector<std::string_view> Excluded;    ///< removed from the union
    std::vector<std::string_view> Intersected; ///< each kept only where it covers
};

/// Reads every list and combines them. Raises Exception for a list refused or unreadable
/// ("NAME:LINE: reason", "NAME: Seznam nelze otevřít: reason."). Memory: the entries of the
/// lists as ranges (8 bytes an IPv4 entry, 32 an IPv6 one, in vectors that grow by
/// doubling), the merged lists and the result.
TFamilyRanges CombineLists(const TListSources& sources);
