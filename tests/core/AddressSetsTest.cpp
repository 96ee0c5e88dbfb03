// Sets of addresses as ranges: networks of a range, union, difference and intersection,
// checked against sets of single addresses on small spaces and at both ends of each family.
#include <algorithm>
#include <bitset>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "AddressLookup.h"
#include "AddressSets.h"
#include "IdNetworkCalculator.h"

namespace {

// ASSERT_TRUE cannot be used in a function that returns a value. A text that does not parse
// therefore fails the test through EXPECT_TRUE and yields the default address, instead of reading
// an empty optional.
TIp6Address Ip6(const char* text) {
    const std::optional<TIp6Address> address = ReadIp6Address(text);
    EXPECT_TRUE(address) << text;
    return address.value_or(TIp6Address{});
}

// Keeps the networks in the order of the callbacks, so comparing the vectors also checks the order
// in which they are given.
template <class TAddress>
std::vector<std::pair<TAddress, std::uint32_t>> Networks(const TAddressRange<TAddress>& range) {
    std::vector<std::pair<TAddress, std::uint32_t>> networks;
    ForEachNetworkOfRange(range, [&](const TAddress& network, std::uint32_t length) {
        networks.emplace_back(network, length);
    });
    return networks;
}

// In the first case the ten addresses from .1 to .10 split into blocks of 1, 2, 4, 2 and 1. Each
// block is the largest that is aligned at its start and does not run past the end of the range.
TEST(ForEachNetworkOfRange, GivesTheFewestNetworksInAddressOrder) {
    using TNetworks = std::vector<std::pair<std::uint32_t, std::uint32_t>>;
    const auto ip = [](const char* text) { return ParseDottedQuad(text); };
    const struct {
        const char* first;
        const char* last;
        TNetworks networks;
    } cases[] = {
        {"192.168.0.1",
         "192.168.0.10",
         {{ip("192.168.0.1"), 32},
          {ip("192.168.0.2"), 31},
          {ip("192.168.0.4"), 30},
          {ip("192.168.0.8"), 31},
          {ip("192.168.0.10"), 32}}},
        {"10.0.0.0", "10.255.255.255", {{ip("10.0.0.0"), 8}}},
        {"0.0.0.0", "255.255.255.255", {{0, 0}}},
        {"255.255.255.255", "255.255.255.255", {{UINT32_MAX, 32}}},
        {"0.0.0.1", "255.255.255.254", {}}, // 62 networks, checked below
        {"128.0.0.0", "255.255.255.255", {{ip("128.0.0.0"), 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        const TIp4Range range{ip(c.first), ip(c.last)};
        const TNetworks networks = Networks(range);
        // An empty expected list means that only the general checks below apply to the case.
        if (!c.networks.empty()) {
            EXPECT_EQ(networks, c.networks);
        }
        // They cover the range exactly, each aligned, and no two neighbours of one length
        // could join into one network.
        std::uint64_t at = range.First;
        for (std::size_t i = 0; i < networks.size(); ++i) {
            const auto [network, length] = networks[i];
            // Length 0 gives 2^32 addresses, so the one being shifted must be 64 bits wide.
            const std::uint64_t size = std::uint64_t{1} << (32 - length);
            ASSERT_EQ(network, at);
            ASSERT_EQ(at % size, 0u);
            if (i > 0 && networks[i - 1].second == length) {
                ASSERT_NE(networks[i - 1].first % (2 * size), 0u);
            }
            at += size;
        }
        EXPECT_EQ(at, std::uint64_t{range.Last} + 1);
    }
    // Block sizes grow from 1 to 2^30 up to the middle of the space and shrink the same way after
    // it: 31 networks on each side.
    EXPECT_EQ(Networks(TIp4Range{1, UINT32_MAX - 1}).size(), 62u);

    using TNetworks6 = std::vector<std::pair<TIp6Address, std::uint32_t>>;
    EXPECT_EQ(Networks(TIp6Range{Ip6("::"), Ip6("ffff:ffff:ffff:ffff:ffff:ffff:ffff:ffff")}),
              (TNetworks6{{Ip6("::"), 0}}));
    // Across the two halves of an address.
    EXPECT_EQ(
        Networks(TIp6Range{Ip6("2001:db8:0:0:ffff:ffff:ffff:fffe"), Ip6("2001:db8:0:1::1")}),
        (TNetworks6{{Ip6("2001:db8:0:0:ffff:ffff:ffff:fffe"), 127}, {Ip6("2001:db8:0:1::"), 127}}));
    // Leaving out only the first address gives one block of each size from 2^0 to 2^127, hence 128
    // networks.
    EXPECT_EQ(
        Networks(TIp6Range{Ip6("::1"), Ip6("ffff:ffff:ffff:ffff:ffff:ffff:ffff:ffff")}).size(),
        128u);
    EXPECT_EQ(Networks(TIp6Range{Ip6("2001:db8::"), Ip6("2001:db8:ffff:ffff:ffff:ffff:ffff:ffff")}),
              (TNetworks6{{Ip6("2001:db8::"), 32}}));
}

// Small spaces where a set of single addresses is the reference: addresses 0..255 placed at
// the bottom of the family's space, or at its very top, or across the two halves of an IPv6
// address.
constexpr std::size_t Space = 256;
using TBits = std::bitset<Space>;

// Maps the indexes 0 to 255 of the small space to real addresses that start at Base. At is defined
// only by the specialisations below, so another address type needs its own.
template <class TAddress> struct TPlace {
    TAddress Base;
    TAddress At(std::size_t i) const;
};
// Base must leave room for 255 more addresses, or the sum wraps to the bottom of the space.
template <> std::uint32_t TPlace<std::uint32_t>::At(std::size_t i) const {
    return Base + static_cast<std::uint32_t>(i);
}
// A low half smaller than before the addition means it wrapped, so one is carried into the high
// half. With Base {7, UINT64_MAX - 128}, index 128 gives {7, UINT64_MAX} and index 129 gives {8,
// 0}.
template <> TIp6Address TPlace<TIp6Address>::At(std::size_t i) const {
    const std::uint64_t low = Base.Low + i;
    return {Base.High + (low < Base.Low ? 1 : 0), low};
}

// Tests each address against each range, with both ends included. The ranges may be unsorted or
// overlap, so this gives the reference for lists that are not merged yet.
template <class TAddress>
TBits BitsOf(const std::vector<TAddressRange<TAddress>>& ranges, const TPlace<TAddress>& place) {
    TBits bits;
    for (std::size_t i = 0; i < Space; ++i)
        for (const auto& r : ranges)
            bits[i] = bits[i] || (r.First <= place.At(i) && place.At(i) <= r.Last);
    return bits;
}

// Gives 0 to 7 ranges in no order, which may overlap, touch or repeat, so that MergeRanges has
// real work to do.
template <class TAddress>
std::vector<TAddressRange<TAddress>> RandomRanges(std::mt19937& random,
                                                  const TPlace<TAddress>& place) {
    std::vector<TAddressRange<TAddress>> ranges(random() % 8);
    for (auto& r : ranges) {
        std::size_t a = random() % Space, b = random() % Space;
        if (random() % 4 == 0) // a single address
            b = a;
        // A range needs First no greater than Last, but the two indexes are drawn independently.
        if (a > b)
            std::swap(a, b);
        r = {place.At(a), place.At(b)};
    }
    return ranges;
}

// Merged ranges: in address order, apart from each other (a gap between any two).
template <class TAddress> void ExpectMerged(const std::vector<TAddressRange<TAddress>>& ranges) {
    for (std::size_t i = 0; i < ranges.size(); ++i) {
        ASSERT_LE(ranges[i].First, ranges[i].Last);
        // The comparison is strict, so touching ranges fail as well: after a range that ends at 5,
        // the next may start at 7 but not at 6, where the two should have become one.
        if (i > 0) {
            ASSERT_LT(AddressStep::Next(ranges[i - 1].Last), ranges[i].First);
        }
    }
}

// The draws do not depend on the place, so the fixed seed gives the same index patterns at each
// one. A failure at one place alone then points to its position in the space. ASSERT inside
// ExpectMerged leaves only that helper, and the round here goes on.
template <class TAddress> void CheckSetOperations(const TPlace<TAddress>& place) {
    std::mt19937 random(5);
    for (int n = 0; n < 2000; ++n) {
        SCOPED_TRACE(n);
        auto a = RandomRanges(random, place), b = RandomRanges(random, place);
        // The reference bits are taken first because MergeRanges changes its argument in place.
        const TBits bitsA = BitsOf(a, place), bitsB = BitsOf(b, place);
        MergeRanges(a);
        MergeRanges(b);
        ExpectMerged(a);
        ASSERT_EQ(BitsOf(a, place), bitsA);
        // Both inputs are merged by now, and the result must come out merged too, not just hold
        // the right addresses.
        const auto difference = SubtractRanges<TAddress>(a, b);
        ExpectMerged(difference);
        ASSERT_EQ(BitsOf(difference, place), bitsA & ~bitsB);
        const auto intersection = IntersectRanges<TAddress>(a, b);
        ExpectMerged(intersection);
        ASSERT_EQ(BitsOf(intersection, place), bitsA & bitsB);
    }
}

TEST(AddressSets, UnionDifferenceAndIntersectionAsSetsOfAddresses) {
    // The places are the bottom and top of IPv4, then the bottom of IPv6, the carry between its
    // halves, and its top. At a top place index 255 is the last address of the family, so stepping
    // past the end of a range could wrap to zero.
    CheckSetOperations(TPlace<std::uint32_t>{0});
    CheckSetOperations(TPlace<std::uint32_t>{UINT32_MAX - (Space - 1)});
    CheckSetOperations(TPlace<TIp6Address>{});
    CheckSetOperations(TPlace<TIp6Address>{{7, UINT64_MAX - Space / 2}});
    CheckSetOperations(TPlace<TIp6Address>{{UINT64_MAX, UINT64_MAX - (Space - 1)}});
}

TEST(AddressSets, TheWholeSpace) {
    // The first range already reaches the last address, so looking for a neighbour at Last + 1
    // would wrap to 0. The two smaller ranges must vanish into it.
    std::vector<TIp4Range> all{{0, UINT32_MAX}, {5, 9}, {UINT32_MAX, UINT32_MAX}};
    MergeRanges(all);
    ASSERT_EQ(all, (std::vector<TIp4Range>{{0, UINT32_MAX}}));
    const std::vector<TIp4Range> middle{{1, UINT32_MAX - 1}};
    // Taking away all but the two end addresses must leave each as a range of its own.
    EXPECT_EQ(SubtractRanges<std::uint32_t>(all, middle),
              (std::vector<TIp4Range>{{0, 0}, {UINT32_MAX, UINT32_MAX}}));
    EXPECT_TRUE(SubtractRanges<std::uint32_t>(all, all).empty());
    EXPECT_EQ(IntersectRanges<std::uint32_t>(all, middle), middle);

    const TIp6Address top = Ip6("ffff:ffff:ffff:ffff:ffff:ffff:ffff:ffff");
    // The halves are given in reverse order and only touch, so they must be sorted and then joined
    // across the carry from the low to the high 64 bits.
    std::vector<TIp6Range> all6{{Ip6("8000::"), top},
                                {Ip6("::"), Ip6("7fff:ffff:ffff:ffff:ffff:ffff:ffff:ffff")}};
    MergeRanges(all6);
    EXPECT_EQ(all6, (std::vector<TIp6Range>{{Ip6("::"), top}}));
}

// IPv4's radix sort against a comparison sort, below and above the size it starts at, with
// Firsts that differ in every byte, in one byte only (the other passes left out) or not at all.
TEST(AddressSets, Ip4RangesSortedByFirst) {
    std::mt19937 random(3);
    const std::uint32_t varying[] = {0xFFFFFFFFu, 0x000000FFu, 0xFF000000u, 0x00FF0F00u, 0};
    for (const std::size_t size : {0, 1, 255, 256, 257, 5000}) {
        for (const std::uint32_t bits : varying) {
            SCOPED_TRACE(std::to_string(size) + " " + std::to_string(bits));
            std::vector<TIp4Range> ranges(size);
            for (TIp4Range& range : ranges) {
                range.First = 0x5A5A5A5Au ^ (random() & bits);
                range.Last = range.First + random() % 16;
            }
            std::vector<TIp4Range> expected = ranges;
            SortByFirst(ranges);
            EXPECT_TRUE(std::is_sorted(
                ranges.begin(), ranges.end(),
                [](const TIp4Range& a, const TIp4Range& b) { return a.First < b.First; }));
            // The same ranges, each once.
            const auto byBoth = [](const TIp4Range& a, const TIp4Range& b) {
                return std::pair(a.First, a.Last) < std::pair(b.First, b.Last);
            };
            std::sort(ranges.begin(), ranges.end(), byBoth);
            std::sort(expected.begin(), expected.end(), byBoth);
            EXPECT_EQ(ranges, expected);
        }
    }
}

// The lookup against a plain search of the ranges: at every edge of each range and of the
// index's 65,536 blocks, for ranges that start and end inside a block, span many and lie at
// both ends of the space.
TEST(AddressLookup, CoversExactlyTheAddressesOfTheRanges) {
    std::mt19937 random(23);
    // The fixed ranges cover both ends of the space and one short range that crosses from the
    // first block of 65,536 addresses into the second.
    std::vector<TIp4Range> ranges{{0, 0}, {UINT32_MAX - 3, UINT32_MAX}, {0x0000FFFF, 0x00010000}};
    for (int i = 0; i < 300; ++i) {
        const std::uint32_t first = random();
        // The shift varies with i, so sizes go from nearly the whole space down to 0 or 1; small
        // ranges stay inside a block and large ones span many.
        const std::uint32_t size = random() >> (i % 32);
        // The size is capped at the distance to the last address, so the end of the range cannot
        // wrap below its start.
        ranges.push_back({first, first + std::min(size, UINT32_MAX - first)});
    }
    std::vector<TIp6Range> ranges6{{Ip6("2001:db8::"), Ip6("2001:db8::ff")},
                                   {Ip6("::1"), Ip6("::1")}};
    // The lookup gets the ranges unsorted and overlapping, just as the plain search below reads
    // them.
    const TAddressLookup lookup(ranges, ranges6);
    const auto covered = [&](std::uint32_t a) {
        return std::any_of(ranges.begin(), ranges.end(),
                           [a](const TIp4Range& r) { return r.First <= a && a <= r.Last; });
    };
    std::vector<std::uint32_t> probes{1, UINT32_MAX - 4, 0xFFFF0000};
    // Probes both ends of each range, the addresses just outside, and the first and last address
    // of the blocks that hold the ends. At the edges of the space, First - 1 and Last + 1 wrap to
    // the other end, which is still a valid address to probe.
    for (const TIp4Range& r : ranges)
        for (const std::uint32_t a :
             {r.First, r.Last, r.First - 1, r.Last + 1, r.First & 0xFFFF0000, r.Last | 0xFFFF})
            probes.push_back(a);
    for (int i = 0; i < 10000; ++i)
        probes.push_back(random());
    for (const std::uint32_t a : probes)
        ASSERT_EQ(lookup.Covers(a), covered(a)) << a;

    EXPECT_TRUE(lookup.Covers(Ip6("2001:db8::80")));
    EXPECT_TRUE(lookup.Covers(Ip6("::1")));
    // This is the first address after the range ending at 2001:db8::ff, and :: below is the one
    // just before ::1.
    EXPECT_FALSE(lookup.Covers(Ip6("2001:db8::100")));
    EXPECT_FALSE(lookup.Covers(Ip6("::")));
    EXPECT_FALSE(TAddressLookup({}, {}).Covers(0u));
}

} // namespace
