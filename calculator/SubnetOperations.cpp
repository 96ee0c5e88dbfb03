#include "SubnetOperations.h"

#include <algorithm>
#include <bit>
#include <numeric>

#include "AddressBits.h"
#include "AddressSets.h"

namespace {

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

// The lowest address at or after at that is aligned for a block of 2^bits addresses; false
// when the space ends before it.
template <class TAddress> bool AlignUp(TAddress& at, std::uint32_t bits) noexcept {
    using namespace AddressStep;
    const TAddress low = LastOfBlock(TAddress{}, bits);
    if ((at & low) == TAddress{})
        return true;
    const TAddress up = at | low;
    if (IsLargest(up))
        return false;
    at = Next(up);
    return true;
}

// The one placing rule of both families. The network of prefix length networkLength that
// starts at start, less the addresses used covers (merged), receives blocks of the requested
// prefix lengths (-1: larger than any block), largest first and equal ones in the order
// asked, each at the lowest free aligned address; then the free rest as the fewest networks.
// In a network with nothing used every block lands where the one before it ended, since the
// larger blocks before it keep that end aligned.
template <class TAddress>
TPlacement<TAddress> PlaceBlocks(TAddress start, std::uint32_t networkLength,
                                 std::span<const int> lengths,
                                 std::span<const TAddressRange<TAddress>> used) {
    using namespace AddressStep;
    std::vector<std::size_t> order(lengths.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return lengths[a] < lengths[b]; });

    const std::uint32_t width = Width(start);
    const TAddressRange<TAddress> whole{start, LastOfBlock(start, width - networkLength)};
    std::vector<TAddressRange<TAddress>> free =
        SubtractRanges<TAddress>(std::span(&whole, 1), used);
    TPlacement<TAddress> placement;
    const auto unplaced = [&](std::size_t i) {
        placement.Blocks.clear();
        const int length = lengths[i];
        placement.Unplaced =
            TUnplacedRequest{i + 1, length < 0 ? 0 : static_cast<std::uint32_t>(length)};
        return placement;
    };
    // One walk over the free ranges for each length, placing its requests in order.
    std::vector<TAddressRange<TAddress>> rest;
    for (std::size_t next = 0; next < order.size();) {
        const int length = lengths[order[next]];
        if (length < static_cast<int>(networkLength))
            return unplaced(order[next]);
        const auto blockLength = static_cast<std::uint32_t>(length);
        const std::uint32_t bits = width - blockLength;
        rest.clear();
        for (const TAddressRange<TAddress>& range : free) {
            TAddress at = range.First;
            bool left = true; // at..range.Last is still free
            while (left && next < order.size() && lengths[order[next]] == length) {
                TAddress block = at;
                if (!AlignUp(block, bits) || block > range.Last ||
                    LastOfBlock(block, bits) > range.Last)
                    break;
                placement.Blocks.push_back({order[next] + 1, block, blockLength});
                ++next;
                if (at < block)
                    rest.push_back({at, Previous(block)});
                const TAddress blockLast = LastOfBlock(block, bits);
                left = blockLast != range.Last;
                if (left)
                    at = Next(blockLast);
            }
            if (left)
                rest.push_back({at, range.Last});
        }
        if (next < order.size() && lengths[order[next]] == length)
            return unplaced(order[next]);
        free.swap(rest);
    }
    for (const TAddressRange<TAddress>& range : free) {
        ForEachNetworkOfRange(range, [&](const TAddress& network, std::uint32_t length) {
            placement.Blocks.push_back({0, network, length});
        });
    }
    const auto byAddress = [](const TBlock<TAddress>& a, const TBlock<TAddress>& b) {
        return a.Network < b.Network;
    };
    std::sort(placement.Blocks.begin(), placement.Blocks.end(), byAddress);
    return placement;
}

} // namespace

TIp4Network SubnetOf(std::uint32_t network, std::uint32_t length) noexcept {
    return {network, MaskOfLength(length), length};
}

TIp4Network TSplit::At(std::uint64_t index) const noexcept {
    const auto offset = static_cast<std::uint32_t>(index << (32 - Length));
    return SubnetOf(Network + offset, Length);
}

std::optional<TSplit> SplitNetwork(const TIp4Network& network,
                                   std::uint32_t subnetLength) noexcept {
    if (subnetLength < network.Length)
        return std::nullopt;
    return TSplit{network.Network(), subnetLength,
                  std::uint64_t{1} << (subnetLength - network.Length)};
}

TPlan PlanSubnets(const TIp4Network& network, std::span<const std::uint64_t> requests) {
    std::vector<TPlanRequest> asked;
    asked.reserve(requests.size());
    for (const std::uint64_t hosts : requests)
        asked.push_back({hosts, 0});
    return PlanSubnets(network, asked);
}

TPlan PlanSubnets(const TIp4Network& network, std::span<const TPlanRequest> requests,
                  std::span<const TIp4Range> used, THostReservation reserve) {
    std::vector<int> lengths(requests.size());
    std::transform(
        requests.begin(), requests.end(), lengths.begin(), [reserve](const TPlanRequest& r) {
            return r.Hosts == 0 ? static_cast<int>(r.Length) : LengthForHosts(r.Hosts, reserve);
        });
    const auto placement = PlaceBlocks(network.Network(), network.Length, lengths, used);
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

TIp6Plan PlanIp6Subnets(const TIp6Network& network, std::span<const std::uint32_t> lengths,
                        std::span<const TIp6Range> used) {
    std::vector<int> asked(lengths.begin(), lengths.end());
    const auto placement =
        PlaceBlocks(network.Network(), network.Length, std::span<const int>(asked), used);
    TIp6Plan plan;
    plan.Unplaced = placement.Unplaced;
    for (const auto& block : placement.Blocks)
        plan.Entries.push_back({block.Request, block.Request == 0 ? 0 : lengths[block.Request - 1],
                                TIp6Network{block.Network, block.Length}});
    return plan;
}
