// The kinds of IPv6 addresses from the special-purpose registries, and the IPv4 addresses
// that some kinds carry.
#include <optional>
#include <random>
#include <span>
#include <string>

#include <gtest/gtest.h>

#include "Ip6Address.h"
#include "Ip6Facts.h"

namespace {

using enum TIp6AddressKind;

TIp6Address Read(const char* text) {
    const std::optional<TIp6Address> a = ReadIp6Address(text);
    EXPECT_TRUE(a) << text;
    return a.value_or(TIp6Address{});
}

struct KindCase {
    const char* address;
    TIp6AddressKind kind;
};

// Written out from the IANA registries' text (not from the code's table): each block's first
// and last address and the addresses just outside it.
TEST(Ip6Facts, KindsAtEveryRegistryBoundary) {
    const KindCase cases[] = {
        {"::", Unspecified},
        {"::1", Loopback},
        {"::2", Reserved},
        {"::fffe:ffff:ffff", Reserved},
        {"::ffff:0:0", Ipv4Mapped},
        {"::ffff:ffff:ffff", Ipv4Mapped},
        {"::1:0:0:0", Reserved},
        {"64:ff9a:ffff:ffff:ffff:ffff:ffff:ffff", Reserved},
        {"64:ff9b::", Ipv4Ipv6Translation},
        {"64:ff9b::ffff:ffff", Ipv4Ipv6Translation},
        {"64:ff9b::1:0:0", Reserved},
        {"64:ff9b:0:ffff:ffff:ffff:ffff:ffff", Reserved},
        {"64:ff9b:1::", Ipv4Ipv6Translation},
        {"64:ff9b:1:ffff:ffff:ffff:ffff:ffff", Ipv4Ipv6Translation},
        {"64:ff9b:2::", Reserved},
        {"ff:ffff:ffff:ffff:ffff:ffff:ffff:ffff", Reserved},
        {"100::", DiscardOnly},
        {"100::ffff:ffff:ffff:ffff", DiscardOnly},
        {"100:0:0:1::", DummyPrefix},
        {"100:0:0:1:ffff:ffff:ffff:ffff", DummyPrefix},
        {"100:0:0:2::", Reserved},
        {"1fff:ffff:ffff:ffff:ffff:ffff:ffff:ffff", Reserved},
        {"2000::", Public},
        {"2000:ffff:ffff:ffff:ffff:ffff:ffff:ffff", Public},
        {"2001::", Teredo},
        {"2001:0:ffff:ffff:ffff:ffff:ffff:ffff", Teredo},
        {"2001:1::", IetfProtocolAssignments},
        {"2001:1::1", IetfProtocolAssignments},
        {"2001:1::2", IetfProtocolAssignments},
        {"2001:1::3", IetfProtocolAssignments},
        {"2001:1::4", IetfProtocolAssignments},
        {"2001:1:ffff:ffff:ffff:ffff:ffff:ffff", IetfProtocolAssignments},
        {"2001:2::", Benchmarking},
        {"2001:2:0:ffff:ffff:ffff:ffff:ffff", Benchmarking},
        {"2001:2:1::", IetfProtocolAssignments},
        {"2001:2:ffff:ffff:ffff:ffff:ffff:ffff", IetfProtocolAssignments},
        {"2001:3::", Amt},
        {"2001:3:ffff:ffff:ffff:ffff:ffff:ffff", Amt},
        {"2001:4::", IetfProtocolAssignments},
        {"2001:4:111:ffff:ffff:ffff:ffff:ffff", IetfProtocolAssignments},
        {"2001:4:112::", As112},
        {"2001:4:112:ffff:ffff:ffff:ffff:ffff", As112},
        {"2001:4:113::", IetfProtocolAssignments},
        {"2001:f:ffff:ffff:ffff:ffff:ffff:ffff", IetfProtocolAssignments},
        {"2001:10::", IetfProtocolAssignments},
        {"2001:1f:ffff:ffff:ffff:ffff:ffff:ffff", IetfProtocolAssignments},
        {"2001:20::", OrchidV2},
        {"2001:2f:ffff:ffff:ffff:ffff:ffff:ffff", OrchidV2},
        {"2001:30::", IetfProtocolAssignments},
        {"2001:3f:ffff:ffff:ffff:ffff:ffff:ffff", IetfProtocolAssignments},
        {"2001:40::", IetfProtocolAssignments},
        {"2001:1ff:ffff:ffff:ffff:ffff:ffff:ffff", IetfProtocolAssignments},
        {"2001:200::", Public},
        {"2001:db7:ffff:ffff:ffff:ffff:ffff:ffff", Public},
        {"2001:db8::", Documentation},
        {"2001:db8:ffff:ffff:ffff:ffff:ffff:ffff", Documentation},
        {"2001:db9::", Public},
        {"2001:ffff:ffff:ffff:ffff:ffff:ffff:ffff", Public},
        {"2002::", SixToFour},
        {"2002:ffff:ffff:ffff:ffff:ffff:ffff:ffff", SixToFour},
        {"2003::", Public},
        {"2620:4f:7fff:ffff:ffff:ffff:ffff:ffff", Public},
        {"2620:4f:8000::", As112},
        {"2620:4f:8000:ffff:ffff:ffff:ffff:ffff", As112},
        {"2620:4f:8001::", Public},
        {"3ffe:ffff:ffff:ffff:ffff:ffff:ffff:ffff", Public},
        {"3fff::", Documentation},
        {"3fff:fff:ffff:ffff:ffff:ffff:ffff:ffff", Documentation},
        {"3fff:1000::", Public},
        {"3fff:ffff:ffff:ffff:ffff:ffff:ffff:ffff", Public},
        {"4000::", Reserved},
        {"5eff:ffff:ffff:ffff:ffff:ffff:ffff:ffff", Reserved},
        {"5f00::", SegmentRouting},
        {"5f00:ffff:ffff:ffff:ffff:ffff:ffff:ffff", SegmentRouting},
        {"5f01::", Reserved},
        {"fbff:ffff:ffff:ffff:ffff:ffff:ffff:ffff", Reserved},
        {"fc00::", UniqueLocal},
        {"fdff:ffff:ffff:ffff:ffff:ffff:ffff:ffff", UniqueLocal},
        {"fe00::", Reserved},
        {"fe7f:ffff:ffff:ffff:ffff:ffff:ffff:ffff", Reserved},
        {"fe80::", LinkLocal},
        {"febf:ffff:ffff:ffff:ffff:ffff:ffff:ffff", LinkLocal},
        {"fec0::", Reserved},
        {"feff:ffff:ffff:ffff:ffff:ffff:ffff:ffff", Reserved},
        {"ff00::", Multicast},
        {"ffff:ffff:ffff:ffff:ffff:ffff:ffff:ffff", Multicast},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(Ip6AddressKind(Read(c.address)), c.kind);
    }
}

// The longest entry holding address, by a plain scan of the published table.
TIp6AddressKind ScanRegistry(const TIp6Address& address) {
    TIp6AddressKind kind = Reserved;
    std::uint32_t longest = 0;
    for (const TIp6RegistryEntry& entry : Ip6SpecialPurposeRegistry()) {
        if ((address & Ip6MaskOfLength(entry.Length)) == entry.Network && entry.Length >= longest) {
            kind = entry.Kind;
            longest = entry.Length;
        }
    }
    return kind;
}

// The quick lookup against the plain scan: at every entry's ends and just outside them, and
// at random addresses, many of them near the entries.
TEST(Ip6Facts, LookupAgreesWithAScanOfTheTable) {
    const std::span<const TIp6RegistryEntry> registry = Ip6SpecialPurposeRegistry();
    const auto check = [](const TIp6Address& a) {
        ASSERT_EQ(Ip6AddressKind(a), ScanRegistry(a)) << Ip6Text(a).View();
    };
    for (std::size_t i = 0; i < registry.size(); ++i) {
        const TIp6RegistryEntry& entry = registry[i];
        SCOPED_TRACE(std::string(entry.Name));
        EXPECT_FALSE(entry.Reference.empty());
        EXPECT_EQ(entry.Network, (TIp6Network{entry.Network, entry.Length}.Network()));
        // Nested entries follow their parent (global unicast, last, holds many).
        const auto holds = [&entry](const TIp6RegistryEntry& outer) {
            return outer.Length < entry.Length &&
                   TIp6Network{entry.Network, outer.Length}.Network() == outer.Network;
        };
        for (std::size_t j = i + 1; j < registry.size(); ++j)
            EXPECT_FALSE(registry[j].Kind != Public && holds(registry[j])) << registry[j].Name;
        const TIp6Address last = TIp6Network{entry.Network, entry.Length}.LastAddress();
        check(entry.Network);
        check(last);
        check({entry.Network.High - (entry.Network.Low == 0 ? 1 : 0), entry.Network.Low - 1});
        check(Ip6AddBlocks(last, 128, 1));
    }
    std::mt19937_64 random(7);
    for (int i = 0; i < 100000; ++i) {
        TIp6Address a{random(), random()};
        if (i % 2 == 0) { // keep the leading bits of an entry
            const TIp6RegistryEntry& entry = registry[random() % registry.size()];
            const TIp6Address mask =
                Ip6MaskOfLength(static_cast<std::uint32_t>(random() % (entry.Length + 1)));
            a = (entry.Network & mask) | (a & ~mask);
        }
        check(a);
    }
}

TEST(Ip6Facts, EmbeddedIpv4OfTheKindsThatCarryOne) {
    const struct {
        const char* address;
        std::optional<std::uint32_t> ipv4;
    } cases[] = {
        {"::ffff:192.0.2.1", 0xC0000201},
        {"::ffff:0.0.0.0", 0},
        {"64:ff9b::192.0.2.33", 0xC0000221},
        {"64:ff9b::1:c000:221", std::nullopt}, // outside 64:ff9b::/96
        {"64:ff9b:1::c000:221", std::nullopt}, // the local-use prefix places it elsewhere
        {"2002:c000:22d::1", 0xC000022D},      // 6to4
        {"2002:c000:22d:ffff:ffff:ffff:ffff:ffff", 0xC000022D},
        {"2001:0:4136:e378:8000:63bf:3fff:fdd2", 0xC000022D}, // the Teredo client of RFC 4380
        {"2001::", 0xFFFFFFFF},
        {"2001:1::c000:22d", std::nullopt},
        {"2003:c000:22d::", std::nullopt},
        {"::192.0.2.1", std::nullopt}, // IPv4-compatible: deprecated, carries nothing
        {"::fffe:c000:201", std::nullopt},
        {"::1:ffff:c000:201", std::nullopt},
        {"fe80::c000:201", std::nullopt},
        {"::", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(EmbeddedIpv4(Read(c.address)), c.ipv4);
    }
}

} // namespace
