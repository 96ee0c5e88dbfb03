#include "AddressLookup.h"

#include <algorithm>

TAddressLookup::TAddressLookup(std::vector<TIp4Range> ranges4, std::vector<TIp6Range> ranges6)
    : FRanges4(std::move(ranges4)), FRanges6(std::move(ranges6)), FBucketStart(65537) {
    MergeRanges(FRanges4);
    MergeRanges(FRanges6);
    std::size_t range = 0;
    for (std::uint32_t bucket = 0; bucket <= 65536; ++bucket) {
        // Ranges that end before the bucket's first address are before it.
        const std::uint64_t first = std::uint64_t{bucket} << 16;
        while (range < FRanges4.size() && FRanges4[range].Last < first)
            ++range;
        FBucketStart[bucket] = static_cast<std::uint32_t>(range);
    }
}

bool TAddressLookup::Covers(const TIp6Address& address) const noexcept {
    // The first range whose Last is not below address.
    const auto found = std::lower_bound(
        FRanges6.begin(), FRanges6.end(), address,
        [](const TIp6Range& range, const TIp6Address& a) { return range.Last < a; });
    return found != FRanges6.end() && found->First <= address;
}
