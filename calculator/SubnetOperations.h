// Operations on whole networks, by the window's arithmetic (TIp4Network): splitting a
// network into equal subnets, and planning subnets for host counts. What they cannot do comes
// back as a value; the programs that offer them say it in their own words.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "AddressSets.h"
#include "HostReservation.h"
#include "Ip6Address.h"
#include "SubnetComputation.h"

/// The subnet network/length (network must be aligned).
TIp4Network SubnetOf(std::uint32_t network, std::uint32_t length) noexcept;

/// The subnets of one length inside a network, in address order.
struct TSplit {
    std::uint32_t Network = 0; ///< the first subnet's network
    std::uint32_t Length = 0;  ///< of every subnet
    std::uint64_t Count = 0;   ///< 2^(Length - the network's length), 1 to 2^30

    /// The index-th subnet, 0 <= index < Count.
    TIp4Network At(std::uint64_t index) const noexcept;
};

/// The subnets of length subnetLength (IsPrefixLengthInRange) of network's network; nullopt
/// when subnetLength is shorter than the network's own prefix length.
std::optional<TSplit> SplitNetwork(const TIp4Network& network, std::uint32_t subnetLength) noexcept;

/// The subnets of one length inside an IPv6 network, in address order: First, then each
/// Next until Last.
struct TIp6Split {
    TIp6Address First;               ///< the first subnet's network
    TIp6Address Last;                ///< the last subnet's network
    std::uint32_t Length = 0;        ///< of every subnet, 0..128
    std::uint32_t CountExponent = 0; ///< there are 2^CountExponent subnets

    /// The network of the subnet after the one at network (network != Last).
    TIp6Address Next(const TIp6Address& network) const noexcept;
};

/// The subnets of length subnetLength (0..128) of network's network; nullopt when
/// subnetLength is shorter than the network's own prefix length.
std::optional<TIp6Split> SplitIp6Network(const TIp6Network& network,
                                         std::uint32_t subnetLength) noexcept;

/// A request of a plan: a host count, or a prefix length.
struct TPlanRequest {
    std::uint64_t Hosts = 0;  ///< at least 1; 0 when the request is a prefix length
    std::uint32_t Length = 0; ///< the prefix length asked for when Hosts is 0

    bool operator==(const TPlanRequest&) const = default;
};

/// One subnet of a plan: the request it serves, or free space.
struct TPlanEntry {
    std::size_t Request = 0;          ///< 1-based position in the list of requests; 0 for free
    std::uint64_t RequestedHosts = 0; ///< the count asked for; 0 for free or a prefix length
    TIp4Network Subnet;
    std::uint32_t RequestedLength = 0; ///< the prefix length asked for; 0 otherwise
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
TPlan PlanSubnets(const TIp4Network& network, std::span<const std::uint64_t> requests);

/// As above, for requests of host counts and of prefix lengths (1..30) alike: a prefix
/// length asks for the subnet of that length; a host count, the smallest subnet whose usable
/// count under reserve is at least it, among the lengths reserve gives (LengthForHosts). A request
/// shorter than the network's own length does not fit. The addresses used covers (merged ranges:
/// networks already in use) are left out: requests go to the lowest free aligned address where they
/// fit whole, and the free rest lacks them.
TPlan PlanSubnets(const TIp4Network& network, std::span<const TPlanRequest> requests,
                  std::span<const TIp4Range> used = {},
                  THostReservation reserve = THostReservation::Standard);

/// One subnet of an IPv6 plan: the request it serves, or free space.
struct TIp6PlanEntry {
    std::size_t Request = 0;           ///< 1-based position in the list of requests; 0 for free
    std::uint32_t RequestedLength = 0; ///< the prefix length asked for; 0 for free
    TIp6Network Subnet;
};

/// An IPv6 plan: every request's subnet and the free rest, or the request that found no room.
struct TIp6Plan {
    std::vector<TIp6PlanEntry> Entries; ///< in address order; empty when a request found no room
    std::optional<TUnplacedRequest> Unplaced;
};

/// Places subnets of the requested prefix lengths (0..128) in network's network by the rules
/// of PlanSubnets: largest first (equal lengths in the order asked) at the lowest free aligned
/// address, then the free rest as the fewest aligned networks; the first request that finds
/// no room (one shorter than the network's own length never does) makes the plan, its Length
/// the length it asked for. The addresses used covers (merged) are left out, as above.
TIp6Plan PlanIp6Subnets(const TIp6Network& network, std::span<const std::uint32_t> lengths,
                        std::span<const TIp6Range> used = {});
