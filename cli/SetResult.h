// A set result (merged ranges of each family) in the shapes firewalls take: its networks (as
// lines or the records of their computation), its ranges, its addresses, or its sizes; each
// line or record after the sign of a change where it is one of --diff.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "AddressQuestions.h"
#include "AddressSets.h"
#include "Ip6Address.h"
#include "Options.h"
#include "Results.h"
#include "SetOperation.h"

/// Writes a set result as form asks: its networks, ranges, addresses, or its sizes. Stops
/// early when the reader went away.
void WriteSetResult(TResults& results, const TAnswerForm& form, const TFamilyRanges& sets);

/// The sign of a change in the table ('\0': none) and its value in a record.
struct TChange {
    char Sign = '\0';
    std::string_view Key;
};
inline constexpr TChange NoChange{};
inline constexpr TChange Added{'+', "added"};
inline constexpr TChange Removed{'-', "removed"};

/// Writes ranges of one family as form's shape asks, each line after change's sign and each
/// record with "change" first.
template <class TAddress>
void WriteRanges(TResults& results, const TAnswerForm& form,
                 std::span<const TAddressRange<TAddress>> ranges, const TChange& change);
extern template void WriteRanges<std::uint32_t>(TResults&, const TAnswerForm&,
                                                std::span<const TAddressRange<std::uint32_t>>,
                                                const TChange&);
extern template void WriteRanges<TIp6Address>(TResults&, const TAnswerForm&,
                                              std::span<const TAddressRange<TIp6Address>>,
                                              const TChange&);

/// The sizes of a result, a row or a record for each family (and change).
struct TSizeRow {
    TChange Change;
    int Version = 4;
    TSetSize Size;
};
void WriteSizes(TResults& results, std::span<const TSizeRow> rows);
