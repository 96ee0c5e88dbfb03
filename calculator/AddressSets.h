// Sets of addresses of one family as ranges: the fewest networks that cover a range exactly,
// and the union, difference and intersection of lists of ranges. One template serves both
// families: IPv4 addresses as 32-bit numbers (8 bytes a range), IPv6 addresses as TIp6Address
// (32 bytes a range).
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <new>
#include <span>
#include <utility>
#include <vector>

#include "Ip6Address.h"

/// The addresses First..Last, both included (First <= Last).
template <class TAddress> struct TAddressRange {
    TAddress First{};
    TAddress Last{};

    bool operator==(const TAddressRange&) const = default;
};

using TIp4Range = TAddressRange<std::uint32_t>;
using TIp6Range = TAddressRange<TIp6Address>;

/// Ranges of both families: the entries of lists as read, or a set of addresses merged.
struct TFamilyRanges {
    std::vector<TIp4Range> Ipv4;
    std::vector<TIp6Range> Ipv6;
};

// The steps the set operations take on an address of either family.
namespace AddressStep {

/// The number of bits of an address: 32 or 128.
constexpr std::uint32_t Width(std::uint32_t) noexcept {
    return 32;
}
constexpr std::uint32_t Width(const TIp6Address&) noexcept {
    return 128;
}

/// The largest address there is.
constexpr bool IsLargest(std::uint32_t a) noexcept {
    return a == UINT32_MAX;
}
constexpr bool IsLargest(const TIp6Address& a) noexcept {
    return a.High == UINT64_MAX && a.Low == UINT64_MAX;
}

/// a + 1 and a - 1; never called past either end.
constexpr std::uint32_t Next(std::uint32_t a) noexcept {
    return a + 1;
}
constexpr TIp6Address Next(const TIp6Address& a) noexcept {
    return {a.High + (a.Low == UINT64_MAX ? 1 : 0), a.Low + 1};
}
constexpr std::uint32_t Previous(std::uint32_t a) noexcept {
    return a - 1;
}
constexpr TIp6Address Previous(const TIp6Address& a) noexcept {
    return {a.High - (a.Low == 0 ? 1 : 0), a.Low - 1};
}

/// The trailing zero bits of a; Width for 0.
constexpr std::uint32_t TrailingZeros(std::uint32_t a) noexcept {
    return static_cast<std::uint32_t>(std::countr_zero(a));
}
constexpr std::uint32_t TrailingZeros(const TIp6Address& a) noexcept {
    return a.Low != 0 ? static_cast<std::uint32_t>(std::countr_zero(a.Low))
                      : static_cast<std::uint32_t>(64 + std::countr_zero(a.High));
}

/// The bits needed for b - a + 1 addresses, rounded down: floor(log2(b - a + 1)) (a <= b);
/// Width when a..b is the whole space.
constexpr std::uint32_t FloorLog2Span(std::uint32_t a, std::uint32_t b) noexcept {
    const std::uint64_t count = std::uint64_t{b} - a + 1;
    return static_cast<std::uint32_t>(std::bit_width(count) - 1);
}
constexpr std::uint32_t FloorLog2Span(const TIp6Address& a, const TIp6Address& b) noexcept {
    const std::uint64_t low = b.Low - a.Low;
    const std::uint64_t high = b.High - a.High - (b.Low < a.Low ? 1 : 0);
    if (high == UINT64_MAX && low == UINT64_MAX)
        return 128;
    // (high, low) + 1
    const std::uint64_t low1 = low + 1;
    const std::uint64_t high1 = high + (low1 == 0 ? 1 : 0);
    return high1 != 0 ? static_cast<std::uint32_t>(127 - std::countl_zero(high1))
                      : static_cast<std::uint32_t>(63 - std::countl_zero(low1));
}

/// a with its lowest bits bits set: the last address of the block of 2^bits at a.
constexpr std::uint32_t LastOfBlock(std::uint32_t a, std::uint32_t bits) noexcept {
    return bits >= 32 ? UINT32_MAX : a | ((std::uint32_t{1} << bits) - 1);
}
constexpr TIp6Address LastOfBlock(const TIp6Address& a, std::uint32_t bits) noexcept {
    return a | ~Ip6MaskOfLength(128 - bits);
}

} // namespace AddressStep

/// Calls emit(network, prefixLength) for each of the fewest networks that cover range
/// exactly, in address order.
template <class TAddress, class TEmit>
void ForEachNetworkOfRange(const TAddressRange<TAddress>& range, TEmit&& emit) {
    using namespace AddressStep;
    const std::uint32_t width = Width(range.First);
    TAddress at = range.First;
    while (true) {
        // The largest block aligned at at that ends by range.Last.
        const std::uint32_t bits =
            std::min(at == TAddress{} ? width : TrailingZeros(at), FloorLog2Span(at, range.Last));
        emit(at, width - bits);
        const TAddress last = LastOfBlock(at, bits);
        if (last == range.Last)
            return;
        at = Next(last);
    }
}

/// Puts ranges in the order of their First (ranges with the same First in any order).
template <class TAddress> void SortByFirst(std::vector<TAddressRange<TAddress>>& ranges) {
    std::sort(ranges.begin(), ranges.end(),
              [](const TAddressRange<TAddress>& a, const TAddressRange<TAddress>& b) {
                  return a.First < b.First;
              });
}

/// Sorts size items stably by their 32-bit First, a byte a pass from the lowest (a byte that
/// every item has alike takes no pass), moving them between items and buffer (as large);
/// returns the one of the two that then holds them in order.
template <class T> T* RadixSortByFirst(T* items, T* buffer, std::size_t size) noexcept {
    if (size == 0)
        return items;
    std::size_t counts[4][256] = {};
    for (std::size_t i = 0; i < size; ++i)
        for (unsigned pass = 0; pass < 4; ++pass)
            ++counts[pass][items[i].First >> (8 * pass) & 255];
    T* from = items;
    T* to = buffer;
    for (unsigned pass = 0; pass < 4; ++pass) {
        std::size_t* const start = counts[pass];
        if (start[from[0].First >> (8 * pass) & 255] == size)
            continue;
        std::size_t offset = 0;
        for (std::size_t byte = 0; byte < 256; ++byte)
            offset += std::exchange(start[byte], offset);
        for (std::size_t i = 0; i < size; ++i)
            to[start[from[i].First >> (8 * pass) & 255]++] = from[i];
        std::swap(from, to);
    }
    return from;
}

/// The same for IPv4 by a radix sort, a byte of First a pass from the lowest: linear time
/// where a comparison sort of a million ranges costs most of a merge. A byte that every range
/// has alike takes no pass.
inline void SortByFirst(std::vector<TIp4Range>& ranges) {
    const std::size_t size = ranges.size();
    const auto compare = [](const TIp4Range& a, const TIp4Range& b) { return a.First < b.First; };
    if (size < 256) { // the counts would cost more than the sort
        std::sort(ranges.begin(), ranges.end(), compare);
        return;
    }
    // A second copy of the ranges to sort into; where memory is too short for it, the sort in
    // place, as slow as it is.
    std::vector<TIp4Range> buffer;
    try {
        buffer.resize(size);
    } catch (const std::bad_alloc&) {
        std::sort(ranges.begin(), ranges.end(), compare);
        return;
    }
    if (RadixSortByFirst(ranges.data(), buffer.data(), size) != ranges.data())
        ranges.swap(buffer);
}

/// Sorts ranges and joins those that overlap or touch: afterwards they are apart from each
/// other, in address order (the union of the ranges, as the fewest ranges).
template <class TAddress> void MergeRanges(std::vector<TAddressRange<TAddress>>& ranges) {
    using namespace AddressStep;
    SortByFirst(ranges);
    std::size_t kept = 0;
    for (std::size_t i = 0; i < ranges.size(); ++i) {
        if (kept > 0) {
            TAddressRange<TAddress>& last = ranges[kept - 1];
            // Touching ranges join too: First right after Last.
            if (IsLargest(last.Last) || ranges[i].First <= Next(last.Last)) {
                last.Last = std::max(last.Last, ranges[i].Last);
                continue;
            }
        }
        ranges[kept++] = ranges[i];
    }
    ranges.resize(kept);
}

/// The addresses of a that are not in b (both merged), merged.
template <class TAddress>
std::vector<TAddressRange<TAddress>> SubtractRanges(std::span<const TAddressRange<TAddress>> a,
                                                    std::span<const TAddressRange<TAddress>> b) {
    using namespace AddressStep;
    std::vector<TAddressRange<TAddress>> result;
    std::size_t j = 0;
    for (const TAddressRange<TAddress>& range : a) {
        TAddress first = range.First;
        bool rest = true; // first..range.Last is still to be given out
        // The ranges of b that end before this one begins take nothing of it.
        while (j < b.size() && b[j].Last < first)
            ++j;
        std::size_t k = j;
        while (rest && k < b.size() && b[k].First <= range.Last) {
            if (first < b[k].First)
                result.push_back({first, Previous(b[k].First)});
            if (b[k].Last >= range.Last)
                rest = false;
            else
                first = Next(b[k].Last);
            ++k;
        }
        if (rest)
            result.push_back({first, range.Last});
    }
    return result;
}

/// The addresses in both a and b (both merged), merged.
template <class TAddress>
std::vector<TAddressRange<TAddress>> IntersectRanges(std::span<const TAddressRange<TAddress>> a,
                                                     std::span<const TAddressRange<TAddress>> b) {
    std::vector<TAddressRange<TAddress>> result;
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        const TAddress first = std::max(a[i].First, b[j].First);
        const TAddress last = std::min(a[i].Last, b[j].Last);
        if (first <= last)
            result.push_back({first, last});
        // The one that ends first has nothing more in common with the other list.
        if (a[i].Last < b[j].Last)
            ++i;
        else
            ++j;
    }
    return result;
}
