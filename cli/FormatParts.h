// What the output forms of both families share inside this folder: terminal columns of UTF-8
// text, padded cells, the plan table's request column and keys, and each family's row and
// keys of one network, which the stream's writer hands each of its lines to.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "HostReservation.h"
#include "Ip6Address.h"
#include "Output.h"
#include "Record.h"

/// A kind's value in JSON and its Czech caption in the table.
struct TKindWords {
    std::string_view Key, Caption;
};

/// Terminal columns of UTF-8 text: one per code point (captions are precomposed Latin).
inline std::size_t DisplayWidth(std::string_view text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

/// text, then spaces up to width columns.
inline void PutPadded(TWriter& out, std::string_view text, std::size_t width) {
    out.Put(text);
    const std::size_t shown = DisplayWidth(text);
    if (shown < width)
        out.PutSpaces(width - shown);
}

/// Spaces after a cell of shown columns up to width columns, at least one: a cell wider than
/// its column still stands apart from the next.
inline void SeparateAfter(TWriter& out, std::size_t shown, std::size_t width) {
    out.PutSpaces(shown < width ? width - shown : 1);
}

/// The plan table's first columns: the request's number or "volné" (request 0, free space),
/// then its name when the table has a name column (nameWidth not 0); and their captions.
void PutRequest(TWriter& out, std::size_t request, std::string_view name, std::size_t nameWidth);
void PutPlanHeader(TWriter& out, std::size_t nameWidth);
/// A plan entry's keys before its network's: "free", or "request", "name" (when not empty)
/// and key with requested.
void PutRequestKeys(TRecord& r, std::size_t request, std::string_view name, TKey key,
                    std::uint64_t requested);

/// One IPv4 network's row in the split table's columns, and its keys.
void PutSubnetRow(TWriter& out, const TIp4Network& s,
                  THostReservation reserve = THostReservation::Standard);
void PutSubnetKeys(TRecord& r, const TIp4Network& s,
                   THostReservation reserve = THostReservation::Standard);
/// One IPv6 network's row in the IPv6 split table's columns, and its keys.
void PutIp6SubnetRow(TWriter& out, const TIp6Network& n);
void PutIp6SubnetKeys(TRecord& r, const TIp6Network& n);
