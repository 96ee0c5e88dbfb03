// The address value: its four synchronised forms, the change notification and assignment.
#include <bitset>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "IdNetworkCalculator.h"
#include "Reference.h"

namespace {

std::string Dotted(std::uint32_t v) {
    return std::to_string(v >> 24) + "." + std::to_string(v >> 16 & 255) + "." +
           std::to_string(v >> 8 & 255) + "." + std::to_string(v & 255);
}

// Every form of ip describes v.
void ExpectForms(const TIpProperty& ip, std::uint32_t v) {
    EXPECT_EQ(ip.Byte1(), v >> 24);
    EXPECT_EQ(ip.Byte2(), v >> 16 & 255);
    EXPECT_EQ(ip.Byte3(), v >> 8 & 255);
    EXPECT_EQ(ip.Byte4(), v & 255);
    EXPECT_EQ(ip.AsDoubleWord(), v);
    EXPECT_EQ(ip.AsString(), Dotted(v));
    EXPECT_EQ(ip.AsBinaryString(), std::bitset<32>(v).to_string());
}

void ExpectNeverSet(const TIpProperty& ip) {
    EXPECT_EQ(ip.AsDoubleWord(), 0u);
    EXPECT_EQ(ip.Byte1() | ip.Byte2() | ip.Byte3() | ip.Byte4(), 0);
    EXPECT_EQ(ip.AsString(), "");
    EXPECT_EQ(ip.AsBinaryString(), "");
}

// An address value that counts its notifications.
struct Observed {
    TIpProperty ip;
    int changes = 0;
    Observed() {
        ip.SetOnChange([this](TObject* sender) {
            EXPECT_EQ(sender, &ip);
            ++changes;
        });
    }
};

TEST(AddressValueTest, StartsZeroWithEmptyTexts) {
    TIpProperty ip;
    ExpectNeverSet(ip);
    EXPECT_EQ(ip.ClassName(), "TIpProperty");
    EXPECT_FALSE(ip.OnChange());
}

TEST(AddressValueTest, EverySetterKeepsTheFourFormsInSync) {
    const struct {
        const char* name;
        std::function<void(TIpProperty&)> set;
        std::uint32_t value;
    } cases[] = {
        {"text with leading zeros", [](TIpProperty& ip) { ip.SetAsString("192.168.000.001"); },
         192u << 24 | 168u << 16 | 1u},
        {"text all ones", [](TIpProperty& ip) { ip.SetAsString("255.255.255.255"); }, 0xFFFFFFFFu},
        {"number", [](TIpProperty& ip) { ip.SetAsDoubleWord(0x0A000102u); }, 0x0A000102u},
        {"number zero", [](TIpProperty& ip) { ip.SetAsDoubleWord(0); }, 0},
        {"binary",
         [](TIpProperty& ip) { ip.SetAsBinaryString("11000000101010000000000000000001"); },
         0xC0A80001u},
        {"binary: any non-'0' is a one bit",
         [](TIpProperty& ip) { ip.SetAsBinaryString("2" + std::string(31, '0')); }, 0x80000000u},
        {"binary: letters, spaces and NUL are one bits",
         [](TIpProperty& ip) {
             ip.SetAsBinaryString(std::string("a \0"
                                              "1",
                                              4) +
                                  std::string(20, '0') + "0000xyz!");
         },
         0xF000000Fu},
        {"octets", [](TIpProperty& ip) { ip.SetOctets(1, 2, 3, 4); }, 0x01020304u},
        {"Byte1", [](TIpProperty& ip) { ip.SetByte1(10); }, 10u << 24},
        {"Byte2", [](TIpProperty& ip) { ip.SetByte2(20); }, 20u << 16},
        {"Byte3", [](TIpProperty& ip) { ip.SetByte3(30); }, 30u << 8},
        {"Byte4", [](TIpProperty& ip) { ip.SetByte4(255); }, 255u},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TIpProperty ip;
        c.set(ip);
        ExpectForms(ip, c.value);
    }
}

TEST(AddressValueTest, ByteSettersReplaceOneOctetAndDoNotNotify) {
    Observed o;
    o.ip.SetAsString("1.2.3.4");
    ASSERT_EQ(o.changes, 1);
    o.ip.SetByte1(101);
    o.ip.SetByte2(102);
    o.ip.SetByte3(103);
    o.ip.SetByte4(104);
    ExpectForms(o.ip, 0x65666768u);
    EXPECT_EQ(o.changes, 1);
}

TEST(AddressValueTest, ByteSetterWithTheCurrentOctetDoesNothing) {
    TIpProperty ip;
    ip.SetByte1(0); // the octet is already 0: the texts stay in the never-set state
    ExpectNeverSet(ip);
}

TEST(AddressValueTest, NotifiesOnlyWhenTheValueChanges) {
    Observed o;
    o.ip.SetAsDoubleWord(0); // a fresh value is already 0: texts fill, no notification
    ExpectForms(o.ip, 0);
    EXPECT_EQ(o.changes, 0);

    o.ip.SetAsString("10.0.0.1");
    EXPECT_EQ(o.changes, 1);
    o.ip.SetAsString("10.0.0.1");
    o.ip.SetAsString("010.000.000.001");
    o.ip.SetAsDoubleWord(0x0A000001u);
    o.ip.SetAsBinaryString("00001010000000000000000000000001");
    o.ip.SetAsBinaryString("0000x0x0" + std::string(23, '0') + "9"); // same value, other text
    o.ip.SetOctets(10, 0, 0, 1);
    EXPECT_EQ(o.changes, 1);
    ExpectForms(o.ip, 0x0A000001u);

    o.ip.SetAsBinaryString(std::string(32, '1'));
    EXPECT_EQ(o.changes, 2);
}

TEST(AddressValueTest, RefusedTextsLeaveTheValueUntouched) {
    const struct {
        const char* name;
        std::function<void(TIpProperty&)> set;
        Raised raised;
    } cases[] = {
        {"not an integer",
         [](TIpProperty& ip) { ip.SetAsString("abc"); },
         {Kind::Exception, NotAnIp("abc")}},
        {"three parts",
         [](TIpProperty& ip) { ip.SetAsString("1.2.3"); },
         {Kind::Exception, NotAnIp("1.2.3")}},
        {"octet out of range",
         [](TIpProperty& ip) { ip.SetAsString("1.2.3.256"); },
         {Kind::EIdException, NotAnIp("1.2.3.256")}},
        {"binary of 31",
         [](TIpProperty& ip) { ip.SetAsBinaryString(std::string(31, '1')); },
         {Kind::EIdException, "Invalid value length: Should be 32."}},
        {"binary of 33",
         [](TIpProperty& ip) { ip.SetAsBinaryString(std::string(33, '0')); },
         {Kind::EIdException, "Invalid value length: Should be 32."}},
        {"empty binary",
         [](TIpProperty& ip) { ip.SetAsBinaryString(""); },
         {Kind::EIdException, "Invalid value length: Should be 32."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TIpProperty fresh;
        EXPECT_EQ(Capture([&] { c.set(fresh); }), c.raised);
        ExpectNeverSet(fresh);

        Observed o;
        o.ip.SetAsString("1.2.3.4");
        EXPECT_EQ(Capture([&] { c.set(o.ip); }), c.raised);
        ExpectForms(o.ip, 0x01020304u);
        EXPECT_EQ(o.changes, 1);
    }
}

TEST(AddressValueTest, CopyFromAnotherValueAlwaysNotifies) {
    TIpProperty source;
    source.SetAsString("1.2.3.4");

    Observed same;
    same.ip.SetAsString("1.2.3.4");
    same.changes = 0;
    same.ip.CopyFrom(&source);
    ExpectForms(same.ip, 0x01020304u);
    EXPECT_EQ(same.changes, 1);

    Observed other; // changes value: SetOctets notifies, then CopyFrom once more
    other.ip.CopyFrom(&source);
    ExpectForms(other.ip, 0x01020304u);
    EXPECT_EQ(other.changes, 2);

    Observed fromNeverSet; // copying 0 from a never-set value still fills the texts
    TIpProperty neverSet;
    fromNeverSet.ip.CopyFrom(&neverSet);
    ExpectForms(fromNeverSet.ip, 0);
    EXPECT_EQ(fromNeverSet.changes, 1);
}

TEST(AddressValueTest, CopyFromAnythingElseNotifiesThenRaises) {
    TPersistent persistent;
    TComponent component(nullptr);
    TIdNetworkCalculator calculator(nullptr);
    const struct {
        const char* name;
        const TPersistent* source;
        std::string message;
    } cases[] = {
        {"nil", nullptr, "Cannot assign a nil to a TIpProperty"},
        {"persistent", &persistent, "Cannot assign a TPersistent to a TIpProperty"},
        {"component", &component, "Cannot assign a TComponent to a TIpProperty"},
        {"calculator", &calculator, "Cannot assign a TIdNetworkCalculator to a TIpProperty"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Observed o;
        o.ip.SetAsString("9.8.7.6");
        o.changes = 0;
        EXPECT_EQ(Capture([&] { o.ip.CopyFrom(c.source); }),
                  (Raised{Kind::EConvertError, c.message}));
        EXPECT_EQ(o.changes, 1);
        ExpectForms(o.ip, 0x09080706u);
    }
}

TEST(AddressValueTest, ErrorFromTheHandlerPassesThroughAfterTheValueWasStored) {
    const struct {
        const char* name;
        std::function<void(TIpProperty&)> set;
    } cases[] = {
        {"text", [](TIpProperty& ip) { ip.SetAsString("5.6.7.8"); }},
        {"number", [](TIpProperty& ip) { ip.SetAsDoubleWord(0x05060708u); }},
        {"binary",
         [](TIpProperty& ip) { ip.SetAsBinaryString(std::bitset<32>(0x05060708u).to_string()); }},
        {"copy",
         [](TIpProperty& ip) {
             TIpProperty source;
             source.SetAsString("5.6.7.8");
             ip.CopyFrom(&source);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TIpProperty ip;
        ip.SetOnChange([](TObject*) { throw EConvertError("from the handler"); });
        EXPECT_EQ(Capture([&] { c.set(ip); }), (Raised{Kind::EConvertError, "from the handler"}));
        ExpectForms(ip, 0x05060708u);
    }
}

TEST(AddressValueTest, EverySetterFunnelsIntoSetOctets) {
    struct Recording : TIpProperty {
        std::vector<std::uint32_t> calls;
        void SetOctets(std::uint8_t b1, std::uint8_t b2, std::uint8_t b3,
                       std::uint8_t b4) override {
            calls.push_back(std::uint32_t{b1} << 24 | std::uint32_t{b2} << 16 |
                            std::uint32_t{b3} << 8 | b4);
            TIpProperty::SetOctets(b1, b2, b3, b4);
        }
    };
    Recording ip;
    TIpProperty source;
    source.SetAsString("4.4.4.4");
    ip.SetAsString("1.1.1.1");
    ip.SetAsDoubleWord(0x02020202u);
    ip.SetAsBinaryString(std::bitset<32>(0x03030303u).to_string());
    ip.CopyFrom(&source);
    ip.SetByte4(5);
    EXPECT_EQ(ip.calls, (std::vector<std::uint32_t>{0x01010101u, 0x02020202u, 0x03030303u,
                                                    0x04040404u, 0x04040405u}));
}

} // namespace
