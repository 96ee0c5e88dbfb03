#include "SubnetOperations.h"

#include <algorithm>
#include <bit>
#include <numeric>

#include "AddressBits.h"
#include "AddressSets.h"

namespace {

// The smallest block of 2^k addresses (prefix length 30..1) with 2^k - 2 >= hosts; 0 when
// even the largest is too small.
std::uint64_t BlockSize(std::uint64_t hosts) noexcept {
    constexpr std::uint64_t Smallest = std::uint64_t{1} << (32 - LongestPrefixLength);
    constexpr std::uint64_t Largest = std::uint64_t{1} << (32 - ShortestPrefixLength);
    if (hosts > Largest - 2)
        return 0;
    return std::max(Smallest, std::bit_ceil(hosts + 2));
}

// The prefix length of a block of size addresses.
std::uint32_t LengthOfBlock(std::uint64_t size) noexcept {
    return static_cast<std::uint32_t>(32 - std::countr_zero(size));
}

// One placed block of a plan: the request it serves (0 for free space), its network and its
// prefix length.
template <class TAddress> struct TBlock {
    std::size_t Request;
    TAddress Network;
    std::uint32_t Length;
};

template <class TAddress> struct TPlacement {
    std::vector<TBlock<TAddress>> Blocks; ///< empty when a request found no room
    std::optional<TUnplacedRequest> Unplaced;
};

// The one placing rule of both families. The network of prefix length networkLength that
// starts at start receives blocks of the requested prefix lengths (-1: larger than any
// block), largest first and equal ones in the order asked, each at the lowest free aligned
// address; then the free rest as the fewest networks. Largest first, every block is aligned
// where the previous one ended, so the lowest free aligned address is always the end of the
// space given so far.
template <class TAddress>
TPlacement<TAddress> PlaceBlocks(TAddress start, std::uint32_t networkLength,
                                 std::span<const int> lengths) {
    using namespace AddressStep;
    std::vector<std::size_t> order(lengths.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return lengths[a] < lengths[b]; });

    const std::uint32_t width = Width(start);
    const TAddress last = LastOfBlock(start, width - networkLength);
    TPlacement<TAddress> placement;
    TAddress at = start;
    bool full = false; // given out up to last
    for (const std::size_t i : order) {
        const int length = lengths[i];
        const bool fits = !full && length >= static_cast<int>(networkLength) &&
                          LastOfBlock(at, width - static_cast<std::uint32_t>(length)) <= last;
        if (!fits) {
            placement.Blocks.clear();
            placement.Unplaced =
                TUnplacedRequest{i + 1, length < 0 ? 0 : static_cast<std::uint32_t>(length)};
            return placement;
        }
        const auto blockLength = static_cast<std::uint32_t>(length);
        placement.Blocks.push_back({i + 1, at, blockLength});
        const TAddress blockLast = LastOfBlock(at, width - blockLength);
        full = blockLast == last;
        if (!full)
            at = Next(blockLast);
    }
    if (!full) {
        ForEachNetworkOfRange(TAddressRange<TAddress>{at, last},
                              [&](const TAddress& network, std::uint32_t length) {
                                  placement.Blocks.push_back({0, network, length});
                              });
    }
    return placement;
}

} // namespace

TNetworkHosts HostsOf(const TSubnetValues& network) noexcept {
    if (network.Length < 31)
        return {network.First(), network.Last(), network.HostCount()};
    return {network.Network(), network.Broadcast(), network.Length == 31 ? 2u : 1u};
}

TSubnetValues SubnetOf(std::uint32_t network, std::uint32_t length) noexcept {
    return {network, MaskOfLength(length), length};
}

TSubnetValues TSplit::At(std::uint64_t index) const noexcept {
    const auto offset = static_cast<std::uint32_t>(index << (32 - Length));
    return SubnetOf(Network + offset, Length);
}

std::optional<TSplit> SplitNetwork(const TSubnetValues& network,
                                   std::uint32_t subnetLength) noexcept {
    if (subnetLength < network.Length)
        return std::nullopt;
    return TSplit{network.Network(), subnetLength,
                  std::uint64_t{1} << (subnetLength - network.Length)};
}

TPlan PlanSubnets(const TSubnetValues& network, std::span<const std::uint64_t> requests) {
    std::vector<TPlanRequest> asked;
    asked.reserve(requests.size());
    for (const std::uint64_t hosts : requests)
        asked.push_back({hosts, 0});
    return PlanSubnets(network, asked);
}

TPlan PlanSubnets(const TSubnetValues& network, std::span<const TPlanRequest> requests) {
    std::vector<int> lengths(requests.size());
    std::transform(requests.begin(), requests.end(), lengths.begin(), [](const TPlanRequest& r) {
        if (r.Hosts == 0)
            return static_cast<int>(r.Length);
        const std::uint64_t size = BlockSize(r.Hosts);
        return size == 0 ? -1 : static_cast<int>(LengthOfBlock(size));
    });
    const auto placement = PlaceBlocks(network.Network(), network.Length, lengths);
    TPlan plan;
    plan.Unplaced = placement.Unplaced;
    for (const auto& block : placement.Blocks) {
        const TPlanRequest asked =
            block.Request == 0 ? TPlanRequest{} : requests[block.Request - 1];
        plan.Entries.push_back({block.Request, asked.Hosts, SubnetOf(block.Network, block.Length),
                                asked.Hosts == 0 ? asked.Length : 0});
    }
    return plan;
}

TIp6Address TIp6Split::Next(const TIp6Address& network) const noexcept {
    return Ip6AddBlocks(network, Length, 1);
}

std::optional<TIp6Split> SplitIp6Network(const TIp6Network& network,
                                         std::uint32_t subnetLength) noexcept {
    if (subnetLength < network.Length)
        return std::nullopt;
    return TIp6Split{network.Network(), network.LastAddress() & Ip6MaskOfLength(subnetLength),
                     subnetLength, subnetLength - network.Length};
}

TIp6Plan PlanIp6Subnets(const TIp6Network& network, std::span<const std::uint32_t> lengths) {
    std::vector<int> asked(lengths.begin(), lengths.end());
    const auto placement = PlaceBlocks(network.Network(), network.Length, asked);
    TIp6Plan plan;
    plan.Unplaced = placement.Unplaced;
    for (const auto& block : placement.Blocks)
        plan.Entries.push_back({block.Request, block.Request == 0 ? 0 : lengths[block.Request - 1],
                                TIp6Network{block.Network, block.Length}});
    return plan;
}
