// The address kinds from the special-purpose registry, the historic classes, and the dotted
// and binary texts of an address.
#include <arpa/inet.h>

#include <random>
#include <string>

#include <gtest/gtest.h>

#include "AddressBits.h"
#include "IdNetworkCalculator.h"
#include "Ip4Facts.h"

namespace {

using enum TIp4AddressKind;

struct KindCase {
    const char* address;
    TIp4AddressKind kind;
};

// Written out from the IANA registry's text (not from the code's table): each entry's first
// and last address and the addresses just outside it.
TEST(Ip4Facts, KindsAtEveryRegistryBoundary) {
    const KindCase cases[] = {
        {"0.0.0.0", ThisNetwork},
        {"0.0.0.1", ThisNetwork},
        {"0.255.255.255", ThisNetwork},
        {"1.0.0.0", Public},
        {"9.255.255.255", Public},
        {"10.0.0.0", PrivateUse},
        {"10.255.255.255", PrivateUse},
        {"11.0.0.0", Public},
        {"100.63.255.255", Public},
        {"100.64.0.0", SharedAddressSpace},
        {"100.127.255.255", SharedAddressSpace},
        {"100.128.0.0", Public},
        {"126.255.255.255", Public},
        {"127.0.0.0", Loopback},
        {"127.255.255.255", Loopback},
        {"128.0.0.0", Public},
        {"169.253.255.255", Public},
        {"169.254.0.0", LinkLocal},
        {"169.254.255.255", LinkLocal},
        {"169.255.0.0", Public},
        {"172.15.255.255", Public},
        {"172.16.0.0", PrivateUse},
        {"172.31.255.255", PrivateUse},
        {"172.32.0.0", Public},
        {"191.255.255.255", Public},
        {"192.0.0.0", IetfProtocolAssignments},
        {"192.0.0.7", IetfProtocolAssignments},
        {"192.0.0.8", IetfProtocolAssignments},
        {"192.0.0.9", IetfProtocolAssignments},
        {"192.0.0.10", IetfProtocolAssignments},
        {"192.0.0.170", IetfProtocolAssignments},
        {"192.0.0.171", IetfProtocolAssignments},
        {"192.0.0.255", IetfProtocolAssignments},
        {"192.0.1.0", Public},
        {"192.0.1.255", Public},
        {"192.0.2.0", Documentation},
        {"192.0.2.255", Documentation},
        {"192.0.3.0", Public},
        {"192.31.195.255", Public},
        {"192.31.196.0", As112},
        {"192.31.196.255", As112},
        {"192.31.197.0", Public},
        {"192.52.192.255", Public},
        {"192.52.193.0", Amt},
        {"192.52.193.255", Amt},
        {"192.52.194.0", Public},
        {"192.88.98.255", Public},
        {"192.88.99.0", Deprecated6to4Relay},
        {"192.88.99.255", Deprecated6to4Relay},
        {"192.88.100.0", Public},
        {"192.167.255.255", Public},
        {"192.168.0.0", PrivateUse},
        {"192.168.255.255", PrivateUse},
        {"192.169.0.0", Public},
        {"192.175.47.255", Public},
        {"192.175.48.0", As112},
        {"192.175.48.255", As112},
        {"192.175.49.0", Public},
        {"198.17.255.255", Public},
        {"198.18.0.0", Benchmarking},
        {"198.19.255.255", Benchmarking},
        {"198.20.0.0", Public},
        {"198.51.99.255", Public},
        {"198.51.100.0", Documentation},
        {"198.51.100.255", Documentation},
        {"198.51.101.0", Public},
        {"203.0.112.255", Public},
        {"203.0.113.0", Documentation},
        {"203.0.113.255", Documentation},
        {"203.0.114.0", Public},
        {"223.255.255.255", Public},
        {"224.0.0.0", Multicast},
        {"239.255.255.255", Multicast},
        {"240.0.0.0", Reserved},
        {"255.255.255.254", Reserved},
        {"255.255.255.255", LimitedBroadcast},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(Ip4AddressKind(ParseDottedQuad(c.address)), c.kind);
    }
    // And the code's own table: every entry's ends give the entry's kind (but the last
    // address of 240.0.0.0/4 is the limited broadcast, an entry of its own).
    for (const TIp4RegistryEntry& entry : Ip4SpecialPurposeRegistry()) {
        SCOPED_TRACE(std::string(entry.Name));
        const std::uint32_t last = entry.Network | (entry.Length == 32 ? 0u : ~0u >> entry.Length);
        EXPECT_EQ(Ip4AddressKind(entry.Network), entry.Kind);
        EXPECT_EQ(Ip4AddressKind(last), last == 0xFFFFFFFF ? LimitedBroadcast : entry.Kind);
        EXPECT_FALSE(entry.Reference.empty());
    }
}

TEST(Ip4Facts, ClassesByTheLeadingBits) {
    const struct {
        const char* address;
        char cls;
    } cases[] = {{"0.0.0.0", 'A'},         {"127.255.255.255", 'A'}, {"128.0.0.0", 'B'},
                 {"191.255.255.255", 'B'}, {"192.0.0.0", 'C'},       {"223.255.255.255", 'C'},
                 {"224.0.0.0", 'D'},       {"239.255.255.255", 'D'}, {"240.0.0.0", 'E'},
                 {"255.255.255.255", 'E'}};
    for (const auto& c : cases)
        EXPECT_EQ(Ip4AddressClass(ParseDottedQuad(c.address)), c.cls) << c.address;
}

// The dotted and binary texts against the C library and plain formatting, over generated
// values.
TEST(AddressBits, TextFormsAgreeWithTheCLibrary) {
    EXPECT_EQ(DottedText(0).View(), "0.0.0.0");
    EXPECT_EQ(DottedText(0xFFFFFFFF).View(), "255.255.255.255");
    std::mt19937 random(4);
    for (int i = 0; i < 5000; ++i) {
        const auto v = static_cast<std::uint32_t>(random());
        in_addr a{htonl(v)};
        char dotted[INET_ADDRSTRLEN];
        inet_ntop(AF_INET, &a, dotted, sizeof dotted);
        ASSERT_EQ(DottedText(v).View(), dotted);
        std::string bits;
        for (int bit = 31; bit >= 0; --bit)
            bits.push_back((v >> bit) & 1 ? '1' : '0');
        ASSERT_EQ(BinaryText(v).View(), bits);
    }
}

} // namespace
