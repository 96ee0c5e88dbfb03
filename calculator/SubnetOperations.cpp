#include "SubnetOperations.h"

#include <algorithm>
#include <bit>
#include <numeric>

#include "AddressBits.h"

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

} // namespace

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
    std::vector<std::size_t> order(requests.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const std::uint64_t sa = BlockSize(requests[a]), sb = BlockSize(requests[b]);
        return (sa == 0 ? UINT64_MAX : sa) > (sb == 0 ? UINT64_MAX : sb);
    });

    // Largest first, every block is aligned where the previous one ended: the lowest free
    // aligned address is always the end of the space given so far.
    TPlan plan;
    const std::uint64_t start = network.Network();
    const std::uint64_t end = start + (std::uint64_t{1} << (32 - network.Length));
    std::uint64_t next = start;
    for (const std::size_t i : order) {
        const std::uint64_t size = BlockSize(requests[i]);
        if (size == 0 || next + size > end) {
            plan.Entries.clear();
            plan.Unplaced = TUnplacedRequest{i + 1, size == 0 ? 0 : LengthOfBlock(size)};
            return plan;
        }
        plan.Entries.push_back(
            {i + 1, requests[i], SubnetOf(static_cast<std::uint32_t>(next), LengthOfBlock(size))});
        next += size;
    }
    // The free rest: at each step the largest block aligned at next that ends by end.
    while (next < end) {
        std::uint64_t size = next == 0 ? std::uint64_t{1} << 32 : next & (~next + 1);
        while (next + size > end)
            size >>= 1;
        plan.Entries.push_back(
            {0, 0, SubnetOf(static_cast<std::uint32_t>(next), LengthOfBlock(size))});
        next += size;
    }
    return plan;
}
