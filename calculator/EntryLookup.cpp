#include "EntryLookup.h"

#include <algorithm>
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

// An entry in the sweep: its first address, and the key that orders the entries covering a
// point, most specific first (the fewest addresses, then the first in the list).
template <class TAddress> struct TSweepEntry {
    TAddress First{};
    TSpan Span;
    std::uint32_t Index = 0;
};

// Cuts entries into segments from the start of the space: starts (ascending, the first 0) and
// the answer of each. A sweep over the boundaries (each entry's first address, and the one
// after its last) keeps the entries that cover the point in a heap, most specific on top;
// those that ended leave it when they come to the top.
template <class TAddress>
void Cut(std::span<const TAddressRange<TAddress>> entries, std::vector<TAddress>& starts,
         std::vector<std::uint32_t>& answers) {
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
        if (atStart || answers.back() != answer) {
            starts.push_back(point);
            answers.push_back(answer);
        }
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
// false, leaving starts and answers empty, at the first two entries that only partly
// overlap.
template <class TAddress>
bool CutNested(std::span<const TAddressRange<TAddress>> entries, std::vector<TAddress>& starts,
               std::vector<std::uint32_t>& answers) {
    struct TOrdered {
        TAddress First;
        TAddress Last;
        std::uint32_t Index;
    };
    std::vector<TOrdered> order(entries.size());
    for (std::uint32_t i = 0; i < entries.size(); ++i)
        order[i] = {entries[i].First, entries[i].Last, i};
    std::sort(order.begin(), order.end(), [](const TOrdered& a, const TOrdered& b) {
        if (a.First != b.First)
            return a.First < b.First;
        return a.Last != b.Last ? b.Last < a.Last : a.Index < b.Index;
    });
    starts.reserve(entries.size() + 1);
    answers.reserve(entries.size() + 1);
    // A segment from start answered by answer; one that begins where the last one began
    // replaces it, and one with the answer before it goes on the segment before.
    const auto segment = [&](const TAddress& start, std::uint32_t answer) {
        if (!starts.empty() && starts.back() == start) {
            starts.pop_back();
            answers.pop_back();
        }
        if (answers.empty() || answers.back() != answer) {
            starts.push_back(start);
            answers.push_back(answer);
        }
    };
    std::vector<TOrdered> open; // each inside the one below it
    const auto close = [&] {
        const TAddress last = open.back().Last;
        open.pop_back();
        if (!AddressStep::IsLargest(last))
            segment(AddressStep::Next(last),
                    open.empty() ? TEntryLookup::NoEntry : open.back().Index);
    };
    segment(TAddress{}, TEntryLookup::NoEntry);
    for (const TOrdered& e : order) {
        while (!open.empty() && open.back().Last < e.First)
            close();
        if (!open.empty()) {
            const TOrdered& outer = open.back();
            if (outer.Last < e.Last) {
                starts.clear();
                answers.clear();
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
    std::vector<std::uint32_t> starts4, answers4;
    if (!CutNested<std::uint32_t>(entries4, starts4, answers4))
        Cut<std::uint32_t>(entries4, starts4, answers4);
    if (!CutNested<TIp6Address>(entries6, FStarts6, FEntries6))
        Cut<TIp6Address>(entries6, FStarts6, FEntries6);
    FSegments4.resize(starts4.size());
    for (std::size_t i = 0; i < starts4.size(); ++i)
        FSegments4[i] = {starts4[i], answers4[i]};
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
    const auto after = std::upper_bound(FStarts6.begin(), FStarts6.end(), address);
    return FEntries6[static_cast<std::size_t>(after - FStarts6.begin()) - 1];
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
