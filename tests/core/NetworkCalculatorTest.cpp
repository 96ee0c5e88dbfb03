// The network calculator: mask and prefix length kept consistent, notifications, ownership.
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "IdNetworkCalculator.h"
#include "Reference.h"

namespace {

std::uint32_t MaskOf(std::uint32_t length) {
    return length == 0 ? 0 : ~0u << (32 - length);
}

std::string Dotted(std::uint32_t v) {
    return std::to_string(v >> 24) + "." + std::to_string(v >> 16 & 255) + "." +
           std::to_string(v >> 8 & 255) + "." + std::to_string(v & 255);
}

void ExpectMask(const TIdNetworkCalculator& calc, std::uint32_t length) {
    EXPECT_EQ(calc.NetworkMaskLength(), length);
    EXPECT_EQ(calc.NetworkMask().AsDoubleWord(), MaskOf(length));
    EXPECT_EQ(calc.NetworkMask().AsString(), Dotted(MaskOf(length)));
}

// A calculator that counts its notifications.
struct Observed {
    TIdNetworkCalculator calc{nullptr};
    int changes = 0;
    Observed() {
        calc.SetOnChange([this](TObject* sender) {
            EXPECT_EQ(sender, &calc);
            ++changes;
        });
    }
};

TEST(NetworkCalculatorTest, StartsWithFullMaskAndNeverSetAddress) {
    TIdNetworkCalculator calc(nullptr);
    ExpectMask(calc, 32);
    EXPECT_EQ(calc.NetworkMask().AsBinaryString(), std::string(32, '1'));
    EXPECT_EQ(calc.NetworkAddress().AsDoubleWord(), 0u);
    EXPECT_EQ(calc.NetworkAddress().AsString(), "");
    EXPECT_EQ(calc.NetworkAddress().AsBinaryString(), "");
    EXPECT_EQ(calc.Owner(), nullptr);
    EXPECT_EQ(calc.ClassName(), "TIdNetworkCalculator");
    EXPECT_FALSE(calc.OnChange());
    EXPECT_FALSE(calc.OnGenIPList());
}

TEST(NetworkCalculatorTest, MaskTextGivesItsLength) {
    const struct {
        const char* mask;
        std::uint32_t length;
    } cases[] = {
        {"255.255.255.0", 24}, {"0.0.0.0", 0},          {"255.255.255.255", 32},
        {"128.0.0.0", 1},      {"255.255.255.254", 31}, {"255.255.000.000", 16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mask);
        TIdNetworkCalculator calc(nullptr);
        calc.SetNetworkMaskLength(7);
        calc.NetworkMask().SetAsString(c.mask);
        ExpectMask(calc, c.length);
    }
}

TEST(NetworkCalculatorTest, EveryLengthRoundTripsThroughItsMask) {
    TIdNetworkCalculator byLength(nullptr);
    TIdNetworkCalculator byText(nullptr);
    TIdNetworkCalculator byNumber(nullptr);
    // Walk up then down so that each step changes the mask from a different previous one.
    for (int step = 0; step <= 65; ++step) {
        const auto n = static_cast<std::uint32_t>(step <= 32 ? step : 65 - step);
        SCOPED_TRACE(n);
        byLength.SetNetworkMaskLength(n);
        ExpectMask(byLength, n);
        byText.NetworkMask().SetAsString(byLength.NetworkMask().AsString());
        ExpectMask(byText, n);
        byNumber.NetworkMask().SetAsDoubleWord(MaskOf(n));
        ExpectMask(byNumber, n);
    }
}

TEST(NetworkCalculatorTest, NonContiguousMaskIsRefusedAndThePreviousMaskRestored) {
    const struct {
        const char* name;
        std::uint32_t previousLength;
        std::function<void(TIdNetworkCalculator&)> set;
    } cases[] = {
        {"text 255.0.255.0 after /24", 24,
         [](TIdNetworkCalculator& c) { c.NetworkMask().SetAsString("255.0.255.0"); }},
        {"text 0.0.0.1 after /0", 0,
         [](TIdNetworkCalculator& c) { c.NetworkMask().SetAsString("0.0.0.1"); }},
        {"number 0x7FFFFFFF after /32", 32,
         [](TIdNetworkCalculator& c) { c.NetworkMask().SetAsDoubleWord(0x7FFFFFFFu); }},
        {"number 255.255.255.253 after /31", 31,
         [](TIdNetworkCalculator& c) { c.NetworkMask().SetAsDoubleWord(0xFFFFFFFDu); }},
        {"binary 1010... after /1", 1,
         [](TIdNetworkCalculator& c) {
             c.NetworkMask().SetAsBinaryString("10100000000000000000000000000000");
         }},
        {"copy of 1.0.0.0 after /8", 8,
         [](TIdNetworkCalculator& c) {
             TIpProperty mask;
             mask.SetAsString("1.0.0.0");
             c.SetNetworkMask(&mask);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Observed o;
        o.calc.SetNetworkMaskLength(c.previousLength);
        o.changes = 0;
        EXPECT_EQ(Capture([&] { c.set(o.calc); }),
                  (Raised{Kind::EIdException, "Invalid network mask."}));
        ExpectMask(o.calc, c.previousLength);
        EXPECT_EQ(o.changes, 1); // from the nested run that restores the mask
    }
}

TEST(NetworkCalculatorTest, NotifiesOncePerChangeAndOnceMorePerWholeValueAssignment) {
    const auto copyOf = [](const char* text) {
        auto value = std::make_shared<TIpProperty>();
        value->SetAsString(text);
        return value;
    };
    const struct {
        const char* name;
        std::function<void(TIdNetworkCalculator&)> action;
        int changes;
        Kind raised = Kind::None;
    } cases[] = {
        {"address text changes", [](auto& c) { c.NetworkAddress().SetAsString("10.0.0.2"); }, 1},
        {"address number changes", [](auto& c) { c.NetworkAddress().SetAsDoubleWord(7); }, 1},
        {"address binary changes",
         [](auto& c) { c.NetworkAddress().SetAsBinaryString(std::string(32, '1')); }, 1},
        {"address set to the same value",
         [](auto& c) { c.NetworkAddress().SetAsString("10.0.0.1"); }, 0},
        {"address octet changes", [](auto& c) { c.NetworkAddress().SetByte4(9); }, 0},
        {"address text refused", [](auto& c) { c.NetworkAddress().SetAsString("10.0.0"); }, 0,
         Kind::Exception},
        {"mask text contiguous", [](auto& c) { c.NetworkMask().SetAsString("255.255.0.0"); }, 1},
        {"mask number contiguous", [](auto& c) { c.NetworkMask().SetAsDoubleWord(0); }, 1},
        {"mask set to the same value",
         [](auto& c) { c.NetworkMask().SetAsString("255.255.255.0"); }, 0},
        {"mask non-contiguous", [](auto& c) { c.NetworkMask().SetAsString("255.255.0.255"); }, 1,
         Kind::EIdException},
        {"mask text refused", [](auto& c) { c.NetworkMask().SetAsString("255.255.256.0"); }, 0,
         Kind::EIdException},
        {"length changes", [](auto& c) { c.SetNetworkMaskLength(30); }, 1},
        {"length changes to 0", [](auto& c) { c.SetNetworkMaskLength(0); }, 1},
        {"length set to the same value", [](auto& c) { c.SetNetworkMaskLength(24); }, 0},
        {"whole address, new value",
         [=](auto& c) { c.SetNetworkAddress(copyOf("10.0.0.2").get()); }, 2},
        {"whole address, same value",
         [=](auto& c) { c.SetNetworkAddress(copyOf("10.0.0.1").get()); }, 1},
        {"whole address, nil", [](auto& c) { c.SetNetworkAddress(nullptr); }, 1,
         Kind::EConvertError},
        {"whole mask, new contiguous",
         [=](auto& c) { c.SetNetworkMask(copyOf("255.255.255.128").get()); }, 2},
        {"whole mask, same value",
         [=](auto& c) { c.SetNetworkMask(copyOf("255.255.255.0").get()); }, 1},
        {"whole mask, nil", [](auto& c) { c.SetNetworkMask(nullptr); }, 1, Kind::EConvertError},
        // Refused inside the copy, before CopyFrom's own notification.
        {"whole mask, non-contiguous",
         [=](auto& c) { c.SetNetworkMask(copyOf("0.255.255.255").get()); }, 1, Kind::EIdException},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Observed o;
        o.calc.NetworkAddress().SetAsString("10.0.0.1");
        o.calc.SetNetworkMaskLength(24);
        o.changes = 0;
        EXPECT_EQ(Capture([&] { c.action(o.calc); }).kind, c.raised);
        EXPECT_EQ(o.changes, c.changes);
    }
}

TEST(NetworkCalculatorTest, WholeValueAssignmentCopiesIntoTheOwnedValues) {
    TIdNetworkCalculator calc(nullptr);
    TIpProperty* const address = &calc.NetworkAddress();
    TIpProperty* const mask = &calc.NetworkMask();
    TIpProperty value;
    value.SetAsString("255.255.240.0");
    calc.SetNetworkMask(&value);
    calc.SetNetworkAddress(&value);
    EXPECT_EQ(&calc.NetworkAddress(), address);
    EXPECT_EQ(&calc.NetworkMask(), mask);
    ExpectMask(calc, 20);
    EXPECT_EQ(calc.NetworkAddress().AsString(), "255.255.240.0");
    EXPECT_EQ(value.AsString(), "255.255.240.0");
}

TEST(NetworkCalculatorTest, IsAddressInNetwork) {
    TIdNetworkCalculator calc(nullptr);
    calc.NetworkAddress().SetAsString("192.168.1.77");
    const struct {
        std::uint32_t length;
        const char* text;
        bool inside;
        Raised raised;
    } cases[] = {
        {24, "192.168.1.200", true, {}},
        {24, "192.168.1.0", true, {}},
        {24, "192.168.2.1", false, {}},
        {24, "192.168.1.077", true, {}},
        {24, "192.168.1", false, {Kind::Exception, NotAnIp("192.168.1")}},
        {24, "192.168.1.256", false, {Kind::EIdException, NotAnIp("192.168.1.256")}},
        {0, "1.2.3.4", true, {}},
        {32, "192.168.1.77", true, {}},
        {32, "192.168.1.76", false, {}},
        {23, "192.168.0.1", true, {}},
        {23, "192.168.2.1", false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.length) + " " + c.text);
        calc.SetNetworkMaskLength(c.length);
        bool inside = !c.inside;
        EXPECT_EQ(Capture([&] { inside = calc.IsAddressInNetwork(c.text); }), c.raised);
        if (c.raised.kind == Kind::None) {
            EXPECT_EQ(inside, c.inside);
        }
        EXPECT_EQ(calc.NetworkAddress().AsString(), "192.168.1.77");
        ExpectMask(calc, c.length);
    }
}

TEST(NetworkCalculatorTest, IsOwnedAndDestroyedLikeAnyComponent) {
    struct Tracked : TIdNetworkCalculator {
        bool* destroyed;
        Tracked(TComponent* owner, bool* flag) : TIdNetworkCalculator(owner), destroyed(flag) {}
        ~Tracked() override { *destroyed = true; }
    };
    bool firstGone = false;
    bool secondGone = false;
    auto* owner = new TComponent(nullptr);
    auto* first = new Tracked(owner, &firstGone);
    auto* second = new Tracked(owner, &secondGone);
    first->SetName("NetCalc");
    first->SetTag(7);
    second->SetName("NetCalc2");
    first->NetworkAddress().SetAsString("10.0.0.1");

    EXPECT_EQ(first->Owner(), owner);
    ASSERT_EQ(owner->ComponentCount(), 2);
    EXPECT_EQ(owner->Components(0), first);
    EXPECT_EQ(owner->FindComponent("NetCalc2"), second);
    EXPECT_EQ(owner->FindComponent("NetCalc")->Tag(), 7);
    EXPECT_EQ(owner->FindComponent("NetCalc3"), nullptr);

    delete second; // leaves its owner's list
    EXPECT_TRUE(secondGone);
    EXPECT_EQ(owner->ComponentCount(), 1);
    EXPECT_EQ(owner->FindComponent("NetCalc2"), nullptr);

    delete owner;
    EXPECT_TRUE(firstGone);
}

} // namespace
