// Which entry of a list covers an address: the most specific one, asked once for every
// address of a file. The entries (networks and ranges, nested or overlapping) are cut into
// segments that each have one answer, so that a question costs what "is it covered at all"
// costs: a binary search, for IPv4 within the segments of the address's first 16 bits.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "AddressSets.h"

class TEntryLookup {
public:
    /// No entry covers the address.
    static constexpr std::uint32_t NoEntry = UINT32_MAX;

    /// The entries of each family, by their index in the list (fewer than NoEntry).
    TEntryLookup(std::span<const TIp4Range> entries4, std::span<const TIp6Range> entries6);

    /// The index of the entry that covers address with the fewest addresses (of equal ones,
    /// the first), or NoEntry.
    std::uint32_t Find(std::uint32_t address) const noexcept {
        const std::uint32_t bucket = address >> 16;
        // Segments FBucket[bucket] .. FBucket[bucket + 1] hold the bucket's addresses.
        std::uint32_t low = FBucket[bucket];
        std::uint32_t high = FBucket[bucket + 1];
        // The last segment that begins at or before address.
        while (low < high) {
            const std::uint32_t middle = low + (high - low + 1) / 2;
            if (FSegments4[middle].Start <= address)
                low = middle;
            else
                high = middle - 1;
        }
        return FSegments4[low].Entry;
    }
    std::uint32_t Find(const TIp6Address& address) const noexcept;

    /// Find of each address, into entries (as many): the searches go on side by side, so that
    /// the reads of a large list from memory overlap rather than wait one for another.
    void FindAll(std::span<const std::uint32_t> addresses,
                 std::span<std::uint32_t> entries) const noexcept;

    /// A stretch of addresses with one answer: from Start to the next segment's start - 1
    /// (the last one to the end of the space).
    template <class TAddress> struct TSegment {
        TAddress Start;
        std::uint32_t Entry;
    };

private:
    // Each family's segments, the first from 0; start and answer side by side, so that the
    // answer comes with the search's last read.
    std::vector<TSegment<std::uint32_t>> FSegments4;
    std::vector<TSegment<TIp6Address>> FSegments6;
    std::vector<std::uint32_t> FBucket; ///< 65,537: the segment that holds bucket << 16
};
