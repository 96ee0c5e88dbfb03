// IPv4 inside IPv6 both ways (NAT64 under every prefix length RFC 6052 allows, 6to4, mapped,
// Teredo), MAC addresses and modified EUI-64 identifiers, unique local prefixes and random
// addresses, against the RFCs' own examples.
#include <algorithm>
#include <optional>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "Ip6Address.h"
#include "Ip6Embedding.h"
#include "Ip6Facts.h"
#include "RandomAddresses.h"
#include "UniqueLocal.h"

namespace {

TIp6Address Read(const char* text) {
    const std::optional<TIp6Address> a = ReadIp6Address(text);
    EXPECT_TRUE(a) << text;
    return a.value_or(TIp6Address{});
}

constexpr std::uint32_t Ipv4(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    return a << 24 | b << 16 | c << 8 | d;
}

// RFC 6052 section 2.4, the table of examples: 192.0.2.33 under each prefix.
TEST(Ip6Embedding, Nat64ExamplesOfRfc6052) {
    struct Case {
        const char* prefix;
        std::uint32_t length;
        const char* address;
    };
    const Case cases[] = {
        {"2001:db8::", 32, "2001:db8:c000:221::"},
        {"2001:db8:100::", 40, "2001:db8:1c0:2:21::"},
        {"2001:db8:122::", 48, "2001:db8:122:c000:2:2100::"},
        {"2001:db8:122:300::", 56, "2001:db8:122:3c0:0:221::"},
        {"2001:db8:122:344::", 64, "2001:db8:122:344:c0:2:2100:0"},
        {"2001:db8:122:344::", 96, "2001:db8:122:344::192.0.2.33"},
        {"64:ff9b::", 96, "64:ff9b::192.0.2.33"},
    };
    const std::uint32_t ipv4 = Ipv4(192, 0, 2, 33);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        const TIp6Network prefix{Read(c.prefix), c.length};
        ASSERT_TRUE(IsNat64PrefixLength(c.length));
        EXPECT_EQ(Nat64Address(prefix, ipv4), Read(c.address));
        EXPECT_EQ(Nat64Ipv4(prefix, Read(c.address)), ipv4);
    }
}

TEST(Ip6Embedding, Nat64RefusesWhatRfc6052DoesNotAllow) {
    for (std::uint32_t length = 0; length <= 128; ++length)
        EXPECT_EQ(IsNat64PrefixLength(length), length == 32 || length == 40 || length == 48 ||
                                                   length == 56 || length == 64 || length == 96)
            << length;
    const TIp6Network prefix{Read("2001:db8::"), 32};
    // Bits 64..71 set, or an address under another prefix, carry no IPv4 address.
    EXPECT_EQ(Nat64Ipv4(prefix, Read("2001:db8:c000:221:100::")), std::nullopt);
    EXPECT_EQ(Nat64Ipv4(prefix, Read("2001:db9:c000:221::")), std::nullopt);
}

TEST(Ip6Embedding, SixToFourMappedAndTheFactsAgree) {
    const std::uint32_t ipv4 = Ipv4(192, 0, 2, 4);
    EXPECT_EQ(SixToFourPrefix(ipv4).Address, Read("2002:c000:204::"));
    EXPECT_EQ(SixToFourPrefix(ipv4).Length, 48u);
    EXPECT_EQ(MappedAddress(ipv4), Read("::ffff:192.0.2.4"));
    struct Case {
        TIp6Address address;
        TIpv4Embedding embedding;
    };
    const Case cases[] = {
        {SixToFourPrefix(ipv4).Address, TIpv4Embedding::SixToFour},
        {MappedAddress(ipv4), TIpv4Embedding::Mapped},
        {Nat64Address(Nat64WellKnownPrefix, ipv4), TIpv4Embedding::Nat64},
        {TeredoAddress({1, 0, 2, ipv4}), TIpv4Embedding::Teredo},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Ipv4EmbeddingOf(c.address), c.embedding);
        EXPECT_EQ(EmbeddedIpv4(c.address), ipv4);
    }
    EXPECT_EQ(Ipv4EmbeddingOf(Read("2001:db8::1")), TIpv4Embedding::None);
    EXPECT_EQ(EmbeddedIpv4(Read("2001:db8::1")), std::nullopt);
}

// RFC 4380 section 4: server 65.54.227.120, cone flag, client 192.0.2.45 port 40000.
TEST(Ip6Embedding, TeredoExampleOfRfc4380) {
    const TIp6Address address = Read("2001:0:4136:e378:8000:63bf:3fff:fdd2");
    const TTeredo parts{Ipv4(65, 54, 227, 120), 0x8000, 40000, Ipv4(192, 0, 2, 45)};
    EXPECT_EQ(TeredoParts(address), parts);
    EXPECT_EQ(TeredoAddress(parts), address);
    EXPECT_EQ(TeredoParts(Read("2001:1::1")), std::nullopt);
}

TEST(Ip6Embedding, MacAddressSpellings) {
    const TMacAddress mac{0x00, 0x11, 0x22, 0x33, 0x44, 0x55};
    for (const char* text :
         {"00:11:22:33:44:55", "00-11-22-33-44-55", "0011.2233.4455", "00:11:22:33:44:55"})
        EXPECT_EQ(ReadMacAddress(text), mac) << text;
    EXPECT_EQ(ReadMacAddress("AA:bb:CC:dd:EE:ff"),
              (TMacAddress{0xaa, 0xbb, 0xcc, 0xdd, 0xee, 0xff}));
    for (const char* text :
         {"", "00:11:22:33:44", "00:11:22:33:44:55:66", "00:11-22:33:44:55", "0011.2233.445",
          "00.11.22.33.44.55", "00:11:22:33:44:5g", "0011:2233:4455", " 00:11:22:33:44:55"})
        EXPECT_EQ(ReadMacAddress(text), std::nullopt) << text;
    const std::array<char, 17> text = MacText({0xaa, 0xbb, 0xcc, 0x0d, 0xee, 0xff});
    EXPECT_EQ(std::string(text.data(), text.size()), "aa:bb:cc:0d:ee:ff");
}

// RFC 4291 appendix A: 34-56-78-9A-BC-DE gives the identifier 36-56-78-FF-FE-9A-BC-DE.
TEST(Ip6Embedding, ModifiedEui64OfRfc4291) {
    const TMacAddress mac{0x34, 0x56, 0x78, 0x9a, 0xbc, 0xde};
    EXPECT_EQ(Eui64InterfaceId(mac), 0x365678FFFE9ABCDEu);
    EXPECT_EQ(MacOfInterfaceId(0x365678FFFE9ABCDEu), mac);
    EXPECT_EQ(MacOfInterfaceId(0x365678FFFD9ABCDEu), std::nullopt);
    EXPECT_EQ(Eui64Address({Read("2001:db8:1:2:ffff::"), 64}, Eui64InterfaceId(mac)),
              Read("2001:db8:1:2:3656:78ff:fe9a:bcde"));
}

TEST(UniqueLocal, KeyAndPrefix) {
    EXPECT_EQ(NtpTime(0, 0), NtpUnixOffset << 32);
    EXPECT_EQ(NtpTime(1, 500000000), (NtpUnixOffset + 1) << 32 | 0x80000000u);
    const auto key = UniqueLocalKey(0x0102030405060708, 0x1112131415161718);
    EXPECT_EQ(key[0], 0x01);
    EXPECT_EQ(key[7], 0x08);
    EXPECT_EQ(key[8], 0x11);
    EXPECT_EQ(key[15], 0x18);
    std::array<std::uint8_t, 20> digest{};
    for (std::size_t i = 0; i < digest.size(); ++i)
        digest[i] = static_cast<std::uint8_t>(i);
    EXPECT_EQ(UniqueLocalGlobalId(digest), 0x0F10111213u);
    EXPECT_EQ(UniqueLocalPrefix(0x0F10111213).Address, Read("fd0f:1011:1213::"));
}

// The same words again and again: tests see exactly what each draw makes of them.
class TWords final : public TRandomSource {
public:
    explicit TWords(std::vector<std::uint64_t> words) : FWords(std::move(words)) {}
    std::uint64_t Next() override { return FWords[FAt++ % FWords.size()]; }

private:
    std::vector<std::uint64_t> FWords;
    std::size_t FAt = 0;
};

TEST(RandomAddresses, DrawsStayInsideAndDistinctOnesAreDistinct) {
    TSystemRandom random;
    for (const std::uint64_t bound : {1ull, 2ull, 3ull, 1000ull, ~0ull})
        for (int i = 0; i < 100; ++i)
            EXPECT_LT(UniformBelow(random, bound), bound);
    for (const std::uint32_t exponent : {0u, 1u, 8u, 63u, 64u, 65u, 128u}) {
        SCOPED_TRACE(exponent);
        const TIp6Address index = RandomIndex(random, exponent);
        const TIp6Address limit = ~Ip6MaskOfLength(128 - exponent);
        EXPECT_EQ(index | limit, limit);
    }
    // Every index of a small space, and distinct ones of a large one, in increasing order.
    const std::vector<TIp6Address> all = DistinctIndexes(random, 4, 16);
    ASSERT_EQ(all.size(), 16u);
    for (std::uint64_t i = 0; i < 16; ++i)
        EXPECT_EQ(all[i], (TIp6Address{0, i}));
    for (const std::uint32_t exponent : {10u, 70u}) {
        const std::vector<TIp6Address> some = DistinctIndexes(random, exponent, 500);
        EXPECT_EQ(std::set<TIp6Address>(some.begin(), some.end()).size(), 500u);
        EXPECT_TRUE(std::is_sorted(some.begin(), some.end()));
    }
}

TEST(RandomAddresses, BlocksOfANetwork) {
    const TRandomBlocks ip4{{0, Ipv4(10, 1, 0, 0)}, 16, 24, 32};
    EXPECT_EQ(ip4.CountExponent(), 8u);
    EXPECT_EQ(ip4.At({0, 255}), (TIp6Address{0, Ipv4(10, 1, 255, 0)}));
    const TRandomBlocks ip6{Read("2001:db8::"), 32, 96, 128};
    EXPECT_EQ(ip6.At({0, 0x100000002}), Read("2001:db8:0:1:0:2::"));
    const TRandomBlocks hosts{Read("2001:db8::"), 64, 128, 128};
    EXPECT_EQ(hosts.At({0, 7}), Read("2001:db8::7"));
}

TEST(RandomAddresses, PrivateNetworksCoverTheThreeBlocks) {
    // Words that give the first and the last index of every /L among the blocks.
    const auto words = [](std::uint32_t length, bool last) {
        const std::uint64_t total = (std::uint64_t{1} << (length - 8)) +
                                    (length >= 12 ? std::uint64_t{1} << (length - 12) : 0) +
                                    (length >= 16 ? std::uint64_t{1} << (length - 16) : 0);
        return TWords({(total << 30) + (last ? total - 1 : 0)});
    };
    struct Case {
        std::uint32_t length;
        std::uint32_t first, last;
    };
    const Case cases[] = {
        {32, Ipv4(10, 0, 0, 0), Ipv4(192, 168, 255, 255)},
        {24, Ipv4(10, 0, 0, 0), Ipv4(192, 168, 255, 0)},
        {12, Ipv4(10, 0, 0, 0), Ipv4(172, 16, 0, 0)},
        {8, Ipv4(10, 0, 0, 0), Ipv4(10, 0, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        TWords first = words(c.length, false), last = words(c.length, true);
        EXPECT_EQ(RandomPrivateNetwork(first, c.length), c.first);
        EXPECT_EQ(RandomPrivateNetwork(last, c.length), c.last);
    }
    TSystemRandom random;
    for (int i = 0; i < 1000; ++i) {
        const std::uint32_t n = RandomPrivateNetwork(random, 20);
        EXPECT_TRUE(n >> 24 == 10 || n >> 20 == (Ipv4(172, 16, 0, 0) >> 20) ||
                    n >> 16 == (Ipv4(192, 168, 0, 0) >> 16));
        EXPECT_EQ(n & 0xFFF, 0u);
    }
}

} // namespace
