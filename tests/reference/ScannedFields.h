// The address fields the scanner of the command line finds, in the reference's form, for the
// tests and the fuzz target that compare it with ReferenceAddressFields (header only: the
// reference library itself does not use the command line's).
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "AddressFields.h"
#include "Reference.h"

/// The fields of text read in pieces that end at each of cuts (in increasing order), then at
/// its end, each piece given from where the scanner goes on, as a file is read. stopEach:
/// each scan stops at the first field found and the next goes on from where it stopped, as
/// --grep goes on through a line after the address that selected it.
inline std::vector<TReferenceField> ScannedFields(std::string_view text,
                                                  const std::vector<std::size_t>& cuts = {},
                                                  bool stopEach = false) {
    std::vector<TReferenceField> fields;
    TFieldScanner scanner;
    const char* from = text.data();
    std::size_t before = 0;
    const auto found = [&](const TAddressField& field) {
        fields.push_back(
            {static_cast<std::size_t>(field.Begin - text.data()),
             static_cast<std::size_t>(field.End - text.data()), field.Ip6,
             field.Ip6 ? AddressBytes(field.Ip6Address) : AddressBytes(field.Ip4Address)});
        return !stopEach;
    };
    // Scans [from, end) through, again after each stop.
    const auto scan = [&](const char* end, bool more) {
        do {
            before = fields.size();
            from = scanner.Scan(from, end, more, found);
        } while (fields.size() > before && from < end);
    };
    for (const std::size_t cut : cuts)
        if (text.data() + cut >= from)
            scan(text.data() + cut, true);
    scan(text.data() + text.size(), false);
    return fields;
}
