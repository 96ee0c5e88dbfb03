// IPv6 addresses: the reader against every text form of RFC 4291 and the C library's
// inet_pton, the RFC 5952 and full writers against the RFC's rules and inet_ntop, the masks,
// the block arithmetic and the exact powers of two.
#include <arpa/inet.h>

#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "Ip6Address.h"

namespace {

// 128-bit arithmetic of the compiler, as a second opinion on the program's own.
__extension__ typedef unsigned __int128 TWide;

TWide Wide(const TIp6Address& a) {
    return TWide{a.High} << 64 | a.Low;
}

TIp6Address FromWide(TWide v) {
    return {static_cast<std::uint64_t>(v >> 64), static_cast<std::uint64_t>(v)};
}

TIp6Address FromBytes(const in6_addr& bytes) {
    TIp6Address a;
    for (int i = 0; i < 8; ++i) {
        a.High = a.High << 8 | bytes.s6_addr[i];
        a.Low = a.Low << 8 | bytes.s6_addr[8 + i];
    }
    return a;
}

in6_addr ToBytes(const TIp6Address& a) {
    in6_addr bytes;
    for (int i = 0; i < 8; ++i) {
        bytes.s6_addr[i] = static_cast<std::uint8_t>(a.High >> (56 - 8 * i));
        bytes.s6_addr[8 + i] = static_cast<std::uint8_t>(a.Low >> (56 - 8 * i));
    }
    return bytes;
}

std::optional<TIp6Address> CLibraryRead(const std::string& text) {
    in6_addr bytes;
    if (inet_pton(AF_INET6, text.c_str(), &bytes) != 1)
        return std::nullopt;
    return FromBytes(bytes);
}

std::string CLibraryText(const TIp6Address& a) {
    const in6_addr bytes = ToBytes(a);
    char text[INET6_ADDRSTRLEN];
    return inet_ntop(AF_INET6, &bytes, text, sizeof text);
}

// ::/96 with group 6 nonzero, the deprecated IPv4-compatible form: the C library writes its
// last 32 bits dotted, RFC 5952 (and this program) in hex.
bool IsIpv4Compatible(const TIp6Address& a) {
    return a.High == 0 && (a.Low >> 32) == 0 && a.Group(6) != 0;
}

TIp6Address Read(const char* text) {
    const std::optional<TIp6Address> a = ReadIp6Address(text);
    EXPECT_TRUE(a) << text;
    return a.value_or(TIp6Address{});
}

struct TextCase {
    const char* text;
    const char* canonical; // nullptr: refused
};

// Every row: accepted or refused as expected and as inet_pton does, the same address as
// inet_pton, written back in RFC 5952 form (and as inet_ntop writes it but for ::/96).
TEST(Ip6Address, ReadsTheTextFormsAndRefusesTheRest) {
    const TextCase cases[] = {
        // RFC 4291 section 2.2: the preferred form, compressed forms, mixed forms.
        {"ABCD:EF01:2345:6789:ABCD:EF01:2345:6789", "abcd:ef01:2345:6789:abcd:ef01:2345:6789"},
        {"2001:DB8:0:0:8:800:200C:417A", "2001:db8::8:800:200c:417a"},
        {"2001:DB8::8:800:200C:417A", "2001:db8::8:800:200c:417a"},
        {"FF01:0:0:0:0:0:0:101", "ff01::101"},
        {"FF01::101", "ff01::101"},
        {"0:0:0:0:0:0:0:1", "::1"},
        {"::1", "::1"},
        {"0:0:0:0:0:0:0:0", "::"},
        {"::", "::"},
        {"0:0:0:0:0:0:13.1.68.3", "::d01:4403"},
        {"::13.1.68.3", "::d01:4403"},
        {"0:0:0:0:0:FFFF:129.144.52.38", "::ffff:129.144.52.38"},
        {"::FFFF:129.144.52.38", "::ffff:129.144.52.38"},
        // RFC 4291 section 2.3: one address written three ways.
        {"2001:0DB8:0000:CD30:0000:0000:0000:0000", "2001:db8:0:cd30::"},
        {"2001:0DB8::CD30:0:0:0:0", "2001:db8:0:cd30::"},
        {"2001:0DB8:0:CD30::", "2001:db8:0:cd30::"},
        // One to four digits, either case.
        {"1:22:333:4444:0:00:000:0000", "1:22:333:4444::"},
        {"fE80::aB:Cd", "fe80::ab:cd"},
        {"0001:0020:0300:4000:000a:00B0:0c00:D000", "1:20:300:4000:a:b0:c00:d000"},
        // "::" at the start, in the middle, at the end, for one group and for seven.
        {"::2:3:4:5:6:7:8", "0:2:3:4:5:6:7:8"},
        {"1:2:3::5:6:7:8", "1:2:3:0:5:6:7:8"},
        {"1:2:3:4:5:6:7::", "1:2:3:4:5:6:7:0"},
        {"1::", "1::"},
        {"::8", "::8"},
        {"1::8", "1::8"},
        // A dotted IPv4 tail in the place of the last two groups.
        {"::ffff:192.0.2.1", "::ffff:192.0.2.1"},
        {"::ffff:0.0.0.0", "::ffff:0.0.0.0"},
        {"64:ff9b::192.0.2.33", "64:ff9b::c000:221"},
        {"1:2:3:4:5:6:1.2.3.4", "1:2:3:4:5:6:102:304"},
        {"1::1.2.3.4", "1::102:304"},
        {"::0.0.0.0", "::"},
        {"::0.0.0.1", "::1"},
        {"::255.255.255.255", "::ffff:ffff"},
        // Refused.
        {"", nullptr},
        {":", nullptr},
        {":::", nullptr},
        {"1:::2", nullptr},
        {"1::2::3", nullptr},
        {"::1::", nullptr},
        {":1:2:3:4:5:6:7:8", nullptr},
        {"1:2:3:4:5:6:7:8:", nullptr},
        {"1:2:3:4:5:6:7", nullptr},
        {"1:2:3:4:5:6:7:", nullptr},
        {"1:2:3:4:5:6:7:8:9", nullptr},
        {"1:2:3:4:5:6:7::8", nullptr}, // "::" for no group
        {"::1:2:3:4:5:6:7:8", nullptr},
        {"1:2:3:4:5:6:7:8::", nullptr},
        {"12345::", nullptr},
        {"::00000", nullptr},
        {"fe80::1%eth0", nullptr},
        {"[::1]", nullptr},
        {" ::1", nullptr},
        {"::1 ", nullptr},
        {"::g", nullptr},
        {"0x1::", nullptr},
        {"::-1", nullptr},
        {"::ffff:192.0.2.01", nullptr}, // a leading zero in the tail
        {"::ffff:192.0.2.256", nullptr},
        {"::1.2.3", nullptr},
        {"::1.2.3.4.5", nullptr},
        {"::1.2.3.", nullptr},
        {"::1..2.3", nullptr},
        {"::1.2.3.4:5", nullptr},
        {"::1.2.3.4x", nullptr},
        {"::a.2.3.4", nullptr},
        {"1.2.3.4", nullptr},
        {"1.2.3.4::", nullptr},
        {"1:2:3:4:5:6:7:1.2.3.4", nullptr}, // the tail too far right
        {"1:2:3:4:5:6::1.2.3.4", nullptr},
        {"::ffff:1.2.3.4::", nullptr},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<TIp6Address> read = ReadIp6Address(c.text);
        const std::optional<TIp6Address> oracle = CLibraryRead(c.text);
        ASSERT_EQ(read.has_value(), c.canonical != nullptr);
        ASSERT_EQ(read, oracle);
        if (!read)
            continue;
        EXPECT_EQ(Ip6Text(*read).View(), std::string_view(c.canonical));
        if (!IsIpv4Compatible(*read)) {
            EXPECT_EQ(CLibraryText(*read), c.canonical);
        }
    }
}

TEST(Ip6Address, ReadingStopsAtTheEndOfTheView) {
    const std::string text = "2001:db8::1:2";
    EXPECT_EQ(ReadIp6Address(std::string_view(text).substr(0, 11)), Read("2001:db8::1"));
    EXPECT_EQ(ReadIp6Address(std::string_view("::1\0", 4)), std::nullopt);
}

// RFC 5952 section 4 and its examples of one address written several ways (section 2).
TEST(Ip6Address, WritesTheRecommendedForm) {
    const TextCase cases[] = {
        {"2001:0db8::0001", "2001:db8::1"},               // 4.1 no leading zeros
        {"2001:db8:0:0:0:0:2:1", "2001:db8::2:1"},        // 4.2.1 "::" as long as it goes
        {"2001:db8::0:1", "2001:db8::1"},                 // 4.2.1
        {"2001:db8:0:1:1:1:1:1", "2001:db8:0:1:1:1:1:1"}, // 4.2.2 one zero group stays
        {"2001:0:0:1:0:0:0:1", "2001:0:0:1::1"},          // 4.2.3 the longest run
        {"2001:db8:0:0:1:0:0:1", "2001:db8::1:0:0:1"},    // 4.2.3 the first of equal
        {"2001:DB8:AAAA:BBBB:CCCC:DDDD:EEEE:AAAA", "2001:db8:aaaa:bbbb:cccc:dddd:eeee:aaaa"}, // 4.3
        {"2001:0db8:0:0:1:0:0:1", "2001:db8::1:0:0:1"},
        {"2001:db8::0:1:0:0:1", "2001:db8::1:0:0:1"},
        {"2001:0db8::1:0:0:1", "2001:db8::1:0:0:1"},
        {"2001:db8:0:0:1::1", "2001:db8::1:0:0:1"},
        {"2001:db8:0000:0:1::1", "2001:db8::1:0:0:1"},
        {"2001:DB8:0:0:1::1", "2001:db8::1:0:0:1"},
        {"2001:db8:aaaa:bbbb:cccc:dddd:eeee:001", "2001:db8:aaaa:bbbb:cccc:dddd:eeee:1"},
        {"2001:db8:aaaa:bbbb:cccc:dddd:0:1", "2001:db8:aaaa:bbbb:cccc:dddd:0:1"},
        {"2001:db8:0:0:aaaa::1", "2001:db8::aaaa:0:0:1"},
        {"0:0:1:0:0:1:0:0", "::1:0:0:1:0:0"}, // equal runs at both ends
        {"1:0:0:1:0:0:0:0", "1:0:0:1::"},
        {"::ffff:192.0.2.1", "::ffff:192.0.2.1"}, // section 5, IPv4-mapped
        {"::ffff:c000:280", "::ffff:192.0.2.128"},
        {"::fffe:c000:280", "::fffe:c000:280"}, // not mapped
        {"0:0:0:0:1:ffff:c000:280", "::1:ffff:c000:280"},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Ip6Text(Read(c.text)).View(), std::string_view(c.canonical));
    }
    EXPECT_EQ(Ip6FullText(Read("2001:db8::1")).View(), "2001:0db8:0000:0000:0000:0000:0000:0001");
    EXPECT_EQ(Ip6FullText(Read("::")).View(), "0000:0000:0000:0000:0000:0000:0000:0000");
    EXPECT_EQ(Ip6FullText(Read("::ffff:192.0.2.1")).View(),
              "0000:0000:0000:0000:0000:ffff:c000:0201");
    EXPECT_EQ(Ip6FullText(FromWide(~TWide{0})).View(), "ffff:ffff:ffff:ffff:ffff:ffff:ffff:ffff");
}

// Every pattern of zero and nonzero groups (where "::" goes is decided by the pattern alone),
// then random addresses: both writers read back, and the RFC 5952 text is inet_ntop's.
TEST(Ip6Address, WritersRoundTripAndAgreeWithTheCLibrary) {
    std::mt19937_64 random(6);
    const auto check = [](const TIp6Address& a) {
        const std::string text(Ip6Text(a).View());
        SCOPED_TRACE(text);
        ASSERT_EQ(ReadIp6Address(text), a);
        if (IsIpv4Compatible(a)) {
            EXPECT_EQ(text.find('.'), std::string::npos);
            EXPECT_EQ(CLibraryRead(text), a);
        } else {
            EXPECT_EQ(text, CLibraryText(a));
        }
        const std::string full(Ip6FullText(a).View());
        ASSERT_EQ(full.size(), 39u);
        for (std::size_t i = 0; i < full.size(); ++i)
            EXPECT_TRUE(i % 5 == 4 ? full[i] == ':'
                                   : std::strchr("0123456789abcdef", full[i]) != nullptr)
                << full;
        EXPECT_EQ(ReadIp6Address(full), a);
    };
    for (unsigned pattern = 0; pattern < 256; ++pattern) {
        for (const std::uint16_t nonzero : {0x1, 0xffff, 0x0a0b}) {
            TWide v = 0;
            for (int group = 0; group < 8; ++group)
                v = v << 16 | ((pattern >> (7 - group)) & 1 ? nonzero : 0);
            check(FromWide(v));
        }
    }
    for (int i = 0; i < 20000; ++i) {
        TIp6Address a{random(), random()};
        // Zero some groups, so that runs of every length occur.
        const auto zeros = random();
        for (int group = 0; group < 8; ++group) {
            if ((zeros >> (2 * group) & 3) != 0)
                continue;
            std::uint64_t& half = group < 4 ? a.High : a.Low;
            half &= ~(std::uint64_t{0xffff} << (48 - 16 * (group & 3)));
        }
        if (i % 8 == 0) { // IPv4-mapped and IPv4-compatible
            a.High = 0;
            a.Low = (i % 16 == 0 ? 0xffff00000000 : 0) | (a.Low & 0xffffffff);
        }
        check(a);
    }
}

TEST(Ip6Address, MaskOfEveryLength) {
    for (std::uint32_t length = 0; length <= 128; ++length) {
        SCOPED_TRACE(length);
        TWide expected = 0;
        for (std::uint32_t bit = 0; bit < 128; ++bit)
            if (bit < length)
                expected |= TWide{1} << (127 - bit);
        EXPECT_EQ(Wide(Ip6MaskOfLength(length)), expected);
        const TIp6Network network{FromWide(~TWide{0}), length};
        EXPECT_EQ(Wide(network.Network()), expected);
        EXPECT_EQ(Wide(TIp6Network{TIp6Address{}, length}.LastAddress()), ~expected);
        EXPECT_EQ(network.AddressCountExponent(), 128 - length);
    }
}

TEST(Ip6Address, AddsBlocksWithCarriesAndWrap) {
    const struct {
        const char* address;
        std::uint32_t length;
        std::uint64_t count;
        const char* expected;
    } cases[] = {
        {"::", 128, 1, "::1"},
        {"::ffff:ffff:ffff:ffff", 128, 1, "0:0:0:1::"}, // carry into the high half
        {"0:0:0:1:ffff:ffff:ffff:ffff", 65, 1, "::2:7fff:ffff:ffff:ffff"},
        {"::8000:0:0:0", 65, 1, "0:0:0:1::"},
        {"::", 65, 3, "::1:8000:0:0:0"},
        {"::", 100, ~std::uint64_t{0}, "::fff:ffff:ffff:ffff:f000:0"}, // the count's top bits
        {"::", 127, ~std::uint64_t{0}, "::1:ffff:ffff:ffff:fffe"},
        {"::", 64, 1, "0:0:0:1::"},
        {"2001:db8::", 32, 1, "2001:db9::"},
        {"2001:db8::", 48, 0x10000, "2001:db9::"},
        {"::", 1, 1, "8000::"},
        {"8000::", 1, 1, "::"}, // modulo 2^128
        {"ffff:ffff:ffff:ffff:ffff:ffff:ffff:ffff", 128, 1, "::"},
        {"ffff:ffff:ffff:ffff:ffff:ffff:ffff:ffff", 128, 2, "::1"},
        {"ffff:ffff:ffff:ffff:ffff:ffff:ffff:ff00", 120, 1, "::"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.address) + "/" + std::to_string(c.length));
        EXPECT_EQ(Ip6Text(Ip6AddBlocks(Read(c.address), c.length, c.count)).View(),
                  std::string_view(c.expected));
    }
    std::mt19937_64 random(128);
    for (int i = 0; i < 20000; ++i) {
        const TIp6Address a{random(), random()};
        const auto length = static_cast<std::uint32_t>(1 + random() % 128);
        const std::uint64_t count = random() >> (random() % 64);
        ASSERT_EQ(Wide(Ip6AddBlocks(a, length, count)), Wide(a) + (TWide{count} << (128 - length)))
            << Ip6Text(a).View() << " /" << length << " " << count;
    }
}

// Decimal digits of v, by repeated division: not the doubling the program uses.
std::string Decimal(TWide v) {
    std::string digits;
    do {
        digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(v % 10)));
        v /= 10;
    } while (v != 0);
    return digits;
}

TEST(Ip6Address, PowersOfTwoInDecimal) {
    for (std::uint32_t exponent = 0; exponent < 128; ++exponent)
        EXPECT_EQ(PowerOfTwoText(exponent), Decimal(TWide{1} << exponent)) << exponent;
    EXPECT_EQ(PowerOfTwoText(0), "1");
    EXPECT_EQ(PowerOfTwoText(64), "18446744073709551616");
    EXPECT_EQ(PowerOfTwoText(127), "170141183460469231731687303715884105728");
    EXPECT_EQ(PowerOfTwoText(128), "340282366920938463463374607431768211456");
}

} // namespace
