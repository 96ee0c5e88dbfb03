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

// Unsigned 128-bit steps on the two halves of an IPv6 address, for the offsets of a plan.
constexpr TIp6Address PowerOfTwo(std::uint32_t exponent) noexcept { // exponent < 128
    return exponent < 64 ? TIp6Address{0, std::uint64_t{1} << exponent}
                         : TIp6Address{std::uint64_t{1} << (exponent - 64), 0};
}

constexpr TIp6Address Add(TIp6Address a, TIp6Address b) noexcept {
    const std::uint64_t low = a.Low + b.Low;
    return {a.High + b.High + (low < a.Low ? 1 : 0), low};
}

constexpr TIp6Address Subtract(TIp6Address a, TIp6Address b) noexcept {
    return {a.High - b.High - (a.Low < b.Low ? 1 : 0), a.Low - b.Low};
}

// The exponent of the largest power of two not above value (value != 0).
constexpr std::uint32_t FloorLog2(TIp6Address value) noexcept {
    return value.High != 0 ? static_cast<std::uint32_t>(127 - std::countl_zero(value.High))
                           : static_cast<std::uint32_t>(63 - std::countl_zero(value.Low));
}

// The trailing zero bits of value (value != 0).
constexpr std::uint32_t TrailingZeros(TIp6Address value) noexcept {
    return value.Low != 0 ? static_cast<std::uint32_t>(std::countr_zero(value.Low))
                          : static_cast<std::uint32_t>(64 + std::countr_zero(value.High));
}

// One placed block of a plan: the request it serves (0 for free space), its prefix length and
// its offset from the network's start.
struct TBlock {
    std::size_t Request;
    std::uint32_t Length;
    TIp6Address Offset;
};

struct TPlacement {
    std::vector<TBlock> Blocks; ///< empty when a request found no room
    std::optional<TUnplacedRequest> Unplaced;
};

// The one placing rule of both families. A network of prefix length networkLength in an
// address space of width bits (32 or 128) receives blocks of the requested prefix lengths
// (-1: larger than any block), largest first and equal ones in the order asked, each at the
// lowest free aligned offset; then the free rest as the fewest aligned blocks. Largest first,
// every block is aligned where the previous one ended, so the lowest free aligned offset is
// always the end of the space given so far.
TPlacement PlaceBlocks(std::uint32_t width, std::uint32_t networkLength,
                       std::span<const int> lengths) {
    std::vector<std::size_t> order(lengths.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return lengths[a] < lengths[b]; });

    // The space left: 2^128 (whole) for ::/0, which 128 bits cannot hold, else Left.
    bool whole = width - networkLength == 128;
    TIp6Address left = whole ? TIp6Address{} : PowerOfTwo(width - networkLength);
    const auto take = [&](std::uint32_t exponent) {
        if (whole)
            left = exponent == 128 ? TIp6Address{} : Subtract(TIp6Address{}, PowerOfTwo(exponent));
        else
            left = Subtract(left, PowerOfTwo(exponent));
        whole = false;
    };

    TPlacement placement;
    TIp6Address offset;
    for (const std::size_t i : order) {
        const int length = lengths[i];
        const bool fits = length >= static_cast<int>(networkLength) &&
                          (whole || PowerOfTwo(width - static_cast<std::uint32_t>(length)) <= left);
        if (!fits) {
            placement.Blocks.clear();
            placement.Unplaced =
                TUnplacedRequest{i + 1, length < 0 ? 0 : static_cast<std::uint32_t>(length)};
            return placement;
        }
        const std::uint32_t exponent = width - static_cast<std::uint32_t>(length);
        placement.Blocks.push_back({i + 1, static_cast<std::uint32_t>(length), offset});
        if (exponent < 128)
            offset = Add(offset, PowerOfTwo(exponent));
        take(exponent);
    }
    // The free rest: at each step the largest block aligned at offset that fits in the rest.
    while (whole || left != TIp6Address{}) {
        const std::uint32_t aligned =
            offset == TIp6Address{} ? width - networkLength : TrailingZeros(offset);
        const std::uint32_t exponent = std::min(aligned, whole ? 128u : FloorLog2(left));
        placement.Blocks.push_back({0, width - exponent, offset});
        if (exponent < 128)
            offset = Add(offset, PowerOfTwo(exponent));
        take(exponent);
    }
    return placement;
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
    const TPlacement placement = PlaceBlocks(32, network.Length, lengths);
    TPlan plan;
    plan.Unplaced = placement.Unplaced;
    for (const TBlock& block : placement.Blocks) {
        const TPlanRequest asked =
            block.Request == 0 ? TPlanRequest{} : requests[block.Request - 1];
        plan.Entries.push_back(
            {block.Request, asked.Hosts,
             SubnetOf(network.Network() + static_cast<std::uint32_t>(block.Offset.Low),
                      block.Length),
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
    const TPlacement placement = PlaceBlocks(128, network.Length, asked);
    TIp6Plan plan;
    plan.Unplaced = placement.Unplaced;
    for (const TBlock& block : placement.Blocks)
        plan.Entries.push_back({block.Request, block.Request == 0 ? 0 : lengths[block.Request - 1],
                                TIp6Network{Add(network.Network(), block.Offset), block.Length}});
    return plan;
}
