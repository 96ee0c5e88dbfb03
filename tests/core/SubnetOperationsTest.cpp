// The operations on networks: split and plan, checked against plain 64-bit loops.
#include <algorithm>
#include <bit>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AddressBits.h"
#include "Ip6Address.h"
#include "SubnetOperations.h"

namespace {

// The network address/length.
TIp4Network Network(const char* address, std::uint32_t length) {
    return {ParseDottedQuad(address), MaskOfLength(length), length};
}

// Every subnet, by a plain 64-bit loop.
std::vector<TIp4Network> SubnetsByLoop(std::uint32_t network, std::uint32_t length,
                                       std::uint32_t subLength) {
    std::vector<TIp4Network> subnets;
    const std::uint64_t start = network & (length == 0 ? 0 : ~0u << (32 - length));
    const std::uint64_t end = start + (std::uint64_t{1} << (32 - length));
    const std::uint64_t step = std::uint64_t{1} << (32 - subLength);
    for (std::uint64_t at = start; at < end; at += step) {
        TIp4Network s;
        s.Address = static_cast<std::uint32_t>(at);
        s.Mask = static_cast<std::uint32_t>((std::uint64_t{1} << 32) - step);
        s.Length = subLength;
        subnets.push_back(s);
        // The window's arithmetic for each subnet, in 64 bits.
        EXPECT_EQ(s.Broadcast(), at + step - 1);
        EXPECT_EQ(s.First(), at + 1);
        EXPECT_EQ(s.Last(), at + step - 2);
        EXPECT_EQ(s.HostCount(), step - 2);
    }
    return subnets;
}

TEST(SplitNetwork, ListsEverySubnetInAddressOrder) {
    const struct {
        TIp4Network network;
        std::uint32_t length;
        std::uint64_t count;
    } cases[] = {
        {Network("192.168.1.77", 24), 26, 4},  {Network("192.168.1.77", 24), 24, 1},
        {Network("192.168.1.77", 24), 30, 64}, {Network("10.0.0.0", 8), 16, 256},
        {Network("172.16.5.4", 30), 30, 1},    {Network("0.0.0.0", 8), 20, 4096},
        {Network("128.0.0.0", 1), 1, 1},       {Network("255.255.255.0", 24), 30, 64},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.network.Address) + "/" + std::to_string(c.network.Length) +
                     " into " + std::to_string(c.length));
        const std::optional<TSplit> split = SplitNetwork(c.network, c.length);
        ASSERT_TRUE(split);
        ASSERT_EQ(split->Count, c.count);
        const std::vector<TIp4Network> expected =
            SubnetsByLoop(c.network.Address, c.network.Length, split->Length);
        ASSERT_EQ(expected.size(), split->Count);
        for (std::uint64_t i = 0; i < split->Count; ++i)
            ASSERT_EQ(split->At(i), expected[i]) << i;
    }
    // The largest: /1 into /30, checked at its ends without listing it.
    const std::optional<TSplit> big = SplitNetwork(Network("200.0.0.0", 1), 30);
    ASSERT_TRUE(big);
    EXPECT_EQ(big->Count, std::uint64_t{1} << 29);
    EXPECT_EQ(big->At(0), SubnetOf(0x80000000u, 30));
    EXPECT_EQ(big->At(big->Count - 1), SubnetOf(0xFFFFFFFCu, 30));
    EXPECT_EQ(SplitNetwork(Network("1.2.3.4", 0), 1)->Count, 2u);
}

TEST(SplitNetwork, RefusesLengthsShorterThanTheNetworks) {
    EXPECT_FALSE(SplitNetwork(Network("10.0.0.0", 24), 23));
    EXPECT_FALSE(SplitNetwork(Network("10.0.0.1", 32), 30));
    EXPECT_TRUE(SplitNetwork(Network("10.0.0.0", 24), 24));
}

// Checks a plan by plain 64-bit arithmetic: every request served by the smallest subnet
// that holds it, largest first from the start; then free space; all aligned, in address order,
// without gaps or overlaps, covering the network exactly.
void CheckPlan(const TIp4Network& network, const std::vector<std::uint64_t>& requests,
               const std::vector<TPlanEntry>& plan) {
    const std::uint64_t start = network.Network();
    const std::uint64_t end = start + (std::uint64_t{1} << (32 - network.Length));
    std::uint64_t at = start;
    std::uint64_t previousSize = UINT64_MAX;
    std::vector<bool> served(requests.size(), false);
    bool inFree = false;
    for (const TPlanEntry& e : plan) {
        const std::uint64_t size = std::uint64_t{1} << (32 - e.Subnet.Length);
        ASSERT_EQ(e.Subnet.Address, at);
        ASSERT_EQ(at % size, 0u) << "not aligned";
        ASSERT_EQ(e.Subnet.Mask, (std::uint64_t{1} << 32) - size);
        if (e.Request == 0) {
            inFree = true;
        } else {
            ASSERT_FALSE(inFree) << "a request after free space";
            ASSERT_LE(e.Request, requests.size());
            ASSERT_FALSE(served[e.Request - 1]);
            served[e.Request - 1] = true;
            const std::uint64_t hosts = requests[e.Request - 1];
            ASSERT_EQ(e.RequestedHosts, hosts);
            ASSERT_GE(e.Subnet.Length, 1u);
            ASSERT_LE(e.Subnet.Length, 30u);
            ASSERT_GE(size - 2, hosts);                                 // holds them
            ASSERT_TRUE(e.Subnet.Length == 30 || size / 2 - 2 < hosts); // the smallest that does
            ASSERT_LE(size, previousSize) << "not largest first";
            previousSize = size;
        }
        at += size;
    }
    ASSERT_EQ(at, end);
    ASSERT_TRUE(std::all_of(served.begin(), served.end(), [](bool b) { return b; }));
    // Free space as the fewest aligned blocks: no two neighbours could merge.
    for (std::size_t i = 1; i < plan.size(); ++i) {
        const TPlanEntry &a = plan[i - 1], &b = plan[i];
        if (a.Request == 0 && b.Request == 0 && a.Subnet.Length == b.Subnet.Length) {
            ASSERT_NE(a.Subnet.Address % (std::uint64_t{2} << (32 - a.Subnet.Length)), 0u);
        }
    }
}

TEST(PlanSubnets, ServesEachRequestLargestFirst) {
    const TIp4Network net24 = Network("192.168.1.77", 24);
    const auto entry = [](std::size_t request, std::uint64_t hosts, const char* address,
                          std::uint32_t length) {
        return TPlanEntry{request, hosts, Network(address, length)};
    };
    const struct {
        const char* name;
        std::vector<std::uint64_t> requests;
        std::vector<TPlanEntry> plan;
    } cases[] = {
        {"mixed with free rest",
         {20, 100, 1, 50},
         {entry(2, 100, "192.168.1.0", 25), entry(4, 50, "192.168.1.128", 26),
          entry(1, 20, "192.168.1.192", 27), entry(3, 1, "192.168.1.224", 30),
          entry(0, 0, "192.168.1.228", 30), entry(0, 0, "192.168.1.232", 29),
          entry(0, 0, "192.168.1.240", 28)}},
        {"exact fit",
         {126, 62, 62},
         {entry(1, 126, "192.168.1.0", 25), entry(2, 62, "192.168.1.128", 26),
          entry(3, 62, "192.168.1.192", 26)}},
        {"one size, in the order asked",
         {30, 17, 29},
         {entry(1, 30, "192.168.1.0", 27), entry(2, 17, "192.168.1.32", 27),
          entry(3, 29, "192.168.1.64", 27), entry(0, 0, "192.168.1.96", 27),
          entry(0, 0, "192.168.1.128", 25)}},
        {"one host takes a /30",
         {1},
         {entry(1, 1, "192.168.1.0", 30), entry(0, 0, "192.168.1.4", 30),
          entry(0, 0, "192.168.1.8", 29), entry(0, 0, "192.168.1.16", 28),
          entry(0, 0, "192.168.1.32", 27), entry(0, 0, "192.168.1.64", 26),
          entry(0, 0, "192.168.1.128", 25)}},
        {"whole network", {254}, {entry(1, 254, "192.168.1.0", 24)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TPlan plan = PlanSubnets(net24, c.requests);
        ASSERT_FALSE(plan.Unplaced);
        ASSERT_EQ(plan.Entries.size(), c.plan.size());
        for (std::size_t i = 0; i < plan.Entries.size(); ++i) {
            EXPECT_EQ(plan.Entries[i].Request, c.plan[i].Request) << i;
            EXPECT_EQ(plan.Entries[i].RequestedHosts, c.plan[i].RequestedHosts) << i;
            EXPECT_EQ(plan.Entries[i].Subnet, c.plan[i].Subnet) << i;
        }
        CheckPlan(net24, c.requests, plan.Entries);
    }
}

TEST(PlanSubnets, NamesTheFirstRequestThatFindsNoRoom) {
    const TIp4Network net24 = Network("192.168.1.0", 24);
    const struct {
        TIp4Network network;
        std::vector<std::uint64_t> requests;
        std::size_t request;  // the first, in the order of placing, that finds no room
        std::uint32_t length; // the prefix length it needs; 0: not even a /1 holds it
    } cases[] = {
        {net24, {255}, 1, 23},
        {net24, {50, 200, 100}, 3, 25},
        {net24, {62, 62, 62, 62, 1}, 5, 30},
        {Network("0.0.0.0", 0), {2147483647}, 1, 0},
        {Network("10.0.0.1", 31), {1}, 1, 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.request);
        const TPlan plan = PlanSubnets(c.network, c.requests);
        ASSERT_TRUE(plan.Unplaced);
        EXPECT_EQ(plan.Unplaced->Request, c.request);
        EXPECT_EQ(plan.Unplaced->Length, c.length);
        EXPECT_TRUE(plan.Entries.empty());
    }
    // The largest request there is: 2^31 - 2 hosts fill a /1.
    const std::vector<std::uint64_t> half{2147483646};
    const TPlan plan = PlanSubnets(Network("0.0.0.0", 0), half);
    ASSERT_EQ(plan.Entries.size(), 2u);
    EXPECT_EQ(plan.Entries[0].Subnet, SubnetOf(0, 1));
    EXPECT_EQ(plan.Entries[1].Subnet, SubnetOf(0x80000000u, 1));
}

// Generated networks and requests: every plan made passes the independent check, and a
// refusal happens exactly when the blocks, summed in 64 bits, exceed the network.
TEST(PlanSubnets, AgreesWithAnIndependentCheck) {
    std::mt19937 random(77);
    for (int i = 0; i < 3000; ++i) {
        const auto length = static_cast<std::uint32_t>(random() % 33);
        const TIp4Network network{static_cast<std::uint32_t>(random()), MaskOfLength(length),
                                  length};
        std::vector<std::uint64_t> requests(1 + random() % 6);
        for (std::uint64_t& r : requests)
            r = 1 + random() % (std::uint64_t{1} << (random() % 20));
        std::uint64_t total = 0;
        for (const std::uint64_t r : requests)
            total += std::max<std::uint64_t>(4, std::bit_ceil(r + 2));
        SCOPED_TRACE(i);
        const TPlan plan = PlanSubnets(network, requests);
        if (total <= (std::uint64_t{1} << (32 - length))) {
            ASSERT_FALSE(plan.Unplaced);
            CheckPlan(network, requests, plan.Entries);
        } else {
            ASSERT_TRUE(plan.Unplaced);
        }
    }
}

// Requests by prefix length beside host counts: a /N request takes a /N, ordered by size
// with the host counts; one larger than the network does not fit.
TEST(PlanSubnets, TakesPrefixLengthsBesideHostCounts) {
    const TIp4Network net24 = Network("192.168.1.0", 24);
    const std::vector<TPlanRequest> requests{{20, 0}, {0, 26}, {0, 30}, {100, 0}};
    const TPlan plan = PlanSubnets(net24, requests);
    ASSERT_FALSE(plan.Unplaced);
    const struct {
        std::size_t request;
        std::uint64_t hosts;
        std::uint32_t requestedLength;
        TIp4Network subnet;
    } expected[] = {
        {4, 100, 0, Network("192.168.1.0", 25)},  {2, 0, 26, Network("192.168.1.128", 26)},
        {1, 20, 0, Network("192.168.1.192", 27)}, {3, 0, 30, Network("192.168.1.224", 30)},
        {0, 0, 0, Network("192.168.1.228", 30)},  {0, 0, 0, Network("192.168.1.232", 29)},
        {0, 0, 0, Network("192.168.1.240", 28)},
    };
    ASSERT_EQ(plan.Entries.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(plan.Entries[i].Request, expected[i].request);
        EXPECT_EQ(plan.Entries[i].RequestedHosts, expected[i].hosts);
        EXPECT_EQ(plan.Entries[i].RequestedLength, expected[i].requestedLength);
        EXPECT_EQ(plan.Entries[i].Subnet, expected[i].subnet);
    }

    const std::vector<TPlanRequest> tooLarge{{0, 25}, {0, 23}};
    const TPlan refused = PlanSubnets(net24, tooLarge);
    ASSERT_TRUE(refused.Unplaced);
    EXPECT_EQ(refused.Unplaced->Request, 2u);
    EXPECT_EQ(refused.Unplaced->Length, 23u);
    EXPECT_TRUE(refused.Entries.empty());
}

TIp6Address Ip6(const char* text) {
    const std::optional<TIp6Address> address = ReadIp6Address(text);
    EXPECT_TRUE(address) << text;
    return address.value_or(TIp6Address{});
}

TEST(SplitIp6Network, StepsFromFirstToLastAcrossTheHalves) {
    const struct {
        TIp6Network network;
        std::uint32_t length;
        std::vector<const char*> subnets; // every subnet, or the first two and the last
        std::uint32_t countExponent;
    } cases[] = {
        {{Ip6("2001:db8::1"), 62},
         64,
         {"2001:db8::", "2001:db8:0:1::", "2001:db8:0:2::", "2001:db8:0:3::"},
         2},
        // The carry from the low half into the high half.
        {{Ip6("2001:db8:0:ff::"), 63},
         65,
         {"2001:db8:0:fe::", "2001:db8:0:fe:8000::", "2001:db8:0:ff::", "2001:db8:0:ff:8000::"},
         2},
        {{Ip6("::"), 0}, 128, {"::", "::1", "ffff:ffff:ffff:ffff:ffff:ffff:ffff:ffff"}, 128},
        {{Ip6("::"), 0}, 1, {"::", "8000::"}, 1},
        {{Ip6("ff02::1"), 128}, 128, {"ff02::1"}, 0},
        {{Ip6("2001:db8::"), 32},
         96,
         {"2001:db8::", "2001:db8::1:0:0", "2001:db8:ffff:ffff:ffff:ffff::"},
         64},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.subnets.front());
        const std::optional<TIp6Split> split = SplitIp6Network(c.network, c.length);
        ASSERT_TRUE(split);
        EXPECT_EQ(split->Length, c.length);
        EXPECT_EQ(split->CountExponent, c.countExponent);
        EXPECT_EQ(split->First, Ip6(c.subnets.front()));
        EXPECT_EQ(split->Last, Ip6(c.subnets.back()));
        const bool whole =
            c.countExponent < 8 && c.subnets.size() == (std::size_t{1} << c.countExponent);
        TIp6Address at = split->First;
        for (std::size_t i = 1; i < (whole ? c.subnets.size() : 2); ++i) {
            at = split->Next(at);
            EXPECT_EQ(at, Ip6(c.subnets[i])) << i;
        }
    }
    EXPECT_FALSE(SplitIp6Network({Ip6("2001:db8::"), 48}, 47));
    EXPECT_TRUE(SplitIp6Network({Ip6("::"), 0}, 0));
}

TEST(PlanIp6Subnets, PlacesLargestFirstThenTheFreeRest) {
    const TIp6Network net48{Ip6("2001:db8:5::77"), 48};
    const struct {
        const char* name;
        TIp6Network network;
        std::vector<std::uint32_t> lengths;
        std::vector<std::pair<std::size_t, TIp6Network>> plan;
    } cases[] = {
        {"mixed with free rest",
         net48,
         {64, 52, 56, 64},
         {{2, {Ip6("2001:db8:5::"), 52}},
          {3, {Ip6("2001:db8:5:1000::"), 56}},
          {1, {Ip6("2001:db8:5:1100::"), 64}},
          {4, {Ip6("2001:db8:5:1101::"), 64}},
          {0, {Ip6("2001:db8:5:1102::"), 63}},
          {0, {Ip6("2001:db8:5:1104::"), 62}},
          {0, {Ip6("2001:db8:5:1108::"), 61}},
          {0, {Ip6("2001:db8:5:1110::"), 60}},
          {0, {Ip6("2001:db8:5:1120::"), 59}},
          {0, {Ip6("2001:db8:5:1140::"), 58}},
          {0, {Ip6("2001:db8:5:1180::"), 57}},
          {0, {Ip6("2001:db8:5:1200::"), 55}},
          {0, {Ip6("2001:db8:5:1400::"), 54}},
          {0, {Ip6("2001:db8:5:1800::"), 53}},
          {0, {Ip6("2001:db8:5:2000::"), 51}},
          {0, {Ip6("2001:db8:5:4000::"), 50}},
          {0, {Ip6("2001:db8:5:8000::"), 49}}}},
        {"the whole space", {Ip6("::"), 0}, {0}, {{1, {Ip6("::"), 0}}}},
        {"free rest of the whole space",
         {Ip6("::"), 0},
         {1},
         {{1, {Ip6("::"), 1}}, {0, {Ip6("8000::"), 1}}}},
        {"no requests", {Ip6("fe80::1"), 127}, {}, {{0, {Ip6("fe80::"), 127}}}},
        {"host addresses",
         {Ip6("fe80::"), 126},
         {128, 127},
         {{2, {Ip6("fe80::"), 127}}, {1, {Ip6("fe80::2"), 128}}, {0, {Ip6("fe80::3"), 128}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TIp6Plan plan = PlanIp6Subnets(c.network, c.lengths);
        ASSERT_FALSE(plan.Unplaced);
        ASSERT_EQ(plan.Entries.size(), c.plan.size());
        for (std::size_t i = 0; i < c.plan.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(plan.Entries[i].Request, c.plan[i].first);
            EXPECT_EQ(plan.Entries[i].RequestedLength,
                      c.plan[i].first == 0 ? 0 : c.lengths[c.plan[i].first - 1]);
            EXPECT_EQ(plan.Entries[i].Subnet, c.plan[i].second);
        }
    }
}

TEST(PlanIp6Subnets, NamesTheFirstRequestThatFindsNoRoom) {
    const struct {
        TIp6Network network;
        std::vector<std::uint32_t> lengths;
        std::size_t request;
    } cases[] = {
        {{Ip6("2001:db8::"), 48}, {47}, 1},
        {{Ip6("2001:db8::"), 48}, {49, 64, 49, 64}, 2},
        {{Ip6("8000::"), 1}, {0}, 1},
        {{Ip6("::"), 0}, {1, 1, 128}, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.request);
        const TIp6Plan plan = PlanIp6Subnets(c.network, c.lengths);
        ASSERT_TRUE(plan.Unplaced);
        EXPECT_EQ(plan.Unplaced->Request, c.request);
        EXPECT_EQ(plan.Unplaced->Length, c.lengths[c.request - 1]);
        EXPECT_TRUE(plan.Entries.empty());
    }
}

// Generated IPv6 plans in networks small enough for 64-bit sums: they cover the network
// exactly, aligned and in address order, largest requests first; a refusal happens exactly
// when the requests add up to more than the network.
TEST(PlanIp6Subnets, AgreesWithAnIndependentCheck) {
    std::mt19937_64 random(66);
    for (int i = 0; i < 3000; ++i) {
        const auto length = static_cast<std::uint32_t>(70 + random() % 59);
        const TIp6Network network{{random(), random()}, length};
        std::vector<std::uint32_t> lengths(random() % 6);
        std::uint64_t total = 0;
        for (std::uint32_t& l : lengths) {
            l = static_cast<std::uint32_t>(length + random() % (129 - length));
            total += std::uint64_t{1} << (128 - l);
        }
        SCOPED_TRACE(i);
        const TIp6Plan plan = PlanIp6Subnets(network, lengths);
        if (total > (std::uint64_t{1} << (128 - length))) {
            ASSERT_TRUE(plan.Unplaced);
            continue;
        }
        ASSERT_FALSE(plan.Unplaced);
        std::uint64_t at = 0; // offset in the network, which lies in the low half
        std::uint32_t previous = 0;
        std::vector<bool> served(lengths.size());
        for (const TIp6PlanEntry& e : plan.Entries) {
            const std::uint64_t size = std::uint64_t{1} << (128 - e.Subnet.Length);
            ASSERT_EQ(e.Subnet.Address.High, network.Network().High);
            ASSERT_EQ(e.Subnet.Address.Low, network.Network().Low + at);
            ASSERT_EQ(e.Subnet.Address.Low % size, 0u) << "not aligned";
            if (e.Request != 0) {
                ASSERT_FALSE(served[e.Request - 1]);
                served[e.Request - 1] = true;
                ASSERT_EQ(e.Subnet.Length, lengths[e.Request - 1]);
                ASSERT_GE(e.Subnet.Length, previous) << "not largest first";
                previous = e.Subnet.Length;
            }
            at += size;
        }
        ASSERT_EQ(at, std::uint64_t{1} << (128 - length));
    }
}

} // namespace
