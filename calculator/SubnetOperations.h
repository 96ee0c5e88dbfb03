// Operations on whole networks, by the window's arithmetic (TSubnetValues): splitting a
// network into equal subnets, and planning subnets for host counts. What they cannot do comes
// back as a value; the programs that offer them say it in their own words.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "SubnetComputation.h"

/// The subnet network/length (network must be aligned).
TSubnetValues SubnetOf(std::uint32_t network, std::uint32_t length) noexcept;

/// The subnets of one length inside a network, in address order.
struct TSplit {
    std::uint32_t Network = 0; ///< the first subnet's network
    std::uint32_t Length = 0;  ///< of every subnet
    std::uint64_t Count = 0;   ///< 2^(Length - the network's length), 1 to 2^30

    /// The index-th subnet, 0 <= index < Count.
    TSubnetValues At(std::uint64_t index) const noexcept;
};

/// The subnets of length subnetLength (IsPrefixLengthInRange) of network's network; nullopt
/// when subnetLength is shorter than the network's own prefix length.
std::optional<TSplit> SplitNetwork(const TSubnetValues& network,
                                   std::uint32_t subnetLength) noexcept;

/// One subnet of a plan: the request it serves, or free space.
struct TPlanEntry {
    std::size_t Request = 0;          ///< 1-based position in the list of requests; 0 for free
    std::uint64_t RequestedHosts = 0; ///< the count asked for; 0 for free
    TSubnetValues Subnet;
};

/// A request of a plan that found no room.
struct TUnplacedRequest {
    std::size_t Request = 0;  ///< 1-based position in the list of requests
    std::uint32_t Length = 0; ///< the prefix length it needs; 0 when not even a /1 holds it
};

/// A plan: every request's subnet and the free rest, or the request that found no room.
struct TPlan {
    std::vector<TPlanEntry> Entries; ///< in address order; empty when a request found no room
    std::optional<TUnplacedRequest> Unplaced;
};

/// Gives each request of at least one host the smallest subnet (prefix length 1..30) whose
/// host count is at least the request, largest first (equal sizes in the order asked) at the
/// lowest free aligned address of network's network; then the free rest as the fewest
/// aligned networks. When a request does not fit, the plan names the first one, in the order
/// of placing, that finds no room, and holds no entries.
TPlan PlanSubnets(const TSubnetValues& network, std::span<const std::uint64_t> requests);
