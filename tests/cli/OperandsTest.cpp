// The command line's grammar and messages: NETWORK operands, stream lines, the split length,
// the host counts of a plan, and the refusals of split and plan.
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AddressBits.h"
#include "Operands.h"
#include "Raised.h"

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
        const std::optional<TNetworkText> text = NetworkOperand(c.operand);
        ASSERT_TRUE(text);
        EXPECT_EQ(text->Address, c.address);
        EXPECT_EQ(text->DottedMaskMode, c.dotted);
        EXPECT_EQ(text->Mask, c.mask);
        // The same as the two operands ADDRESS MASK with "/" before a prefix length.
        const std::string mask = (c.dotted ? "" : "/") + std::string(c.mask);
        const TNetworkText two = NetworkOperands(c.address, mask);
        EXPECT_EQ(ThroughTheWindow(text->Inputs()), ThroughTheWindow(two.Inputs()));
    }
    EXPECT_FALSE(NetworkOperand("10.0.0.1"));
    EXPECT_EQ(NetworkFormMessage("10.0.0.1"),
              "Očekávána síť ve tvaru ADRESA/MASKA nebo ADRESA MASKA, ne „10.0.0.1“.");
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
    if (line.Kind == TLineKind::ComputedIp6)
        return std::string(Ip6Text(line.Ip6Network.Address).View()) + " /" +
               std::to_string(line.Ip6Network.Length);
    if (line.Kind == TLineKind::Range)
        return std::string(DottedText(line.Range.First).View()) + "-" +
               std::string(DottedText(line.Range.Last).View());
    if (line.Kind == TLineKind::RangeIp6)
        return std::string(Ip6Text(line.Ip6Range.First).View()) + "-" +
               std::string(Ip6Text(line.Ip6Range.Last).View());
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
        {"IPv6, one operand", "2001:DB8::1/64", ComputedIp6, "2001:DB8::1/64", "2001:db8::1 /64"},
        {"IPv6, two operands", "\t::ffff:10.0.0.1  /96 ", ComputedIp6, "\t::ffff:10.0.0.1  /96 ",
         "::ffff:10.0.0.1 /96"},
        {"IPv6 without a length", "2001:db8::1", Refused, "2001:db8::1", form + "„2001:db8::1“."},
        {"IPv6 refused", "2001:db8::g/64", Refused, "2001:db8::g/64",
         "Neplatná adresa IPv6: „2001:db8::g“."},
        // A '-' without a '/' makes a range; with a '/' the line is a network's text.
        {"range", " 10.0.0.9 - 10.0.1.2", Range, " 10.0.0.9 - 10.0.1.2", "10.0.0.9-10.0.1.2"},
        {"IPv6 range", "fe80::1-fe80::ff", RangeIp6, "fe80::1-fe80::ff", "fe80::1-fe80::ff"},
        {"range backwards", "10.0.0.2-10.0.0.1", Refused, "10.0.0.2-10.0.0.1",
         "Rozsah končí před svým začátkem: „10.0.0.2-10.0.0.1“."},
        {"range of two families", "10.0.0.1-::1", Refused, "10.0.0.1-::1",
         "Rozsah spojuje adresy IPv4 a IPv6: „10.0.0.1-::1“."},
        {"range's bad address", "10.0.0.1-x", Refused, "10.0.0.1-x",
         "The string x does not translate into a valid IP."},
        {"range's zone", "fe80::1%eth0-fe80::2", Refused, "fe80::1%eth0-fe80::2",
         "Adresa IPv6 nesmí mít zónu: „fe80::1%eth0“. Síť se počítá bez zóny, ta určuje jen "
         "rozhraní jednoho počítače."},
        {"dash in a network", "10.0.0.1/-8", Refused, "10.0.0.1/-8",
         "Neplatná maska. Možný rozsah je 1-30."},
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

TEST(ReadSplitLength, TakesNOrSlashNFrom1To30) {
    EXPECT_EQ(ReadSplitLength("26"), 26u);
    EXPECT_EQ(ReadSplitLength("/24"), 24u);
    EXPECT_EQ(ReadSplitLength("1"), 1u);
    EXPECT_EQ(ReadSplitLength("030"), 30u);
    const auto range = [](const char* text) {
        return "Neplatná délka prefixu pro dělení: „" + std::string(text) +
               "“. Možný rozsah je 1-30.";
    };
    for (const char* text :
         {"0", "31", "32", "-1", "", "/", "2x", " 26", "99999999999999999999999"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(Capture([&] { ReadSplitLength(text); }), (Raised{Kind::Exception, range(text)}));
    }
    // A dotted mask as the window reads masks, of a length a split takes.
    EXPECT_EQ(ReadSplitLength("255.255.255.192"), 26u);
    EXPECT_EQ(ReadSplitLength("128.0.0.0"), 1u);
    for (const char* text :
         {"255.255.255.254", "0.0.0.0", "255.0.255.0", "255.255.255", "a.b.c.d"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(Capture([&] { ReadSplitLength(text); }),
                  (Raised{Kind::Exception, "Neplatná maska pro dělení: „" + std::string(text) +
                                               "“. Možný rozsah je 1-30."}));
    }
}

TEST(PlanListOfFile, JoinsLinesAndSkipsCommentsAndBlankLines) {
    EXPECT_EQ(PlanListOfFile("# sites\n100, 50\r\n\n  /26 # lab\n20", "p.txt"), "100,50,/26,20");
    EXPECT_EQ(PlanListOfFile("", "p.txt"), "");
    EXPECT_EQ(Capture([] { PlanListOfFile("1\n# x\n10,,2\n", "p.txt"); }),
              (Raised{Kind::Exception, "p.txt:3: Prázdný požadavek v seznamu: „10,,2“."}));
}

// The IPv6 reading of a network's text: which family, what is taken, and what is refused
// with which message, the address before the length.
TEST(ReadIp6Network, TakesAnyAddressFormWithADecimalPrefixLength) {
    const std::string address = "Neplatná adresa IPv6: „";
    const std::string zone = "Adresa IPv6 nesmí mít zónu: „";
    const std::string zoneEnd =
        "“. Síť se počítá bez zóny, ta určuje jen rozhraní jednoho počítače.";
    const std::string mask = "Síť IPv6 se zadává jen délkou prefixu /N, ne maskou „";
    const std::string maskEnd = "“. Možný rozsah je 0-128.";
    const std::string length = "Neplatná délka prefixu IPv6: „";
    const std::string lengthEnd = "“. Možný rozsah je 0-128.";
    const struct {
        const char* address;
        bool dotted;
        const char* mask;
        std::string result; // "address /length", or the refusal
    } cases[] = {
        {"2001:db8::1", false, "64", "2001:db8::1 /64"},
        {"2001:0DB8:0000:0000:0000:0000:0000:0001", false, "128", "2001:db8::1 /128"},
        {"::", false, "0", ":: /0"},
        {"::ffff:192.0.2.1", false, "96", "::ffff:192.0.2.1 /96"},
        {"64:ff9b::192.0.2.33", false, "0096", "64:ff9b::c000:221 /96"},
        {"2001:db8:::1", false, "64", address + "2001:db8:::1“."},
        {"1:2:3:4:5:6:7:8:9", false, "64", address + "1:2:3:4:5:6:7:8:9“."},
        {"::ffff:256.0.0.1", false, "64", address + "::ffff:256.0.0.1“."},
        {"\x1b[2J::1", false, "64", address + "\x1b[2J::1“."},
        // A zone is named whole; an empty one or one after a bad address is bad text.
        {"fe80::1%eth0", false, "64", zone + "fe80::1%eth0" + zoneEnd},
        {"fe80::1%", false, "64", address + "fe80::1%“."},
        {"fe80::g%eth0", false, "64", address + "fe80::g%eth0“."},
        // The address is read first.
        {"2001:db8:::1", true, "255.0.0.0", address + "2001:db8:::1“."},
        {"2001:db8::", true, "255.255.0.0", mask + "255.255.0.0" + maskEnd},
        {"2001:db8::", true, "64", mask + "64" + maskEnd},
        {"2001:db8::", false, "ffff:ffff::", mask + "ffff:ffff::" + maskEnd},
        {"2001:db8::", false, "129", length + "129" + lengthEnd},
        {"2001:db8::", false, "", length + lengthEnd},
        {"2001:db8::", false, " 64", length + " 64" + lengthEnd},
        {"2001:db8::", false, "+64", length + "+64" + lengthEnd},
        {"2001:db8::", false, "0x40", length + "0x40" + lengthEnd},
        {"2001:db8::", false, "99999999999999999999999",
         length + "99999999999999999999999" + lengthEnd},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.address) + " " + c.mask);
        const TNetworkText text{c.address, c.dotted, c.mask};
        ASSERT_TRUE(IsIp6Network(text));
        TIp6Network network;
        std::string refusal;
        if (ReadIp6Network(text, network, refusal))
            EXPECT_EQ(std::string(Ip6Text(network.Address).View()) + " /" +
                          std::to_string(network.Length),
                      c.result);
        else
            EXPECT_EQ(refusal, c.result);
    }
    // The family is the address's: a ':' elsewhere leaves the text IPv4.
    EXPECT_FALSE(IsIp6Network({"10.0.0.1", false, "ff::"}));
    EXPECT_FALSE(IsIp6Network({"", false, "64"}));
}

TEST(ReadIp6SplitLength, TakesNOrSlashNFrom0To128) {
    EXPECT_EQ(ReadIp6SplitLength("64"), 64u);
    EXPECT_EQ(ReadIp6SplitLength("/128"), 128u);
    EXPECT_EQ(ReadIp6SplitLength("0"), 0u);
    for (const char* text : {"129", "-1", "", "/", "6 4", "99999999999999999999999"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(Capture([&] { ReadIp6SplitLength(text); }),
                  (Raised{Kind::Exception, "Neplatná délka prefixu pro dělení: „" +
                                               std::string(text) + "“. Možný rozsah je 0-128."}));
    }
}

TEST(ParseIp6PlanLengths, TakesPrefixLengthsOnly) {
    EXPECT_EQ(ParseIp6PlanLengths("/64, /56 ,/0,/128"),
              (std::vector<std::uint32_t>{64, 56, 0, 128}));
    const struct {
        const char* text;
        std::string message;
    } cases[] = {
        {"/64,100", "V plánu sítě IPv6 se požadavek zadává délkou prefixu /N, ne „100“."},
        {"/129", "Neplatná délka prefixu v plánu: „/129“. Možný rozsah je 0-128."},
        {"/x", "Neplatná délka prefixu v plánu: „/x“. Možný rozsah je 0-128."},
        {"/64,", "Neplatný seznam délek prefixu: „/64,“."},
        {"", "Neplatný seznam délek prefixu: „“."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Capture([&] { ParseIp6PlanLengths(c.text); }),
                  (Raised{Kind::Exception, c.message}));
    }
}

TEST(SplitTooShortMessage, NamesTheNetworkAndItsLength) {
    const TSubnetValues net24{ParseDottedQuad("10.0.0.0"), MaskOfLength(24), 24};
    const TSubnetValues net32{ParseDottedQuad("10.0.0.1"), MaskOfLength(32), 32};
    EXPECT_EQ(SplitTooShortMessage(net24, 23),
              "Síť 10.0.0.0/24 nelze rozdělit na sítě /23: délka prefixu musí být alespoň 24.");
    // A /32 (a dotted mask) is outside the lengths a split takes at all.
    EXPECT_EQ(SplitTooShortMessage(net32, 30),
              "Síť 10.0.0.1/32 nelze rozdělit: délka jejího prefixu je mimo rozsah 1-30.");
    // An IPv6 network by its network address.
    EXPECT_EQ(SplitTooShortMessage(TIp6Network{*ReadIp6Address("2001:db8::1"), 48}, 47),
              "Síť 2001:db8::/48 nelze rozdělit na sítě /47: délka prefixu musí být alespoň 48.");
}

TEST(ParsePlanRequests, ReadsHostCountsAndPrefixLengthsAndNamesTheBadItem) {
    EXPECT_EQ(ParsePlanRequests("100,50, 20 ,1"),
              (std::vector<TPlanRequest>{{100, 0}, {50, 0}, {20, 0}, {1, 0}}));
    EXPECT_EQ(ParsePlanRequests("18446744073709551614"),
              (std::vector<TPlanRequest>{{UINT64_MAX - 1, 0}}));
    EXPECT_EQ(ParsePlanRequests("/26, 100 ,/1,/030"),
              (std::vector<TPlanRequest>{{0, 26}, {100, 0}, {0, 1}, {0, 30}}));
    const auto bad = [](const char* item) {
        return "Neplatný počet hostitelů: „" + std::string(item) +
               "“. Počet musí být celé číslo od 1.";
    };
    const auto list = [](const char* text) {
        return "Neplatný seznam počtů hostitelů: „" + std::string(text) + "“.";
    };
    const auto length = [](const char* item) {
        return "Neplatná délka prefixu v plánu: „" + std::string(item) + "“. Možný rozsah je 1-30.";
    };
    const struct {
        const char* text;
        std::string message;
    } cases[] = {
        {"0", bad("0")},
        {"10,0", bad("0")},
        {"10,x", bad("x")},
        {"-5", bad("-5")},
        {"1.5", bad("1.5")},
        {"", list("")},
        {"10,", list("10,")},
        {"10,,2", list("10,,2")},
        {"/31", length("/31")},
        {"/0", length("/0")},
        {"/", length("/")},
        {"/ 24", length("/ 24")},
        {"24/", bad("24/")},
        // A count that would be quoted as another number is refused as too large.
        {"99999999999999999999999", "Počet hostitelů „99999999999999999999999“ je příliš velký."},
        {"18446744073709551615", "Počet hostitelů „18446744073709551615“ je příliš velký."}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Capture([&] { ParsePlanRequests(c.text); }),
                  (Raised{Kind::Exception, c.message}));
    }
}

TEST(UnplacedRequestMessage, NamesTheRequestAndTheNetwork) {
    const TSubnetValues net24{ParseDottedQuad("192.168.1.0"), MaskOfLength(24), 24};
    const struct {
        TSubnetValues network;
        std::vector<TPlanRequest> requests;
        TUnplacedRequest unplaced;
        const char* message;
    } cases[] = {
        {net24,
         {{255}},
         {1, 23},
         "Požadavek č. 1 (hostitelů: 255, síť /23) se do sítě 192.168.1.0/24 nevejde."},
        {net24,
         {{50}, {200}, {100}},
         {3, 25},
         "Požadavek č. 3 (hostitelů: 100, síť /25) se do sítě 192.168.1.0/24 nevejde."},
        {net24,
         {{62}, {62}, {62}, {62}, {1}},
         {5, 30},
         "Požadavek č. 5 (hostitelů: 1, síť /30) se do sítě 192.168.1.0/24 nevejde."},
        {{0, 0, 0},
         {{2147483647}},
         {1, 0},
         "Požadavek č. 1 (hostitelů: 2147483647) se do sítě 0.0.0.0/0 nevejde."},
        {{ParseDottedQuad("10.0.0.1"), MaskOfLength(31), 31},
         {{1}},
         {1, 30},
         "Požadavek č. 1 (hostitelů: 1, síť /30) se do sítě 10.0.0.0/31 nevejde."},
        // A prefix length names itself.
        {net24,
         {{0, 25}, {0, 25}, {0, 26}, {0, 25}},
         {4, 25},
         "Požadavek č. 4 (síť /25) se do sítě 192.168.1.0/24 nevejde."},
        {net24, {{0, 23}}, {1, 23}, "Požadavek č. 1 (síť /23) se do sítě 192.168.1.0/24 nevejde."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(UnplacedRequestMessage(c.network, c.requests, c.unplaced), c.message);
        // The plan names the same request.
        const TPlan plan = PlanSubnets(c.network, c.requests);
        ASSERT_TRUE(plan.Unplaced);
        EXPECT_EQ(plan.Unplaced->Request, c.unplaced.Request);
        EXPECT_EQ(plan.Unplaced->Length, c.unplaced.Length);
    }
}

TEST(UnplacedRequestMessage, NamesTheIp6RequestAndTheNetwork) {
    const TIp6Network network{*ReadIp6Address("2001:db8::"), 48};
    const std::vector<std::uint32_t> lengths{64, 49, 49, 49};
    const TIp6Plan plan = PlanIp6Subnets(network, lengths);
    ASSERT_TRUE(plan.Unplaced);
    EXPECT_EQ(UnplacedRequestMessage(network, lengths, *plan.Unplaced),
              "Požadavek č. 4 (síť /49) se do sítě 2001:db8::/48 nevejde.");
}

} // namespace
