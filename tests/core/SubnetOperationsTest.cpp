// The operations on networks behind the command line: operands, the numeric computation
// (checked against the window's ComputeSubnet), stream lines, split and plan (checked against
// plain 64-bit loops).
#include <algorithm>
#include <bit>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Raised.h"
#include "SubnetOperations.h"

namespace {

// What the window shows for inputs: its results, or the text of its error box or dialog.
struct WindowOutcome {
    std::optional<TSubnetValues> values;
    std::string message;
    bool operator==(const WindowOutcome&) const = default;
};

std::ostream& operator<<(std::ostream& os, const WindowOutcome& o) {
    if (!o.values)
        return os << "refused: " << o.message;
    return os << o.values->Address << " " << o.values->Mask << " /" << o.values->Length;
}

WindowOutcome ThroughTheWindow(const TSubnetInputs& inputs) {
    TSubnetForm form{inputs, {}};
    TFormCalculators calc;
    WindowOutcome outcome;
    if (ComputeAsWindow(form, calc, outcome.message)) {
        outcome.values = TSubnetValues{calc.NetCalc.NetworkAddress().AsDoubleWord(),
                                       calc.NetCalc.NetworkMask().AsDoubleWord(),
                                       calc.NetCalc.NetworkMaskLength()};
    }
    return outcome;
}

WindowOutcome ByValues(const TNetworkText& text) {
    WindowOutcome outcome;
    TSubnetValues values;
    if (ComputeSubnetValues(text, values, outcome.message))
        outcome.values = values;
    return outcome;
}

// The network of one NETWORK operand that the window computes.
TSubnetValues Network(const char* operand) {
    TSubnetValues values;
    std::string refusal;
    EXPECT_TRUE(ComputeSubnetValues(NetworkOperand(operand), values, refusal)) << refusal;
    return values;
}

struct OperandCase {
    const char* operand;
    const char* address;
    bool dotted;
    const char* mask;
};

TEST(NetworkOperand, OneOperandMeansWhatTwoMean) {
    const OperandCase cases[] = {
        {"192.168.1.5/24", "192.168.1.5", false, "24"},
        {"192.168.1.5/255.255.255.0", "192.168.1.5", true, "255.255.255.0"},
        {"10.0.0.0/0.0.0.0", "10.0.0.0", true, "0.0.0.0"},
        {"10.0.0.0/ 8", "10.0.0.0", false, " 8"},
        {"10.0.0.0/", "10.0.0.0", false, ""},
        {"10.0.0.0/31", "10.0.0.0", false, "31"},
        {"/24", "", false, "24"},
        {"1/2/3", "1", false, "2/3"},
        {"1.2.3.4/$18", "1.2.3.4", false, "$18"},
    };
    for (const OperandCase& c : cases) {
        SCOPED_TRACE(c.operand);
        const TNetworkText text = NetworkOperand(c.operand);
        EXPECT_EQ(text.Address, c.address);
        EXPECT_EQ(text.DottedMaskMode, c.dotted);
        EXPECT_EQ(text.Mask, c.mask);
        // The same as the two operands ADDRESS MASK with "/" before a prefix length.
        const std::string mask = (c.dotted ? "" : "/") + std::string(c.mask);
        const TNetworkText two = NetworkOperands(c.address, mask);
        EXPECT_EQ(ThroughTheWindow(text.Inputs()), ThroughTheWindow(two.Inputs()));
    }
    EXPECT_EQ(Capture([] { NetworkOperand("10.0.0.1"); }),
              (Raised{Kind::Exception, "Očekávána síť ve tvaru ADRESA/MASKA nebo ADRESA MASKA, "
                                       "ne „10.0.0.1“."}));
}

// The numeric computation gives the window's results and messages, case by case.
TEST(ComputeSubnetValues, AgreesWithTheWindow) {
    const char* const cases[][2] = {
        {"192.168.0.0", "255.255.255.0"},
        {"10.1.2.3", "/8"},
        {"10.1.2.3", "/30"},
        {"10.1.2.3", "/ 24"},
        {"1.1.1.1", "0.0.0.0"},
        {"10.0.0.5", "255.255.255.254"},
        {"255.255.255.255", "255.255.255.255"},
        {"010.0.0.1", "/$10"},
        {"10.0.0.0", "/0"},
        {"10.0.0.0", "/31"},
        {"10.0.0.0", "/-5"},
        {"10.0.0.0", "/abc"},
        {"10.0.0.0", "/"},
        {"10.0.0.0", "/24 "},
        {"abc", "/24"},
        {"", "255.255.255.0"},
        {"256.0.0.0", "/8"},
        {"10.0.0.0", "24"},
        {"10.0.0.0", "255.0.255.0"},
        {"abc", "255.0.255.0"},
        {"1.2.3", "/8"},
        {"10.0.0.1 ", "/8"},
        {"-1.0.0.0", "/8"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c[0]) + " " + c[1]);
        const TNetworkText text = NetworkOperands(c[0], c[1]);
        EXPECT_EQ(ByValues(text), ThroughTheWindow(text.Inputs()));
    }
    EXPECT_EQ(ByValues(NetworkOperands("10.0.0.0", "/31")).message,
              "Neplatná maska. Možný rozsah je 1-30.");
    EXPECT_EQ(ByValues(NetworkOperands("10.0.0.0", "/x")).message,
              "'x' is not a valid integer value.");
}

struct LineCase {
    const char* name;
    std::string line;
    TLineKind kind;
    std::string input;   // the line as echoed
    std::string network; // "address mask length" when computed; the message when refused
};

std::string Describe(const TStreamLine& line) {
    if (line.Kind == TLineKind::Refused)
        return line.Message;
    return std::to_string(line.Values.Address) + " " + std::to_string(line.Values.Mask) + " " +
           std::to_string(line.Values.Length);
}

TEST(ReadStreamLine, ReadsOneNetworkALine) {
    using namespace std::string_literals;
    using enum TLineKind;
    const std::string form = "Očekávána síť ve tvaru ADRESA/MASKA nebo ADRESA MASKA, ne ";
    const LineCase cases[] = {
        {"one operand", "10.0.0.1/8", Computed, "10.0.0.1/8", "167772161 4278190080 8"},
        {"two operands", "10.0.0.1 255.0.0.0", Computed, "10.0.0.1 255.0.0.0",
         "167772161 4278190080 8"},
        {"blanks around and between", " \t10.0.0.1 \t /8 \t", Computed, " \t10.0.0.1 \t /8 \t",
         "167772161 4278190080 8"},
        {"carriage return", "10.0.0.1/8\r", Computed, "10.0.0.1/8", "167772161 4278190080 8"},
        {"empty", "", Skipped, "", ""},
        {"blank", " \t ", Skipped, " \t ", ""},
        {"comment", "# 10.0.0.0/8", Skipped, "# 10.0.0.0/8", ""},
        {"indented comment", "  #", Skipped, "  #", ""},
        {"address only", "10.0.0.1", Refused, "10.0.0.1", form + "„10.0.0.1“."},
        {"three fields", "10.0.0.1 /8 x", Refused, "10.0.0.1 /8 x", form + "„10.0.0.1 /8 x“."},
        {"window's refusal", "abc/24", Refused, "abc/24",
         "The string abc does not translate into a valid IP."},
        {"range", "10.0.0.0/31", Refused, "10.0.0.0/31", "Neplatná maska. Možný rozsah je 1-30."},
        {"nul byte", "10.0.0.\0/8"s, Refused, "10.0.0.\0/8"s,
         "The string 10.0.0.\0 does not translate into a valid IP."s},
        {"trailing comment is no comment", "10.0.0.1/8 # x", Refused, "10.0.0.1/8 # x",
         form + "„10.0.0.1/8 # x“."},
    };
    TStreamLine line;
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.name);
        ReadStreamLine(c.line, line);
        EXPECT_EQ(line.Kind, c.kind);
        EXPECT_EQ(line.Input, c.input);
        if (c.kind != Skipped) {
            EXPECT_EQ(Describe(line), c.network);
        }
    }
}

TEST(ReadStreamLine, ALongLineIsRefusedWhole) {
    const std::string line = "10.0.0.1/" + std::string(1 << 20, '9');
    TStreamLine result;
    ReadStreamLine(line, result);
    EXPECT_EQ(result.Kind, TLineKind::Refused);
    EXPECT_EQ(result.Message, "'" + line.substr(9) + "' is not a valid integer value.");
}

// Every subnet, by a plain 64-bit loop.
std::vector<TSubnetValues> SubnetsByLoop(std::uint32_t network, std::uint32_t length,
                                         std::uint32_t subLength) {
    std::vector<TSubnetValues> subnets;
    const std::uint64_t start = network & (length == 0 ? 0 : ~0u << (32 - length));
    const std::uint64_t end = start + (std::uint64_t{1} << (32 - length));
    const std::uint64_t step = std::uint64_t{1} << (32 - subLength);
    for (std::uint64_t at = start; at < end; at += step) {
        TSubnetValues s;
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
        const char* network;
        const char* length;
        std::uint64_t count;
    } cases[] = {
        {"192.168.1.77/24", "26", 4},  {"192.168.1.77/24", "/24", 1},
        {"192.168.1.77/24", "30", 64}, {"10.0.0.0/255.0.0.0", "16", 256},
        {"172.16.5.4/30", "30", 1},    {"0.0.0.0/8", "20", 4096},
        {"128.0.0.0/1", "1", 1},       {"255.255.255.0/24", "30", 64},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.network) + " into " + c.length);
        const TSubnetValues network = Network(c.network);
        const TSplit split = SplitNetwork(network, c.length);
        ASSERT_EQ(split.Count, c.count);
        const std::vector<TSubnetValues> expected =
            SubnetsByLoop(network.Address, network.Length, split.Length);
        ASSERT_EQ(expected.size(), split.Count);
        for (std::uint64_t i = 0; i < split.Count; ++i)
            ASSERT_EQ(split.At(i), expected[i]) << i;
    }
    // The largest: /1 into /30, checked at its ends without listing it.
    const TSplit big = SplitNetwork(Network("200.0.0.0/1"), "30");
    EXPECT_EQ(big.Count, std::uint64_t{1} << 29);
    EXPECT_EQ(big.At(0), SubnetOf(0x80000000u, 30));
    EXPECT_EQ(big.At(big.Count - 1), SubnetOf(0xFFFFFFFCu, 30));
    EXPECT_EQ(SplitNetwork(Network("1.2.3.4/0.0.0.0"), "1").Count, 2u);
}

TEST(SplitNetwork, RefusesLengthsOutsideTheNetwork) {
    const TSubnetValues net24 = Network("10.0.0.0/24");
    const TSubnetValues net32 = Network("10.0.0.1/255.255.255.255");
    const auto range = [](const char* text) {
        return "Neplatná délka prefixu pro dělení: „" + std::string(text) +
               "“. Možný rozsah je 1-30.";
    };
    const struct {
        TSubnetValues network;
        const char* length;
        std::string message;
    } cases[] = {
        {net24, "0", range("0")},
        {net24, "31", range("31")},
        {net24, "32", range("32")},
        {net24, "-1", range("-1")},
        {net24, "", range("")},
        {net24, "/", range("/")},
        {net24, "2x", range("2x")},
        {net24, " 26", range(" 26")},
        {net24, "99999999999999999999999", range("99999999999999999999999")},
        {net24, "23",
         "Síť 10.0.0.0/24 nelze rozdělit na sítě /23: délka prefixu musí být "
         "alespoň 24."},
        {net32, "30",
         "Síť 10.0.0.1/32 nelze rozdělit na sítě /30: délka prefixu musí být "
         "alespoň 32."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        EXPECT_EQ(Capture([&] { SplitNetwork(c.network, c.length); }),
                  (Raised{Kind::Exception, c.message}));
    }
}

TEST(ParseHostCounts, ReadsTheListAndNamesTheBadItem) {
    EXPECT_EQ(ParseHostCounts("100,50, 20 ,1"), (std::vector<std::uint64_t>{100, 50, 20, 1}));
    EXPECT_EQ(ParseHostCounts("99999999999999999999999"), (std::vector<std::uint64_t>{UINT64_MAX}));
    const auto bad = [](const char* item) {
        return "Neplatný počet hostitelů: „" + std::string(item) +
               "“. Počet musí být celé číslo od 1.";
    };
    const auto list = [](const char* text) {
        return "Neplatný seznam počtů hostitelů: „" + std::string(text) + "“.";
    };
    const struct {
        const char* text;
        std::string message;
    } cases[] = {{"0", bad("0")},      {"10,0", bad("0")},      {"10,x", bad("x")},
                 {"-5", bad("-5")},    {"1.5", bad("1.5")},     {"", list("")},
                 {"10,", list("10,")}, {"10,,2", list("10,,2")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Capture([&] { ParseHostCounts(c.text); }), (Raised{Kind::Exception, c.message}));
    }
}

// Checks a plan by plain 64-bit arithmetic: every request served by the smallest subnet
// that holds it, largest first from the start; then free space; all aligned, in address order,
// without gaps or overlaps, covering the network exactly.
void CheckPlan(const TSubnetValues& network, const std::vector<std::uint64_t>& requests,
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
    const TSubnetValues net24 = Network("192.168.1.77/24");
    const auto entry = [](std::size_t request, std::uint64_t hosts, const char* subnet) {
        return TPlanEntry{request, hosts, Network(subnet)};
    };
    const struct {
        const char* name;
        std::vector<std::uint64_t> requests;
        std::vector<TPlanEntry> plan;
    } cases[] = {
        {"mixed with free rest",
         {20, 100, 1, 50},
         {entry(2, 100, "192.168.1.0/25"), entry(4, 50, "192.168.1.128/26"),
          entry(1, 20, "192.168.1.192/27"), entry(3, 1, "192.168.1.224/30"),
          entry(0, 0, "192.168.1.228/30"), entry(0, 0, "192.168.1.232/29"),
          entry(0, 0, "192.168.1.240/28")}},
        {"exact fit",
         {126, 62, 62},
         {entry(1, 126, "192.168.1.0/25"), entry(2, 62, "192.168.1.128/26"),
          entry(3, 62, "192.168.1.192/26")}},
        {"one size, in the order asked",
         {30, 17, 29},
         {entry(1, 30, "192.168.1.0/27"), entry(2, 17, "192.168.1.32/27"),
          entry(3, 29, "192.168.1.64/27"), entry(0, 0, "192.168.1.96/27"),
          entry(0, 0, "192.168.1.128/25")}},
        {"one host takes a /30",
         {1},
         {entry(1, 1, "192.168.1.0/30"), entry(0, 0, "192.168.1.4/30"),
          entry(0, 0, "192.168.1.8/29"), entry(0, 0, "192.168.1.16/28"),
          entry(0, 0, "192.168.1.32/27"), entry(0, 0, "192.168.1.64/26"),
          entry(0, 0, "192.168.1.128/25")}},
        {"whole network", {254}, {entry(1, 254, "192.168.1.0/24")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<TPlanEntry> plan = PlanSubnets(net24, c.requests);
        ASSERT_EQ(plan.size(), c.plan.size());
        for (std::size_t i = 0; i < plan.size(); ++i) {
            EXPECT_EQ(plan[i].Request, c.plan[i].Request) << i;
            EXPECT_EQ(plan[i].RequestedHosts, c.plan[i].RequestedHosts) << i;
            EXPECT_EQ(plan[i].Subnet, c.plan[i].Subnet) << i;
        }
        CheckPlan(net24, c.requests, plan);
    }
}

TEST(PlanSubnets, NamesTheFirstRequestThatFindsNoRoom) {
    const TSubnetValues net24 = Network("192.168.1.0/24");
    const struct {
        TSubnetValues network;
        std::vector<std::uint64_t> requests;
        const char* message;
    } cases[] = {
        {net24,
         {255},
         "Požadavek č. 1 (hostitelů: 255, síť /23) se do sítě 192.168.1.0/24 nevejde."},
        {net24,
         {50, 200, 100},
         "Požadavek č. 3 (hostitelů: 100, síť /25) se do sítě 192.168.1.0/24 nevejde."},
        {net24,
         {62, 62, 62, 62, 1},
         "Požadavek č. 5 (hostitelů: 1, síť /30) se do sítě 192.168.1.0/24 nevejde."},
        {Network("0.0.0.0/0.0.0.0"),
         {2147483647},
         "Požadavek č. 1 (hostitelů: 2147483647) se do sítě 0.0.0.0/0 nevejde."},
        {Network("10.0.0.1/255.255.255.254"),
         {1},
         "Požadavek č. 1 (hostitelů: 1, síť /30) se do sítě 10.0.0.0/31 nevejde."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(Capture([&] { PlanSubnets(c.network, c.requests); }),
                  (Raised{Kind::Exception, c.message}));
    }
    // The largest request there is: 2^31 - 2 hosts fill a /1.
    const std::vector<std::uint64_t> half{2147483646};
    const auto plan = PlanSubnets(Network("0.0.0.0/0.0.0.0"), half);
    ASSERT_EQ(plan.size(), 2u);
    EXPECT_EQ(plan[0].Subnet, SubnetOf(0, 1));
    EXPECT_EQ(plan[1].Subnet, SubnetOf(0x80000000u, 1));
}

// Generated networks and requests: every plan made passes the independent check, and a
// refusal happens exactly when the blocks, summed in 64 bits, exceed the network.
TEST(PlanSubnets, AgreesWithAnIndependentCheck) {
    std::mt19937 random(77);
    for (int i = 0; i < 3000; ++i) {
        const auto length = static_cast<std::uint32_t>(random() % 33);
        const TSubnetValues network{static_cast<std::uint32_t>(random()), MaskOfLength(length),
                                    length};
        std::vector<std::uint64_t> requests(1 + random() % 6);
        for (std::uint64_t& r : requests)
            r = 1 + random() % (std::uint64_t{1} << (random() % 20));
        std::uint64_t total = 0;
        for (const std::uint64_t r : requests)
            total += std::max<std::uint64_t>(4, std::bit_ceil(r + 2));
        SCOPED_TRACE(i);
        std::vector<TPlanEntry> plan;
        const Raised raised = Capture([&] { plan = PlanSubnets(network, requests); });
        if (total <= (std::uint64_t{1} << (32 - length))) {
            ASSERT_EQ(raised.kind, Kind::None) << raised;
            CheckPlan(network, requests, plan);
        } else {
            ASSERT_EQ(raised.kind, Kind::Exception);
        }
    }
}

} // namespace
