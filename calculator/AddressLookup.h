// Whether an address lies in a set of addresses, asked once for every address of a log: the
// merged ranges of each family, sorted, with an index of IPv4's by the address's first 16
// bits, so that most IPv4 questions take one table read and a few comparisons.
#pragma once

#include <cstdint>
#include <vector>

#include "AddressSets.h"

class TAddressLookup {
public:
    /// The set the ranges cover (in any order, overlapping or not).
    TAddressLookup(std::vector<TIp4Range> ranges4, std::vector<TIp6Range> ranges6);

    /// address lies in one of the ranges.
    bool Covers(std::uint32_t address) const noexcept {
        const std::uint32_t bucket = address >> 16;
        // Ranges FBucketStart[bucket] .. FBucketStart[bucket + 1] are the ones that end in
        // the bucket, and the one after them may begin before the bucket and reach into it.
        std::uint32_t low = FBucketStart[bucket];
        std::uint32_t high = FBucketStart[bucket + 1];
        // The first range of these whose Last is not below address.
        while (low < high) {
            const std::uint32_t middle = low + (high - low) / 2;
            if (FRanges4[middle].Last < address)
                low = middle + 1;
            else
                high = middle;
        }
        return low < FRanges4.size() && FRanges4[low].First <= address;
    }

    /// address lies in one of the ranges.
    bool Covers(const TIp6Address& address) const noexcept;

    /// No range of either family: nothing is covered.
    bool Empty() const noexcept { return FRanges4.empty() && FRanges6.empty(); }

private:
    std::vector<TIp4Range> FRanges4; ///< merged
    std::vector<TIp6Range> FRanges6; ///< merged
    /// Index of the first range whose Last lies in the bucket of first 16 bits b or after it,
    /// for b = 0..65536.
    std::vector<std::uint32_t> FBucketStart;
};
