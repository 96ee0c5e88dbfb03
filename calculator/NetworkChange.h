// A set result as the networks a device stores, and the change of such networks from one set
// to another: a firewall set or a router's list holds each network as an entry of its own,
// so an entry that changed is removed whole and its replacements added, never split in place.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "AddressSets.h"

/// A network of either family: its first address and prefix length.
template <class TAddress> struct TNetworkOf {
    TAddress Address{};
    std::uint32_t Length = 0;

    bool operator==(const TNetworkOf&) const = default;
};

/// The fewest networks that cover each of ranges (apart, in address order), in address order.
template <class TAddress>
std::vector<TNetworkOf<TAddress>>
NetworksOfRanges(std::span<const TAddressRange<TAddress>> ranges) {
    std::vector<TNetworkOf<TAddress>> networks;
    for (const TAddressRange<TAddress>& range : ranges)
        ForEachNetworkOfRange(range, [&](const TAddress& address, std::uint32_t length) {
            networks.push_back({address, length});
        });
    return networks;
}

/// The entries to remove from a device that holds Before and to add to it so that it holds
/// After, each in address order.
template <class TAddress> struct TNetworkChange {
    std::vector<TNetworkOf<TAddress>> Removed;
    std::vector<TNetworkOf<TAddress>> Added;
};

/// The networks of before that after lacks, and those of after that before lacks. Both lists
/// are in address order with no two overlapping (the networks of merged ranges, or of a split),
/// so one pass of both compares them.
template <class TAddress>
TNetworkChange<TAddress> ChangeOfNetworks(std::span<const TNetworkOf<TAddress>> before,
                                          std::span<const TNetworkOf<TAddress>> after) {
    TNetworkChange<TAddress> change;
    std::size_t i = 0, j = 0;
    while (i < before.size() || j < after.size()) {
        if (j == after.size() || (i < before.size() && before[i].Address < after[j].Address)) {
            change.Removed.push_back(before[i++]);
        } else if (i == before.size() || after[j].Address < before[i].Address) {
            change.Added.push_back(after[j++]);
        } else if (before[i].Length == after[j].Length) {
            ++i, ++j; // the same entry on both sides
        } else {
            // The same first address, another length: the old entry goes, the new one comes.
            change.Removed.push_back(before[i++]);
            change.Added.push_back(after[j++]);
        }
    }
    return change;
}
