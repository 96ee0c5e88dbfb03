// The words and text forms of the command line's output: the JSON key and the Czech caption
// of every kind of both families, and the hexadecimal and reverse-DNS forms of an address.
#include <arpa/inet.h>

#include <cstdio>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "Format.h"

namespace {

TEST(KindWords, EveryKindHasItsKeyAndItsCzechCaption) {
    using enum TIp4AddressKind;
    const struct {
        TIp4AddressKind kind;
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

TEST(KindWords, EveryIp6KindHasItsKeyAndItsCzechCaption) {
    using enum TIp6AddressKind;
    const struct {
        TIp6AddressKind kind;
        const char* key;
        const char* caption;
    } cases[] = {
        {Unspecified, "unspecified", "nespecifikovaná (RFC 4291)"},
        {Loopback, "loopback", "loopback (RFC 4291)"},
        {Ipv4Mapped, "ipv4-mapped", "mapovaná IPv4 (RFC 4291)"},
        {Ipv4Ipv6Translation, "ipv4-ipv6-translation", "překlad IPv4/IPv6 (RFC 6052, RFC 8215)"},
        {DiscardOnly, "discard-only", "jen k zahození (RFC 6666)"},
        {DummyPrefix, "dummy-prefix", "fiktivní prefix (RFC 9780)"},
        {IetfProtocolAssignments, "ietf-protocol-assignments",
         "přiděleno protokolům IETF (RFC 2928)"},
        {Teredo, "teredo", "Teredo (RFC 4380)"},
        {Benchmarking, "benchmarking", "testování výkonu (RFC 5180)"},
        {Amt, "amt", "AMT (RFC 7450)"},
        {As112, "as112", "AS112 (RFC 7534, RFC 7535)"},
        {OrchidV2, "orchid-v2", "ORCHIDv2 (RFC 7343)"},
        {Documentation, "documentation", "dokumentace (RFC 3849, RFC 9637)"},
        {SixToFour, "6to4", "6to4 (RFC 3056)"},
        {SegmentRouting, "segment-routing", "segment routing SID (RFC 9602)"},
        {UniqueLocal, "unique-local", "unikátní lokální (RFC 4193)"},
        {LinkLocal, "link-local", "link-local (RFC 4291)"},
        {Multicast, "multicast", "multicast (RFC 4291)"},
        {Public, "public", "veřejná"},
        {Reserved, "reserved", "rezervovaná (RFC 4291)"},
    };
    ASSERT_EQ(std::size(cases), static_cast<std::size_t>(Reserved) + 1); // every kind, once
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].key);
        EXPECT_EQ(static_cast<std::size_t>(cases[i].kind), i);
        EXPECT_EQ(KindKey(cases[i].kind), cases[i].key);
        EXPECT_EQ(KindCaption(cases[i].kind), cases[i].caption);
    }
}

// The ip6.arpa name against one made from the C library's bytes of the address.
TEST(AddressTextForms, Ip6ReverseNameListsEveryNibbleBackwards) {
    EXPECT_EQ(Ip6ReverseName(*ReadIp6Address("2001:db8::567:89ab")).View(),
              "b.a.9.8.7.6.5.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.8.b.d.0.1.0.0.2.ip6.arpa");
    std::mt19937_64 random(6);
    for (int i = 0; i < 5000; ++i) {
        const TIp6Address address{random(), random()};
        const std::string text(Ip6Text(address).View());
        in6_addr bytes{};
        ASSERT_EQ(inet_pton(AF_INET6, text.c_str(), &bytes), 1) << text;
        std::string expected;
        for (int b = 15; b >= 0; --b) {
            char nibbles[5];
            std::snprintf(nibbles, sizeof nibbles, "%x.%x.", bytes.s6_addr[b] & 15,
                          bytes.s6_addr[b] >> 4);
            expected += nibbles;
        }
        ASSERT_EQ(Ip6ReverseName(address).View(), expected + "ip6.arpa");
    }
}

} // namespace
