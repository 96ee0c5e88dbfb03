// The most specific entry of a list, against a loop over every entry for every address of a
// small stretch of the space and at the ends of each family; and the change of the networks a
// device holds.
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "EntryLookup.h"
#include "NetworkChange.h"

namespace {

constexpr TIp6Address Ip6Last{UINT64_MAX, UINT64_MAX};

__extension__ using TWide = unsigned __int128;

TWide SpanOf(const TIp4Range& e) {
    return e.Last - e.First;
}
TWide SpanOf(const TIp6Range& e) {
    const auto wide = [](const TIp6Address& a) { return (TWide{a.High} << 64) | a.Low; };
    return wide(e.Last) - wide(e.First);
}

// The entry with the fewest addresses that covers address; of equal ones, the first.
template <class TAddress>
std::uint32_t Slowly(const std::vector<TAddressRange<TAddress>>& entries, const TAddress& address) {
    std::uint32_t best = TEntryLookup::NoEntry;
    for (std::uint32_t i = 0; i < entries.size(); ++i) {
        const auto& e = entries[i];
        if (address < e.First || e.Last < address)
            continue;
        if (best == TEntryLookup::NoEntry || SpanOf(e) < SpanOf(entries[best]))
            best = i;
    }
    return best;
}

TEST(EntryLookup, AnswersAsEveryEntryComparedDoes) {
    std::mt19937 engine(32);
    const auto random = [&engine] { return static_cast<std::uint32_t>(engine()); };
    for (int trial = 0; trial < 200; ++trial) {
        SCOPED_TRACE(trial);
        // Nested, equal, touching and partly overlapping entries within 0..1023, beside the
        // two ends of the space; in every other trial only networks, which never partly
        // overlap.
        std::vector<TIp4Range> entries;
        const bool networks = trial % 2 == 1;
        const int count = 1 + static_cast<int>(random() % (networks ? 40 : 12));
        for (int i = 0; i < count; ++i) {
            if (networks) {
                const std::uint32_t size = 1u << (random() % 9);
                const std::uint32_t first = random() % 1024 / size * size;
                entries.push_back({first, first + size - 1});
            } else {
                const std::uint32_t first = random() % 1024;
                entries.push_back({first, first + random() % (random() % 2 ? 8 : 300)});
            }
            if (random() % 5 == 0)
                entries.push_back(entries[random() % entries.size()]);
        }
        if (trial % 4 == 0)
            entries.push_back({0, UINT32_MAX});
        if (trial % 3 == 0)
            entries.push_back({UINT32_MAX - 3, UINT32_MAX});
        const TEntryLookup lookup(entries, {});
        for (std::uint32_t a = 0; a < 1400; ++a)
            ASSERT_EQ(lookup.Find(a), Slowly(entries, a)) << "address " << a;
        // Side by side, in an order that is not the addresses', as Find one by one.
        std::vector<std::uint32_t> addresses;
        for (std::uint32_t a = 0; a < 1400; ++a)
            addresses.push_back(a % 2 ? a : UINT32_MAX - a);
        std::vector<std::uint32_t> found(addresses.size());
        lookup.FindAll(addresses, found);
        for (std::size_t i = 0; i < addresses.size(); ++i)
            ASSERT_EQ(found[i], lookup.Find(addresses[i])) << "address " << addresses[i];
        for (std::uint32_t a = UINT32_MAX - 8;; ++a) {
            ASSERT_EQ(lookup.Find(a), Slowly(entries, a)) << "address " << a;
            if (a == UINT32_MAX)
                break;
        }
        // The same entries high in IPv6 and up to its last address.
        std::vector<TIp6Range> entries6;
        for (const TIp4Range& e : entries)
            entries6.push_back({{UINT64_MAX, e.First == 0 ? 0 : UINT64_MAX - UINT32_MAX + e.First},
                                {UINT64_MAX, UINT64_MAX - UINT32_MAX + e.Last}});
        const TEntryLookup lookup6({}, entries6);
        for (std::uint32_t a = 0; a < 1400; ++a) {
            const TIp6Address address{UINT64_MAX, UINT64_MAX - UINT32_MAX + a};
            ASSERT_EQ(lookup6.Find(address), Slowly(entries6, address)) << "address " << a;
        }
        EXPECT_EQ(lookup6.Find(Ip6Last), Slowly(entries6, Ip6Last));
        EXPECT_EQ(lookup6.Find(TIp6Address{}), Slowly(entries6, TIp6Address{}));
    }
}

TEST(EntryLookup, NoEntriesCoverNothing) {
    const TEntryLookup lookup({}, {});
    EXPECT_EQ(lookup.Find(0u), TEntryLookup::NoEntry);
    EXPECT_EQ(lookup.Find(UINT32_MAX), TEntryLookup::NoEntry);
    EXPECT_EQ(lookup.Find(Ip6Last), TEntryLookup::NoEntry);
}

TEST(NetworkChange, RemovesAndAddsWholeEntries) {
    using TNet = TNetworkOf<std::uint32_t>;
    const struct {
        const char* name;
        std::vector<TNet> before, after, removed, added;
    } cases[] = {
        {"same", {{0, 8}, {1u << 24, 8}}, {{0, 8}, {1u << 24, 8}}, {}, {}},
        {"split", {{0, 8}}, {{0, 9}, {1u << 23, 9}}, {{0, 8}}, {{0, 9}, {1u << 23, 9}}},
        {"joined", {{0, 9}, {1u << 23, 9}}, {{0, 8}}, {{0, 9}, {1u << 23, 9}}, {{0, 8}}},
        {"gone and new", {{5, 32}}, {{7, 32}}, {{5, 32}}, {{7, 32}}},
        {"from nothing", {}, {{0, 0}}, {}, {{0, 0}}},
        {"to nothing", {{0, 0}}, {}, {{0, 0}}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto change = ChangeOfNetworks<std::uint32_t>(c.before, c.after);
        EXPECT_EQ(change.Removed, c.removed);
        EXPECT_EQ(change.Added, c.added);
    }
}

} // namespace
