// The subnet computation behind the compute button, the grouped binary text and the mask menu.
#include <bitset>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Reference.h"
#include "SubnetComputation.h"

namespace {

std::string Grouped(std::uint32_t v) {
    return ReferenceGroupBinary(ReferenceBinary(v));
}

// The window's components and inputs as the form definition leaves them.
class SubnetComputationTest : public testing::Test {
protected:
    SubnetComputationTest() {
        ApplyStoredSettings(NetCalc, NetCalc2);
        Form.Inputs = {"192.168.0.0", true, "255.255.255.0", "24"};
    }

    TComponent Owner{nullptr};
    TIdNetworkCalculator& NetCalc = *new TIdNetworkCalculator(&Owner);
    TIdNetworkCalculator& NetCalc2 = *new TIdNetworkCalculator(&Owner);
    TSubnetForm Form;
};

TEST_F(SubnetComputationTest, InitialInputsGiveTheFullResult) {
    ASSERT_TRUE(ComputeSubnet(Form, NetCalc, NetCalc2));
    const TSubnetResults expected{
        "192.168.0.0",   "11000000 . 10101000 . 00000000 . 00000000",
        "255.255.255.0", "11111111 . 11111111 . 11111111 . 00000000",
        "192.168.0.0",   "11000000 . 10101000 . 00000000 . 00000000",
        "192.168.0.255", "11000000 . 10101000 . 00000000 . 11111111",
        "192.168.0.1",   "11000000 . 10101000 . 00000000 . 00000001",
        "192.168.0.254", "11000000 . 10101000 . 00000000 . 11111110",
        "254",           "24",
    };
    EXPECT_EQ(Form.Results, expected);
    EXPECT_EQ(Form.Results, ReferenceResults(0xC0A80000u, 24));
    EXPECT_EQ(NetCalc.NetworkMaskLength(), 24u);
}

struct ComputeCase {
    const char* name;
    TSubnetInputs inputs;
    // Success: the shown texts (binary forms are covered by the generated check).
    const char* address = nullptr;
    const char* mask = nullptr;
    const char* network = nullptr;
    const char* broadcast = nullptr;
    const char* first = nullptr;
    const char* last = nullptr;
    const char* count = nullptr;
    const char* length = nullptr;
};

TEST_F(SubnetComputationTest, ComputesTheEdgeCases) {
    const auto dotted = [](const char* address, const char* mask) {
        return TSubnetInputs{address, true, mask, "unused"};
    };
    const auto prefix = [](const char* address, const char* length) {
        return TSubnetInputs{address, false, "unused", length};
    };
    const ComputeCase cases[] = {
        {"prefix 8", prefix("10.1.2.3", "8"), "10.1.2.3", "255.0.0.0", "10.0.0.0", "10.255.255.255",
         "10.0.0.1", "10.255.255.254", "16777214", "8"},
        {"prefix with a leading space", prefix("10.1.2.3", " 24"), "10.1.2.3", "255.255.255.0",
         "10.1.2.0", "10.1.2.255", "10.1.2.1", "10.1.2.254", "254", "24"},
        {"prefix 1", prefix("200.1.2.3", "1"), "200.1.2.3", "128.0.0.0", "128.0.0.0",
         "255.255.255.255", "128.0.0.1", "255.255.255.254", "2147483646", "1"},
        {"prefix 30 in hex", prefix("10.0.0.7", "$1E"), "10.0.0.7", "255.255.255.252", "10.0.0.4",
         "10.0.0.7", "10.0.0.5", "10.0.0.6", "2", "30"},
        {"dotted /0", dotted("10.1.2.3", "0.0.0.0"), "10.1.2.3", "0.0.0.0", "0.0.0.0",
         "255.255.255.255", "0.0.0.1", "255.255.255.254", "4294967294", "0"},
        {"dotted /31", dotted("10.0.0.5", "255.255.255.254"), "10.0.0.5", "255.255.255.254",
         "10.0.0.4", "10.0.0.5", "10.0.0.5", "10.0.0.4", "0", "31"},
        {"dotted /32", dotted("10.0.0.5", "255.255.255.255"), "10.0.0.5", "255.255.255.255",
         "10.0.0.5", "10.0.0.5", "10.0.0.6", "10.0.0.4", "0", "32"},
        {"first host wraps", dotted("255.255.255.255", "255.255.255.255"), "255.255.255.255",
         "255.255.255.255", "255.255.255.255", "255.255.255.255", "0.0.0.0", "255.255.255.254", "0",
         "32"},
        {"last host wraps", dotted("0.0.0.0", "255.255.255.255"), "0.0.0.0", "255.255.255.255",
         "0.0.0.0", "0.0.0.0", "0.0.0.1", "255.255.255.255", "0", "32"},
        {"leading zeros are re-formatted", dotted("192.168.000.010", "255.255.255.000"),
         "192.168.0.10", "255.255.255.0", "192.168.0.0", "192.168.0.255", "192.168.0.1",
         "192.168.0.254", "254", "24"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Form.Inputs = c.inputs;
        NetCalc2.SetNetworkMaskLength(30);
        ASSERT_TRUE(ComputeSubnet(Form, NetCalc, NetCalc2));
        const TSubnetResults& r = Form.Results;
        EXPECT_EQ(r.Address, c.address);
        EXPECT_EQ(r.Mask, c.mask);
        EXPECT_EQ(r.Network, c.network);
        EXPECT_EQ(r.Broadcast, c.broadcast);
        EXPECT_EQ(r.First, c.first);
        EXPECT_EQ(r.Last, c.last);
        EXPECT_EQ(r.HostCount, c.count);
        EXPECT_EQ(r.MaskLength, c.length);
        EXPECT_EQ(r.FirstBinary, Grouped(ParseDottedQuad(c.first)));
        // The inputs are never written, and the scratch calculator's mask is never touched.
        EXPECT_EQ(Form.Inputs.Mask, c.inputs.Mask);
        EXPECT_EQ(Form.Inputs.MaskLength, c.inputs.MaskLength);
        EXPECT_EQ(Form.Inputs.Address, c.inputs.Address);
        EXPECT_EQ(NetCalc2.NetworkMaskLength(), 30u);
        EXPECT_EQ(NetCalc2.NetworkMask().AsString(), "255.255.255.252");
    }
}

TEST_F(SubnetComputationTest, RefusedInputsLeaveThePreviousResults) {
    const struct {
        const char* name;
        TSubnetInputs inputs;
        Raised raised;             // Kind::None: refused for the range instead
        std::uint32_t lengthAfter; // NetCalc's prefix length afterwards
    } cases[] = {
        {"prefix 0", {"10.0.0.1", false, "", "0"}, {}, 24},
        {"prefix 31", {"10.0.0.1", false, "", "31"}, {}, 24},
        {"prefix -5", {"10.0.0.1", false, "", "-5"}, {}, 24},
        {"prefix $FFFFFFFF", {"10.0.0.1", false, "", "$FFFFFFFF"}, {}, 24},
        {"prefix int32 max", {"10.0.0.1", false, "", "2147483647"}, {}, 24},
        {"prefix abc",
         {"10.0.0.1", false, "", "abc"},
         {Kind::EConvertError, NotAnInteger("abc")},
         24},
        {"prefix empty", {"10.0.0.1", false, "", ""}, {Kind::EConvertError, NotAnInteger("")}, 24},
        {"prefix with a trailing space",
         {"10.0.0.1", false, "", "24 "},
         {Kind::EConvertError, NotAnInteger("24 ")},
         24},
        {"non-contiguous mask",
         {"10.0.0.1", true, "255.0.255.0", ""},
         {Kind::EIdException, "Invalid network mask."},
         24},
        {"mask that does not parse",
         {"10.0.0.1", true, "255.255.255", ""},
         {Kind::Exception, NotAnIp("255.255.255")},
         24},
        {"mask octet out of range",
         {"10.0.0.1", true, "255.255.255.256", ""},
         {Kind::EIdException, NotAnIp("255.255.255.256")},
         24},
        // The mask was accepted before the address failed, and stays.
        {"empty address", {"", true, "255.255.0.0", ""}, {Kind::Exception, NotAnIp("")}, 16},
        {"address abc", {"abc", false, "", "20"}, {Kind::Exception, NotAnIp("abc")}, 20},
        {"address octet out of range",
         {"10.0.0.300", true, "255.255.255.128", ""},
         {Kind::EIdException, NotAnIp("10.0.0.300")},
         25},
    };
    ASSERT_EQ(NotAnIp(""), "The string  does not translate into a valid IP.");
    ASSERT_TRUE(ComputeSubnet(Form, NetCalc, NetCalc2));
    const TSubnetResults before = Form.Results;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NetCalc.NetworkMask().SetAsString("255.255.255.0");
        NetCalc.NetworkAddress().SetAsString("192.168.0.0");
        NetCalc2.SetNetworkMaskLength(30);
        Form.Inputs = c.inputs;

        bool computed = true;
        EXPECT_EQ(Capture([&] { computed = ComputeSubnet(Form, NetCalc, NetCalc2); }), c.raised);
        if (c.raised.kind == Kind::None) {
            EXPECT_FALSE(computed);
        }
        EXPECT_EQ(Form.Results, before);
        EXPECT_EQ(NetCalc.NetworkMaskLength(), c.lengthAfter);
        EXPECT_EQ(NetCalc.NetworkMask().AsDoubleWord(), ~0u << (32 - c.lengthAfter));
        EXPECT_EQ(NetCalc.NetworkAddress().AsString(), "192.168.0.0");
        EXPECT_EQ(NetCalc2.NetworkMask().AsString(), "255.255.255.252");
        EXPECT_EQ(Form.Inputs.Mask, c.inputs.Mask);
        EXPECT_EQ(Form.Inputs.MaskLength, c.inputs.MaskLength);
    }
}

// The texts the window shows for refusals: the error box's text (a full stop after a
// message that ends in a letter) for errors raised, the range message for a prefix length
// outside 1..30.
TEST(ComputeAsWindowTest, GivesTheTextTheWindowShows) {
    const struct {
        TSubnetInputs inputs;
        std::string shown;
    } cases[] = {
        {{"10.0.0.1", false, "", "31"}, "Neplatná maska. Možný rozsah je 1-30."},
        {{"10.0.0.1", false, "", "abc"}, NotAnInteger("abc") + "."},
        {{"10.0.0.1", true, "255.0.255.0", ""}, "Invalid network mask."},
        {{"abc", true, "255.0.0.0", ""}, NotAnIp("abc")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        TSubnetForm form{c.inputs, {}};
        TFormCalculators calculators;
        std::string shown;
        EXPECT_FALSE(ComputeAsWindow(form, calculators, shown));
        EXPECT_EQ(shown, c.shown);
    }
}

// The numbers of a computation and the window's path: the same values, or the same text shown.
TEST(ComputeSubnetValuesTest, AgreesWithTheWindow) {
    const TNetworkText cases[] = {
        {"192.168.0.0", true, "255.255.255.0"},
        {"10.1.2.3", false, "8"},
        {"10.1.2.3", false, "30"},
        {"10.1.2.3", false, " 24"},
        {"1.1.1.1", true, "0.0.0.0"},
        {"10.0.0.5", true, "255.255.255.254"},
        {"255.255.255.255", true, "255.255.255.255"},
        {"010.0.0.1", false, "$10"},
        {"10.0.0.0", false, "0"},
        {"10.0.0.0", false, "31"},
        {"10.0.0.0", false, "-5"},
        {"10.0.0.0", false, "abc"},
        {"10.0.0.0", false, ""},
        {"10.0.0.0", false, "24 "},
        {"abc", false, "24"},
        {"", true, "255.255.255.0"},
        {"256.0.0.0", false, "8"},
        {"10.0.0.0", true, "24"},
        {"10.0.0.0", true, "255.0.255.0"},
        {"abc", true, "255.0.255.0"},
        {"1.2.3", false, "8"},
        {"10.0.0.1 ", false, "8"},
        {"-1.0.0.0", false, "8"},
    };
    for (const TNetworkText& text : cases) {
        SCOPED_TRACE(std::string(text.Address) + (text.DottedMaskMode ? " " : " /") +
                     std::string(text.Mask));
        TIp4Network values;
        std::string refusal;
        const bool computed = ComputeSubnetValues(text, values, refusal);

        TSubnetForm form{text.Inputs(), {}};
        TFormCalculators calculators;
        std::string shown;
        ASSERT_EQ(computed, ComputeAsWindow(form, calculators, shown));
        if (computed) {
            const TIdNetworkCalculator& net = calculators.NetCalc;
            EXPECT_EQ(values,
                      (TIp4Network{net.NetworkAddress().AsDoubleWord(),
                                   net.NetworkMask().AsDoubleWord(), net.NetworkMaskLength()}));
            EXPECT_EQ(ReferenceDotted(values.Last()), form.Results.Last);
            EXPECT_EQ(std::to_string(values.HostCount()), form.Results.HostCount);
        } else {
            EXPECT_EQ(refusal, shown);
        }
    }
    TIp4Network values;
    std::string refusal;
    EXPECT_FALSE(ComputeSubnetValues({"10.0.0.0", false, "31"}, values, refusal));
    EXPECT_EQ(refusal, "Neplatná maska. Možný rozsah je 1-30.");
    EXPECT_FALSE(ComputeSubnetValues({"10.0.0.0", false, "x"}, values, refusal));
    EXPECT_EQ(refusal, "'x' is not a valid integer value.");
}

// Over generated inputs, every text agrees with the independent 64-bit computation.
TEST_F(SubnetComputationTest, AgreesWithAnIndependentComputation) {
    std::mt19937 random(1995);
    for (int i = 0; i < 20000; ++i) {
        const auto address = static_cast<std::uint32_t>(random());
        const bool dottedMode = i % 2 == 1;
        // Prefix mode takes 1..30; dotted mode any contiguous mask, with the ends drawn often.
        const auto draw = static_cast<unsigned>(random() % 40);
        const unsigned ends[] = {0, 31, 32};
        const unsigned length = !dottedMode ? 1 + draw % 30 : draw <= 32 ? draw : ends[draw % 3];
        const std::uint32_t mask = length == 0 ? 0 : ~0u << (32 - length);
        Form.Inputs = {ReferenceDotted(address), dottedMode, ReferenceDotted(mask),
                       std::to_string(length)};
        SCOPED_TRACE(Form.Inputs.Address +
                     (dottedMode ? " mask " + Form.Inputs.Mask : " /" + Form.Inputs.MaskLength));
        ASSERT_TRUE(ComputeSubnet(Form, NetCalc, NetCalc2));
        ASSERT_EQ(Form.Results, ReferenceResults(address, length));
    }
}

TEST(GroupBinaryTest, JoinsFourGroupsOfEightCutByPosition) {
    const struct {
        std::string text, grouped;
    } cases[] = {
        {"11111111111111111111111100000000", "11111111 . 11111111 . 11111111 . 00000000"},
        {"", " .  .  . "},
        {"101", "101 .  .  . "},
        {"1111111100", "11111111 . 00 .  . "},
        {"1111111100000000", "11111111 . 00000000 .  . "},
        {std::string(33, '1'), "11111111 . 11111111 . 11111111 . 11111111"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(GroupBinary(c.text), c.grouped);
    }
}

TEST(MaskMenuTest, ListsLengths16To30WithASeparatorAfter23) {
    TIdNetworkCalculator NetCalc2(nullptr);
    NetCalc2.NetworkAddress().SetAsString("1.2.3.4");
    const std::vector<TMaskMenuEntry> menu = BuildMaskMenu(NetCalc2);

    ASSERT_EQ(menu.size(), 16u);
    for (std::size_t i = 0; i < menu.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(menu[i].IsSeparator(), i == 8);
        if (i == 8) {
            EXPECT_EQ(menu[i].Caption, "-");
            continue;
        }
        const unsigned n = static_cast<unsigned>(i < 8 ? 16 + i : 15 + i);
        EXPECT_EQ(menu[i].Tag, static_cast<int>(n));
        EXPECT_EQ(menu[i].Caption, ReferenceDotted(~0u << (32 - n)) + "/" + std::to_string(n) +
                                       " - pocet IP: " + std::to_string((1u << (32 - n)) - 2));
    }
    EXPECT_EQ(menu.front().Caption, "255.255.0.0/16 - pocet IP: 65534");
    EXPECT_EQ(menu[9].Caption, "255.255.255.0/24 - pocet IP: 254");
    EXPECT_EQ(menu.back().Caption, "255.255.255.252/30 - pocet IP: 2");

    EXPECT_EQ(NetCalc2.NetworkMaskLength(), 30u);
    EXPECT_EQ(NetCalc2.NetworkMask().AsString(), "255.255.255.252");
    EXPECT_EQ(NetCalc2.NetworkAddress().AsString(), "1.2.3.4");
}

} // namespace
