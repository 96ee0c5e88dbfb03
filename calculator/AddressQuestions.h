// Questions asked of address lists, on the ranges of AddressSets.h: how many networks and
// addresses a set holds (exactly, up to the 2^128 addresses of the whole IPv6 space), what
// one set adds to another and removes from it, and which entries of lists share an address.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <numeric>
#include <span>
#include <string>
#include <vector>

#include "AddressSets.h"

/// A count of addresses, 0 to 2^128: 129 bits as four 32-bit digits and a top bit, so that
/// the whole IPv6 space is exact.
class TAddressCount {
public:
    /// Adds the b - a + 1 addresses of a..b (a <= b).
    void AddSpan(std::uint32_t a, std::uint32_t b) noexcept { Add(0, std::uint64_t{b} - a + 1); }
    void AddSpan(const TIp6Address& a, const TIp6Address& b) noexcept {
        // b - a as (high, low), then + 1 added as a carry.
        const std::uint64_t low = b.Low - a.Low;
        const std::uint64_t high = b.High - a.High - (b.Low < a.Low ? 1 : 0);
        Add(high, low);
        Add(0, 1);
    }

    /// The count in decimal, every digit written out.
    std::string Text() const {
        std::array<std::uint32_t, 5> digits = {FTop, FDigits[3], FDigits[2], FDigits[1],
                                               FDigits[0]};
        // Long division by 10, the least significant decimal digit first, until nothing is
        // left; 2^128 has 39 digits.
        char text[40];
        std::size_t begin = sizeof text;
        do {
            std::uint64_t rest = 0;
            for (std::uint32_t& digit : digits) {
                const std::uint64_t value = rest << 32 | digit;
                digit = static_cast<std::uint32_t>(value / 10);
                rest = value % 10;
            }
            text[--begin] = static_cast<char>('0' + rest);
        } while (std::any_of(digits.begin(), digits.end(), [](std::uint32_t d) { return d; }));
        return std::string(text + begin, sizeof text - begin);
    }

    bool operator==(const TAddressCount&) const = default;

private:
    // Adds high * 2^64 + low.
    void Add(std::uint64_t high, std::uint64_t low) noexcept {
        const std::uint32_t parts[4] = {
            static_cast<std::uint32_t>(low), static_cast<std::uint32_t>(low >> 32),
            static_cast<std::uint32_t>(high), static_cast<std::uint32_t>(high >> 32)};
        std::uint64_t carry = 0;
        for (int i = 0; i < 4; ++i) {
            const std::uint64_t sum = std::uint64_t{FDigits[i]} + parts[i] + carry;
            FDigits[i] = static_cast<std::uint32_t>(sum);
            carry = sum >> 32;
        }
        FTop += static_cast<std::uint32_t>(carry);
    }

    std::uint32_t FDigits[4] = {}; ///< least significant first
    std::uint32_t FTop = 0;        ///< the bits above 2^128
};

/// How much a set holds: its fewest networks and the addresses they cover.
struct TSetSize {
    std::uint64_t Networks = 0;
    TAddressCount Addresses;
};

/// The size of a merged set of ranges.
template <class TAddress>
TSetSize SizeOfSet(std::span<const TAddressRange<TAddress>> ranges) noexcept {
    TSetSize size;
    for (const TAddressRange<TAddress>& range : ranges) {
        ForEachNetworkOfRange(range, [&](const TAddress&, std::uint32_t) { ++size.Networks; });
        size.Addresses.AddSpan(range.First, range.Last);
    }
    return size;
}

/// What a new set changes of an old one (both merged): the addresses it adds and those it
/// removes, each merged.
template <class TAddress> struct TSetChange {
    std::vector<TAddressRange<TAddress>> Added;
    std::vector<TAddressRange<TAddress>> Removed;
};

template <class TAddress>
TSetChange<TAddress> ChangeOfSet(std::span<const TAddressRange<TAddress>> oldSet,
                                 std::span<const TAddressRange<TAddress>> newSet) {
    return {SubtractRanges(newSet, oldSet), SubtractRanges(oldSet, newSet)};
}

/// How entry a relates to entry b when they share an address.
enum class TOverlapRelation {
    Same,     ///< the same addresses
    Contains, ///< a holds all of b
    Inside,   ///< b holds all of a
    Overlaps, ///< each holds addresses the other lacks
};

template <class TAddress>
TOverlapRelation RelationOf(const TAddressRange<TAddress>& a,
                            const TAddressRange<TAddress>& b) noexcept {
    if (a == b)
        return TOverlapRelation::Same;
    if (a.First <= b.First && b.Last <= a.Last)
        return TOverlapRelation::Contains;
    if (b.First <= a.First && a.Last <= b.Last)
        return TOverlapRelation::Inside;
    return TOverlapRelation::Overlaps;
}

/// Calls report(a, b) with a < b, indices into entries, for every pair of entries that share
/// an address, until it returns false (the answer is known, or its reader is gone). The pairs
/// come by the entry of each that starts later in address order (equal starts: the longer
/// first, then the lower index), each such entry's partners by index. One sweep over the
/// entries sorted by their first address keeps those still open, a heap by their last
/// address: time O(n log n) and the pairs, memory O(n), however the entries nest or chain.
/// Returns false when report stopped it.
template <class TAddress, class TReport>
bool ForEachOverlap(std::span<const TAddressRange<TAddress>> entries, TReport&& report) {
    std::vector<std::uint32_t> order(entries.size());
    std::iota(order.begin(), order.end(), std::uint32_t{0});
    const auto sweepOrder = [&](std::uint32_t a, std::uint32_t b) {
        const TAddressRange<TAddress>& x = entries[a];
        const TAddressRange<TAddress>& y = entries[b];
        if (x.First != y.First)
            return x.First < y.First;
        if (x.Last != y.Last)
            return y.Last < x.Last;
        return a < b;
    };
    std::sort(order.begin(), order.end(), sweepOrder);
    // A min-heap of the open entries by last address.
    const auto endsLater = [&](std::uint32_t a, std::uint32_t b) {
        return entries[b].Last < entries[a].Last;
    };
    std::vector<std::uint32_t> open;
    std::vector<std::uint32_t> partners;
    for (const std::uint32_t i : order) {
        while (!open.empty() && entries[open.front()].Last < entries[i].First) {
            std::pop_heap(open.begin(), open.end(), endsLater);
            open.pop_back();
        }
        // Every entry still open began no later than this one and ends no earlier.
        partners.assign(open.begin(), open.end());
        std::sort(partners.begin(), partners.end());
        for (const std::uint32_t j : partners) {
            if (!(j < i ? report(j, i) : report(i, j)))
                return false;
        }
        open.push_back(i);
        std::push_heap(open.begin(), open.end(), endsLater);
    }
    return true;
}
