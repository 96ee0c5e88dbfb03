// The words and text forms of the command line's output: the JSON key and the Czech caption
// of every kind, and the hexadecimal and reverse-DNS forms of an address.
#include <arpa/inet.h>

#include <cstdio>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "Format.h"

namespace {

TEST(KindWords, EveryKindHasItsKeyAndItsCzechCaption) {
    using enum TAddressKind;
    const struct {
        TAddressKind kind;
        const char* key;
        const char* caption;
    } cases[] = {
        {ThisNetwork, "this-network", "tato síť (RFC 791)"},
        {PrivateUse, "private-use", "privátní (RFC 1918)"},
        {SharedAddressSpace, "shared-address-space", "sdílený adresní prostor (RFC 6598)"},
        {Loopback, "loopback", "loopback (RFC 1122)"},
        {LinkLocal, "link-local", "link-local (RFC 3927)"},
        {IetfProtocolAssignments, "ietf-protocol-assignments",
         "přiděleno protokolům IETF (RFC 6890)"},
        {Documentation, "documentation", "dokumentace (RFC 5737)"},
        {As112, "as112", "AS112 (RFC 7535)"},
        {Amt, "amt", "AMT (RFC 7450)"},
        {Deprecated6to4Relay, "deprecated-6to4-relay", "zrušený 6to4 relay anycast (RFC 7526)"},
        {Benchmarking, "benchmarking", "testování výkonu (RFC 2544)"},
        {Multicast, "multicast", "multicast (RFC 5771)"},
        {Reserved, "reserved", "rezervovaná (RFC 1112)"},
        {LimitedBroadcast, "limited-broadcast", "omezený broadcast (RFC 919)"},
        {Public, "public", "veřejná"},
    };
    ASSERT_EQ(std::size(cases), static_cast<std::size_t>(Public) + 1); // every kind, once
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].key);
        EXPECT_EQ(static_cast<std::size_t>(cases[i].kind), i);
        EXPECT_EQ(KindKey(cases[i].kind), cases[i].key);
        EXPECT_EQ(KindCaption(cases[i].kind), cases[i].caption);
    }
}

// The hexadecimal and reverse-DNS forms against the C library, over generated values.
TEST(AddressTextForms, AgreeWithTheCLibrary) {
    EXPECT_EQ(HexText(0xC0A80105).View(), "0xC0A80105");
    EXPECT_EQ(ReverseName(0xC0A80105).View(), "5.1.168.192.in-addr.arpa");
    EXPECT_EQ(ReverseName(0xFFFFFFFF).View(), "255.255.255.255.in-addr.arpa");
    std::mt19937 random(4);
    for (int i = 0; i < 5000; ++i) {
        const auto v = static_cast<std::uint32_t>(random());
        const in_addr r{htonl(__builtin_bswap32(v))};
        char reversed[INET_ADDRSTRLEN];
        inet_ntop(AF_INET, &r, reversed, sizeof reversed);
        ASSERT_EQ(ReverseName(v).View(), std::string(reversed) + ".in-addr.arpa");
        char hex[16];
        std::snprintf(hex, sizeof hex, "0x%08X", v);
        ASSERT_EQ(HexText(v).View(), hex);
    }
}

} // namespace
