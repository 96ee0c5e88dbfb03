#include "EntryLookup.h"

#include <algorithm>
#include <numeric>
#include <queue>

namespace {

// The addresses a range holds less one, compared: (high, low) of Last - First.
struct TSpan {
    std::uint64_t High = 0;
    std::uint64_t Low = 0;
    auto operator<=>(const TSpan&) const = default;
};
TSpan SpanOf(const TIp4Range& range) noexcept {
    return {0, std::uint64_t{range.Last} - range.First};
}
TSpan SpanOf(const TIp6Range& range) noexcept {
    return {range.Last.High - range.First.High - (range.Last.Low < range.First.Low ? 1 : 0),
            range.Last.Low - range.First.Low};
}

// Cuts entries into segments from the start of the space: starts (ascending, the first 0) and
// the answer of each. A sweep over the boundaries (each entry's first address, and the one
// after its last) keeps the entries that cover the point in a heap, most specific on top;
// those that ended leave it when they come to the top.
template <class TAddress>
void Cut(std::span<const TAddressRange<TAddress>> entries, std::vector<TAddress>& starts,
         std::vector<std::uint32_t>& answers) {
    std::vector<std::uint32_t> byFirst(entries.size());
    std::iota(byFirst.begin(), byFirst.end(), 0u);
    std::stable_sort(byFirst.begin(), byFirst.end(), [&](std::uint32_t a, std::uint32_t b) {
        return entries[a].First < entries[b].First;
    });
    std::vector<TAddress> points;
    points.reserve(2 * entries.size() + 1);
    points.push_back(TAddress{});
    for (const TAddressRange<TAddress>& entry : entries) {
        points.push_back(entry.First);
        if (!AddressStep::IsLargest(entry.Last))
            points.push_back(AddressStep::Next(entry.Last));
    }
    std::sort(points.begin(), points.end());
    points.erase(std::unique(points.begin(), points.end()), points.end());

    const auto lessSpecific = [&](std::uint32_t a, std::uint32_t b) {
        const TSpan sa = SpanOf(entries[a]), sb = SpanOf(entries[b]);
        return sa != sb ? sa > sb : a > b;
    };
    std::priority_queue<std::uint32_t, std::vector<std::uint32_t>, decltype(lessSpecific)> active(
        lessSpecific);
    std::size_t next = 0;
    for (const TAddress& point : points) {
        while (next < byFirst.size() && entries[byFirst[next]].First == point)
            active.push(byFirst[next++]);
        while (!active.empty() && entries[active.top()].Last < point)
            active.pop();
        const std::uint32_t answer = active.empty() ? TEntryLookup::NoEntry : active.top();
        if (!answers.empty() && answers.back() == answer)
            continue;
        starts.push_back(point);
        answers.push_back(answer);
    }
}

} // namespace

TEntryLookup::TEntryLookup(std::span<const TIp4Range> entries4,
                           std::span<const TIp6Range> entries6) {
    Cut<std::uint32_t>(entries4, FStarts4, FEntries4);
    Cut<TIp6Address>(entries6, FStarts6, FEntries6);
    FBucket.resize(65537);
    std::uint32_t segment = 0;
    for (std::uint32_t bucket = 0; bucket < 65536; ++bucket) {
        const std::uint32_t start = bucket << 16;
        while (segment + 1 < FStarts4.size() && FStarts4[segment + 1] <= start)
            ++segment;
        FBucket[bucket] = segment;
    }
    // A bucket's addresses lie in its segment and those up to the next bucket's; the last
    // bucket's up to the last segment.
    FBucket[65536] = static_cast<std::uint32_t>(FStarts4.size() - 1);
}

std::uint32_t TEntryLookup::Find(const TIp6Address& address) const noexcept {
    // The last segment that begins at or before address.
    const auto after = std::upper_bound(FStarts6.begin(), FStarts6.end(), address);
    return FEntries6[static_cast<std::size_t>(after - FStarts6.begin()) - 1];
}
