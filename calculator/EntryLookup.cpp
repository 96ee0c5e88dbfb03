#include "EntryLookup.h"

#include <algorithm>
#include <queue>
#include <utility>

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

// An entry in the sweep: its first address, and the key that orders the entries covering a
// point, most specific first (the fewest addresses, then the first in the list).
template <class TAddress> struct TSweepEntry {
    TAddress First{};
    TSpan Span;
    std::uint32_t Index = 0;
};

// Cuts entries into segments from the start of the space (ascending, the first at 0), each
// with its answer. A sweep over the boundaries (each entry's first address, and the one
// after its last) keeps the entries that cover the point in a heap, most specific on top;
// those that ended leave it when they come to the top.
template <class TAddress>
void Cut(std::span<const TAddressRange<TAddress>> entries,
         std::vector<TEntryLookup::TSegment<TAddress>>& segments) {
    std::vector<TSweepEntry<TAddress>> byFirst(entries.size());
    std::vector<TAddress> ends; // the address after each entry's last (none after the space)
    ends.reserve(entries.size());
    for (std::uint32_t i = 0; i < entries.size(); ++i) {
        byFirst[i] = {entries[i].First, SpanOf(entries[i]), i};
        if (!AddressStep::IsLargest(entries[i].Last))
            ends.push_back(AddressStep::Next(entries[i].Last));
    }
    std::sort(byFirst.begin(), byFirst.end(), [](const auto& a, const auto& b) {
        return a.First != b.First ? a.First < b.First : a.Index < b.Index;
    });
    std::sort(ends.begin(), ends.end());

    // The heap holds the entries begun, most specific on top: (span, index) and its last.
    struct TActive {
        TSpan Span;
        std::uint32_t Index;
        TAddress Last;
        bool operator<(const TActive& other) const noexcept { // less specific
            return Span != other.Span ? Span > other.Span : Index > other.Index;
        }
    };
    std::priority_queue<TActive> active;
    std::size_t nextFirst = 0, nextEnd = 0;
    bool atStart = true;
    TAddress point{};
    while (true) {
        while (nextFirst < byFirst.size() && byFirst[nextFirst].First == point) {
            const TSweepEntry<TAddress>& e = byFirst[nextFirst++];
            active.push({e.Span, e.Index, entries[e.Index].Last});
        }
        while (nextEnd < ends.size() && ends[nextEnd] == point)
            ++nextEnd;
        while (!active.empty() && active.top().Last < point)
            active.pop();
        const std::uint32_t answer = active.empty() ? TEntryLookup::NoEntry : active.top().Index;
        if (atStart || segments.back().Entry != answer)
            segments.push_back({point, answer});
        atStart = false;
        // The next boundary: the nearer of the next first address and the next end.
        const bool firsts = nextFirst < byFirst.size(), endsLeft = nextEnd < ends.size();
        if (!firsts && !endsLeft)
            break;
        point = !endsLeft || (firsts && byFirst[nextFirst].First < ends[nextEnd])
                    ? byFirst[nextFirst].First
                    : ends[nextEnd];
    }
}

// Cut for entries that nest (networks always do: two of them are disjoint or one holds the
// other): sorted by first address, the widest first, each is inside the ones still open
// before it, so a stack of them replaces the sweep's heap and its sort of the ends. Returns
// false, leaving segments empty, at the first two entries that only partly
// overlap.
template <class TAddress> struct TOrdered {
    TAddress First;
    TAddress Last;
    std::uint32_t Index;
};

// The order of CutNested: by first address, the widest first, then as listed.
template <class TAddress>
bool Precedes(const TOrdered<TAddress>& a, const TOrdered<TAddress>& b) noexcept {
    if (a.First != b.First)
        return a.First < b.First;
    return a.Last != b.Last ? b.Last < a.Last : a.Index < b.Index;
}

template <class TAddress> void SortNested(std::vector<TOrdered<TAddress>>& order) {
    std::sort(order.begin(), order.end(), Precedes<TAddress>);
}

// IPv4 by a stable radix sort of the first addresses, a byte a pass from the lowest (a byte
// every entry has alike takes no pass); the entries given in the list's order, those with one
// first address stay so, and only such runs (a few entries each) are sorted further.
void SortNested(std::vector<TOrdered<std::uint32_t>>& order) {
    const std::size_t size = order.size();
    if (size < 256) { // the counts would cost more than the sort
        std::sort(order.begin(), order.end(), Precedes<std::uint32_t>);
        return;
    }
    std::vector<TOrdered<std::uint32_t>> buffer(size);
    if (const TOrdered<std::uint32_t>* sorted = RadixSortByFirst(order.data(), buffer.data(), size);
        sorted != order.data())
        std::copy(sorted, sorted + size, order.data());
    for (std::size_t i = 0; i < size;) {
        std::size_t j = i + 1;
        while (j < size && order[j].First == order[i].First)
            ++j;
        if (j - i > 1)
            std::sort(order.begin() + static_cast<std::ptrdiff_t>(i),
                      order.begin() + static_cast<std::ptrdiff_t>(j), Precedes<std::uint32_t>);
        i = j;
    }
}

template <class TAddress>
bool CutNested(std::span<const TAddressRange<TAddress>> entries,
               std::vector<TEntryLookup::TSegment<TAddress>>& segments) {
    using TItem = TOrdered<TAddress>;
    std::vector<TItem> order(entries.size());
    for (std::uint32_t i = 0; i < entries.size(); ++i)
        order[i] = {entries[i].First, entries[i].Last, i};
    SortNested(order);
    segments.reserve(2 * entries.size() + 1); // an entry begins one and ends one at most
    // A segment from start answered by answer; one that begins where the last one began
    // replaces it, and one with the answer before it goes on the segment before.
    const auto segment = [&](const TAddress& start, std::uint32_t answer) {
        if (!segments.empty() && segments.back().Start == start)
            segments.pop_back();
        if (segments.empty() || segments.back().Entry != answer)
            segments.push_back({start, answer});
    };
    std::vector<TItem> open; // each inside the one below it
    const auto close = [&] {
        const TAddress last = open.back().Last;
        open.pop_back();
        if (!AddressStep::IsLargest(last))
            segment(AddressStep::Next(last),
                    open.empty() ? TEntryLookup::NoEntry : open.back().Index);
    };
    segment(TAddress{}, TEntryLookup::NoEntry);
    for (const TItem& e : order) {
        while (!open.empty() && open.back().Last < e.First)
            close();
        if (!open.empty()) {
            const TItem& outer = open.back();
            if (outer.Last < e.Last) {
                segments.clear();
                return false;
            }
            // The same addresses as an earlier entry, which stays the answer.
            if (outer.First == e.First && outer.Last == e.Last)
                continue;
        }
        open.push_back(e);
        segment(e.First, e.Index);
    }
    while (!open.empty())
        close();
    return true;
}

} // namespace

TEntryLookup::TEntryLookup(std::span<const TIp4Range> entries4,
                           std::span<const TIp6Range> entries6) {
    if (!CutNested<std::uint32_t>(entries4, FSegments4))
        Cut<std::uint32_t>(entries4, FSegments4);
    if (!CutNested<TIp6Address>(entries6, FSegments6))
        Cut<TIp6Address>(entries6, FSegments6);
    FBucket.resize(65537);
    std::uint32_t segment = 0;
    for (std::uint32_t bucket = 0; bucket < 65536; ++bucket) {
        const std::uint32_t start = bucket << 16;
        while (segment + 1 < FSegments4.size() && FSegments4[segment + 1].Start <= start)
            ++segment;
        FBucket[bucket] = segment;
    }
    // A bucket's addresses lie in its segment and those up to the next bucket's; the last
    // bucket's up to the last segment.
    FBucket[65536] = static_cast<std::uint32_t>(FSegments4.size() - 1);
}

std::uint32_t TEntryLookup::Find(const TIp6Address& address) const noexcept {
    // The last segment that begins at or before address.
    const auto after = std::upper_bound(
        FSegments6.begin(), FSegments6.end(), address,
        [](const TIp6Address& a, const TSegment<TIp6Address>& s) { return a < s.Start; });
    return (after - 1)->Entry;
}

void TEntryLookup::FindAll(std::span<const std::uint32_t> addresses,
                           std::span<std::uint32_t> entries) const noexcept {
    // Find's search, a step of each of Side searches in turn, every read asked for one turn
    // before it is made.
    constexpr std::size_t Side = 16;
    for (std::size_t from = 0; from < addresses.size(); from += Side) {
        const std::size_t count = std::min(Side, addresses.size() - from);
        const std::uint32_t* const address = addresses.data() + from;
        std::uint32_t low[Side], high[Side];
        for (std::size_t i = 0; i < count; ++i) {
            const std::uint32_t bucket = address[i] >> 16;
            low[i] = FBucket[bucket];
            high[i] = FBucket[bucket + 1];
            __builtin_prefetch(&FSegments4[low[i] + (high[i] - low[i] + 1) / 2]);
        }
        for (bool searching = true; searching;) {
            searching = false;
            for (std::size_t i = 0; i < count; ++i) {
                if (low[i] >= high[i])
                    continue;
                const std::uint32_t middle = low[i] + (high[i] - low[i] + 1) / 2;
                if (FSegments4[middle].Start <= address[i])
                    low[i] = middle;
                else
                    high[i] = middle - 1;
                __builtin_prefetch(&FSegments4[low[i] + (high[i] - low[i] + 1) / 2]);
                searching = true;
            }
        }
        for (std::size_t i = 0; i < count; ++i)
            entries[from + i] = FSegments4[low[i]].Entry;
    }
}
