// The questions of address lists (sizes, overlaps) and plans around used space, checked
// against plain loops over single addresses on small spaces and at the ends of each family.
#include <algorithm>
#include <random>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "AddressBits.h"
#include "AddressQuestions.h"
#include "SubnetOperations.h"

namespace {

constexpr TIp6Address Ip6Last{UINT64_MAX, UINT64_MAX};

TEST(AddressCount, IsExactUpToTheWholeIpv6Space) {
    const struct {
        std::vector<TIp6Range> ranges;
        const char* text;
    } cases[] = {
        {{}, "0"},
        {{{{0, 5}, {0, 5}}}, "1"},
        {{{{0, 0}, {0, UINT64_MAX}}}, "18446744073709551616"},
        {{{{1, 0}, {2, 0}}, {{3, UINT64_MAX}, {4, 1}}}, "18446744073709551620"},
        {{{{0, 0}, Ip6Last}}, "340282366920938463463374607431768211456"},
        {{{{0, 0}, {UINT64_MAX, UINT64_MAX - 1}}, {Ip6Last, Ip6Last}},
         "340282366920938463463374607431768211456"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(SizeOfSet<TIp6Address>(c.ranges).Addresses.Text(), c.text);
    }
    const std::vector<TIp4Range> whole4{{0, UINT32_MAX}};
    EXPECT_EQ(SizeOfSet<std::uint32_t>(whole4).Addresses.Text(), "4294967296");
    EXPECT_EQ(SizeOfSet<std::uint32_t>(whole4).Networks, 1u);
    // 0.0.0.1-255.255.255.254: 31 networks on each side of the middle.
    const std::vector<TIp4Range> inner{{1, UINT32_MAX - 1}};
    EXPECT_EQ(SizeOfSet<std::uint32_t>(inner).Networks, 62u);
    EXPECT_EQ(SizeOfSet<std::uint32_t>(inner).Addresses.Text(), "4294967294");
}

// Every pair that shares an address, by a loop over all pairs, with its relation.
TEST(ForEachOverlap, FindsEveryPairThatSharesAnAddressOnce) {
    using TPair = std::pair<std::uint32_t, std::uint32_t>;
    std::mt19937 random(24);
    for (int round = 0; round < 400; ++round) {
        std::vector<TIp4Range> entries(random() % 40);
        for (TIp4Range& e : entries) {
            // Near the ends of the space too.
            const std::uint32_t base = round % 3 == 0 ? UINT32_MAX - 63 : 0;
            const std::uint32_t first = base + random() % 64;
            e = {first, first + std::min<std::uint32_t>(random() % 16, UINT32_MAX - first)};
        }
        std::vector<TPair> expected;
        for (std::uint32_t a = 0; a < entries.size(); ++a)
            for (std::uint32_t b = a + 1; b < entries.size(); ++b)
                if (entries[a].First <= entries[b].Last && entries[b].First <= entries[a].Last)
                    expected.emplace_back(a, b);
        std::vector<TPair> found;
        ForEachOverlap<std::uint32_t>(entries, [&](std::uint32_t a, std::uint32_t b) {
            EXPECT_LT(a, b);
            found.emplace_back(a, b);
            return true;
        });
        std::sort(found.begin(), found.end());
        ASSERT_EQ(found, expected) << "round " << round;

        // The same entries at the top of the IPv6 space.
        std::vector<TIp6Range> entries6;
        for (const TIp4Range& e : entries)
            entries6.push_back({{UINT64_MAX, UINT64_MAX << 32 | e.First},
                                {UINT64_MAX, UINT64_MAX << 32 | e.Last}});
        found.clear();
        ForEachOverlap<TIp6Address>(entries6, [&](std::uint32_t a, std::uint32_t b) {
            found.emplace_back(a, b);
            return true;
        });
        std::sort(found.begin(), found.end());
        ASSERT_EQ(found, expected) << "round " << round;
    }

    const TIp4Range a{10, 20};
    EXPECT_EQ(RelationOf(a, a), TOverlapRelation::Same);
    EXPECT_EQ(RelationOf(a, TIp4Range{10, 15}), TOverlapRelation::Contains);
    EXPECT_EQ(RelationOf(a, TIp4Range{5, 20}), TOverlapRelation::Inside);
    EXPECT_EQ(RelationOf(a, TIp4Range{20, 30}), TOverlapRelation::Overlaps);
}

// The pairs in their order: by the entry that comes later in the sweep (by first address,
// equal starts the longer first, then by index), its partners by index; and no more pairs
// once the report says stop.
TEST(ForEachOverlap, GivesThePairsInSweepOrderAndStopsWhenAsked) {
    using TPair = std::pair<std::uint32_t, std::uint32_t>;
    const std::vector<TIp4Range> entries{{10, 20}, {10, 30}, {10, 15}, {5, 10}, {10, 20}};
    // Sweep: 3 {5,10}, 1 {10,30}, 0 {10,20}, 4 {10,20}, 2 {10,15}.
    const std::vector<TPair> expected{{1, 3}, {0, 1}, {0, 3}, {0, 4}, {1, 4},
                                      {3, 4}, {0, 2}, {1, 2}, {2, 3}, {2, 4}};
    std::vector<TPair> found;
    EXPECT_TRUE(ForEachOverlap<std::uint32_t>(entries, [&](std::uint32_t a, std::uint32_t b) {
        found.emplace_back(a, b);
        return true;
    }));
    EXPECT_EQ(found, expected);
    for (std::size_t stopAt = 1; stopAt <= expected.size(); ++stopAt) {
        SCOPED_TRACE(stopAt);
        found.clear();
        EXPECT_FALSE(ForEachOverlap<std::uint32_t>(entries, [&](std::uint32_t a, std::uint32_t b) {
            found.emplace_back(a, b);
            return found.size() < stopAt;
        }));
        EXPECT_EQ(found, std::vector<TPair>(expected.begin(), expected.begin() + stopAt));
    }
}

// Plans in a /24 with random addresses in use, against the rule by a loop over addresses:
// each request in placing order at the lowest aligned address whose block is wholly free.
// What is free afterwards is the free rest, exactly; no block lies on a used address.
TEST(PlanSubnets, PlacesAroundUsedAddressesByTheSameRule) {
    std::mt19937 engine(240);
    const auto random = [&engine](std::uint32_t n) {
        return static_cast<std::uint32_t>(engine() % n);
    };
    const std::uint32_t base = ParseDottedQuad("192.168.7.0");
    const TIp4Network network{base, MaskOfLength(24), 24};
    for (int round = 0; round < 2000; ++round) {
        std::vector<TIp4Range> used;
        for (std::uint32_t n = random(5); n > 0; --n) {
            const std::uint32_t first = base - 8 + random(270);
            used.push_back({first, first + random(24)});
        }
        MergeRanges(used);
        std::vector<TPlanRequest> requests(random(6));
        for (TPlanRequest& r : requests)
            r = random(2) ? TPlanRequest{1 + random(60), 0} : TPlanRequest{0, 23 + random(8)};

        std::vector<bool> free(256);
        for (std::uint32_t i = 0; i < 256; ++i)
            free[i] = std::none_of(used.begin(), used.end(), [&](const TIp4Range& u) {
                return u.First <= base + i && base + i <= u.Last;
            });
        const TPlan empty = PlanSubnets(network, requests);
        // The placing order and sizes, from the plan in an empty network.
        std::vector<std::pair<std::uint32_t, std::size_t>> order; // length, request
        for (const TPlanEntry& e : empty.Entries)
            if (e.Request != 0)
                order.emplace_back(e.Subnet.Length, e.Request);
        std::stable_sort(order.begin(), order.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });

        SCOPED_TRACE(round);
        const TPlan plan = PlanSubnets(network, requests, used);
        if (empty.Unplaced) {
            ASSERT_TRUE(plan.Unplaced);
            continue;
        }
        std::vector<std::pair<std::uint32_t, std::size_t>> expected; // offset, request
        bool placedAll = true;
        for (const auto& [length, request] : order) {
            const std::uint32_t size = 1u << (32 - length);
            // The lowest aligned block of this size whose every address is free.
            const auto allFree = [&](std::uint32_t first) {
                return std::find(free.begin() + first, free.begin() + first + size, false) ==
                       free.begin() + first + size;
            };
            std::uint32_t at = 0;
            while (at < 256 && !allFree(at))
                at += size;
            if (at >= 256) {
                placedAll = false;
                EXPECT_EQ(plan.Unplaced->Request, request);
                break;
            }
            std::fill(free.begin() + at, free.begin() + at + size, false);
            expected.emplace_back(at, request);
        }
        ASSERT_EQ(!plan.Unplaced, placedAll);
        if (!placedAll)
            continue;
        std::sort(expected.begin(), expected.end());
        std::vector<std::pair<std::uint32_t, std::size_t>> placed;
        std::vector<bool> freeRest(256);
        std::uint32_t previousEnd = 0;
        for (const TPlanEntry& e : plan.Entries) {
            const std::uint32_t at = e.Subnet.Network() - base;
            ASSERT_GE(at, previousEnd) << "not in address order";
            previousEnd = at + (1u << (32 - e.Subnet.Length));
            if (e.Request != 0)
                placed.emplace_back(at, e.Request);
            else
                std::fill(freeRest.begin() + at, freeRest.begin() + previousEnd, true);
        }
        EXPECT_EQ(placed, expected);
        EXPECT_EQ(freeRest, free);
    }
}

TEST(PlanIp6Subnets, PlacesAroundUsedAddresses) {
    const TIp6Network network{{0x20010db800000000u, 0}, 48};
    // The first /64 and the third are in use: the /63, placed first, goes to the fifth, and
    // the /64 to the second.
    const std::uint64_t n = 0x20010db800000000u;
    const std::vector<TIp6Range> used{{{n, 0}, {n, UINT64_MAX}}, {{n + 2, 0}, {n + 2, UINT64_MAX}}};
    const std::uint32_t lengths[] = {64, 63};
    const TIp6Plan plan = PlanIp6Subnets(network, lengths, used);
    ASSERT_FALSE(plan.Unplaced);
    ASSERT_GE(plan.Entries.size(), 3u);
    EXPECT_EQ(plan.Entries[0].Subnet, (TIp6Network{{n + 1, 0}, 64}));
    EXPECT_EQ(plan.Entries[0].Request, 1u);
    EXPECT_EQ(plan.Entries[1].Subnet, (TIp6Network{{n + 3, 0}, 64}));
    EXPECT_EQ(plan.Entries[1].Request, 0u);
    EXPECT_EQ(plan.Entries[2].Subnet, (TIp6Network{{n + 4, 0}, 63}));
    EXPECT_EQ(plan.Entries[2].Request, 2u);
    // A network wholly in use places nothing.
    const std::vector<TIp6Range> all{{{0, 0}, Ip6Last}};
    EXPECT_TRUE(PlanIp6Subnets(network, lengths, all).Unplaced);
}

} // namespace
