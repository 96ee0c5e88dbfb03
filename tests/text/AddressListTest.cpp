// Lists of addresses: the entries a line may hold, the refusals with their file and line, and
// the lines read from a file descriptor.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AddressList.h"
#include "IdNetworkCalculator.h"
#include "LineReader.h"
#include "Raised.h"
#include "ThroughPipe.h"

namespace {

TIp6Address Ip6(const char* text) {
    return ReadIp6Address(text).value();
}

TIp4Range Range4(const char* first, const char* last) {
    return {ParseDottedQuad(first), ParseDottedQuad(last)};
}

TEST(ReadListLine, TakesNetworksRangesAndLoneAddresses) {
    const struct {
        const char* line;
        std::vector<TIp4Range> ipv4;
        std::vector<TIp6Range> ipv6;
    } cases[] = {
        {"10.1.2.3/8", {Range4("10.0.0.0", "10.255.255.255")}, {}},
        {"  192.168.1.77 255.255.255.0\r", {Range4("192.168.1.0", "192.168.1.255")}, {}},
        {"192.168.1.77/255.255.255.252", {Range4("192.168.1.76", "192.168.1.79")}, {}},
        {"10.0.0.5", {Range4("10.0.0.5", "10.0.0.5")}, {}},
        {"10.0.0.5/32", {Range4("10.0.0.5", "10.0.0.5")}, {}},
        {"1.2.3.4/0", {Range4("0.0.0.0", "255.255.255.255")}, {}},
        {"10.0.0.9 - 10.0.1.2", {Range4("10.0.0.9", "10.0.1.2")}, {}},
        {"2001:db8::1/48", {}, {{Ip6("2001:db8::"), Ip6("2001:db8:0:ffff:ffff:ffff:ffff:ffff")}}},
        {"2001:db8::1 /127", {}, {{Ip6("2001:db8::"), Ip6("2001:db8::1")}}},
        {"::ffff:10.0.0.1", {}, {{Ip6("::ffff:a00:1"), Ip6("::ffff:a00:1")}}},
        {"fe80::1-fe80::ff", {}, {{Ip6("fe80::1"), Ip6("fe80::ff")}}},
        {"", {}, {}},
        {" \t", {}, {}},
        {"# a comment 10.0.0.0/8", {}, {}},
        {"  #10.0.0.0/8", {}, {}},
        {";10.0.0.0/8", {}, {}},
        // As published lists write them: a comment after the entry.
        {"10.0.0.0/24   # office", {Range4("10.0.0.0", "10.0.0.255")}, {}},
        {"1.2.3.0/24 ; SBL123", {Range4("1.2.3.0", "1.2.3.255")}, {}},
        {"10.1.2.3 24", {Range4("10.1.2.0", "10.1.2.255")}, {}},
        {"10.0.0.0/$18", {Range4("10.0.0.0", "10.0.0.255")}, {}},
        {"10.0.0.0 / 0x8", {Range4("10.0.0.0", "10.255.255.255")}, {}},
        {"59.119.213.26 255.255.224.-000", {Range4("59.119.192.0", "59.119.223.255")}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        TFamilyRanges lists;
        ReadListLine(c.line, lists);
        EXPECT_EQ(lists.Ipv4, c.ipv4);
        EXPECT_EQ(lists.Ipv6, c.ipv6);
    }
}

TEST(ReadListLine, RefusesWithTheReasonAndTheText) {
    const struct {
        const char* line;
        const char* message;
    } cases[] = {
        {"10.0.0.300/8", "Neplatná adresa IPv4 „10.0.0.300“: 4. oktet „300“ je mimo rozsah 0-255."},
        {"10.0.0.0/33", "Neplatná délka prefixu IPv4: „33“. Možný rozsah je 0-32."},
        {"10.0.0.0/x", "Neplatná délka prefixu IPv4: „x“ není celé číslo. Možný rozsah je 0-32."},
        {"10.0.0.0/-1", "Neplatná délka prefixu IPv4: „-1“. Možný rozsah je 0-32."},
        {"10.0.0.0/", "Očekávána síť ve tvaru ADRESA/MASKA nebo ADRESA MASKA, ne „10.0.0.0/“: za "
                      "'/' chybí maska."},
        {"foo bar", "Neplatná adresa „foo“: není to adresa IPv4 (čtyři čísla s tečkami) ani IPv6."},
        {"10.0.0.0 255.0.255.0",
         "Neplatná maska „255.0.255.0“: není souvislá (za nulovým bitem následuje jedničkový)."},
        {"10.0.0.0 255.0.0", "Neplatná maska „255.0.0“: chybí 4. oktet."},
        // IPv6 networks by the command line's rules and messages.
        {"2001:db8::/129", "Neplatná délka prefixu IPv6: „129“. Možný rozsah je 0-128."},
        {"2001:db8:: 255.255.0.0",
         "Síť IPv6 se zadává jen délkou prefixu /N, ne maskou „255.255.0.0“. Možný rozsah je "
         "0-128."},
        {"2001:db8:::1", "Neplatná adresa IPv6: „2001:db8:::1“."},
        {"fe80::1%eth0", "Adresa IPv6 nesmí mít zónu: „fe80::1%eth0“. Síť se počítá bez zóny, ta "
                         "určuje jen rozhraní jednoho počítače."},
        {"10.0.0.9-10.0.0.1",
         "Rozsah PRVNÍ-POSLEDNÍ „10.0.0.9-10.0.0.1“ končí před svým začátkem."},
        {"::2-::1", "Rozsah PRVNÍ-POSLEDNÍ „::2-::1“ končí před svým začátkem."},
        {"10.0.0.1-::1", "Rozsah PRVNÍ-POSLEDNÍ „10.0.0.1-::1“ spojuje adresy IPv4 a IPv6."},
        {"10.0.0.1-", "Rozsah PRVNÍ-POSLEDNÍ „10.0.0.1-“ nemá poslední adresu."},
        {"10.0.0.1-x", "Rozsah PRVNÍ-POSLEDNÍ „10.0.0.1-x“ má neplatnou adresu „x“: není to adresa "
                       "IPv4 (čtyři čísla s tečkami) ani IPv6."},
        {"10.0.0.1 10.0.0.2 10.0.0.3",
         "Očekávána síť ve tvaru ADRESA/MASKA nebo ADRESA MASKA, ne „10.0.0.1 10.0.0.2 10.0.0.3“: "
         "za maskou „10.0.0.2“ následuje ještě „10.0.0.3“."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        TFamilyRanges lists;
        EXPECT_EQ(Capture([&] { ReadListLine(c.line, lists); }).message, c.message);
    }
}

Raised ReadThroughPipe(const std::string& text, TFamilyRanges& lists) {
    return ThroughPipe(text, [&](int fd) { ReadList(fd, "list.txt", lists); });
}

TEST(ReadList, ReadsEveryLineAndNamesTheFirstRefused) {
    TFamilyRanges lists;
    EXPECT_EQ(ReadThroughPipe("# blocked\n10.0.0.0/8\r\n\n2001:db8::/32\n192.168.0.1", lists).kind,
              Kind::None);
    EXPECT_EQ(lists.Ipv4, (std::vector<TIp4Range>{Range4("10.0.0.0", "10.255.255.255"),
                                                  Range4("192.168.0.1", "192.168.0.1")}));
    EXPECT_EQ(lists.Ipv6.size(), 1u);

    TFamilyRanges refused;
    EXPECT_EQ(ReadThroughPipe("10.0.0.0/8\n\n# x\n10.0.0.0/99\n10.0.0.0/98\n", refused).message,
              "list.txt:4: Neplatná délka prefixu IPv4: „99“. Možný rozsah je 0-32.");

    // Many lines across the reading buffer's refills keep their numbers.
    std::string many;
    for (int i = 0; i < 20000; ++i)
        many += "10.0.0." + std::to_string(i % 256) + "/32\n";
    many += "10.0.0.256\n";
    TFamilyRanges counted;
    EXPECT_EQ(
        ReadThroughPipe(many, counted).message,
        "list.txt:20001: Neplatná adresa IPv4 „10.0.0.256“: 4. oktet „256“ je mimo rozsah 0-255.");
    EXPECT_EQ(counted.Ipv4.size(), 20000u);
}

TEST(ReadList, HoldsEveryLineToOneBoundAtItsEdges) {
    const std::string longest = "10.0.0.1" + std::string(LongestLine - 8, ' ');
    const struct {
        const char* name;
        std::string text;
        std::string message; // empty: read
    } cases[] = {
        {"at the bound, with CRLF", longest + "\r\n" + longest + "\r\n", ""},
        {"at the bound, last", "10.0.0.2\n" + longest, ""},
        {"at the bound and a CR, last", "10.0.0.2\n" + longest + "\r", ""},
        {"one over, without CR", "10.0.0.2\n" + longest + " \n",
         "list.txt:2: Řádek je delší než 1024 bajtů."},
        {"one over, with CR", longest + " \r\n", "list.txt:1: Řádek je delší než 1024 bajtů."},
        {"one over, last", "10.0.0.2\n\n" + longest + " ",
         "list.txt:3: Řádek je delší než 1024 bajtů."},
        {"a long last line", "10.0.0.2\n" + std::string(1500, '1'),
         "list.txt:2: Řádek je delší než 1024 bajtů."},
        // Never gathered: refused as soon as it is too long, or skipped as a comment.
        {"huge, without a line break", std::string(10'000'000, '\x1b'),
         "list.txt:1: Řádek je delší než 1024 bajtů."},
        {"a long comment line", "  # " + std::string(100'000, 'x') + "\n10.0.0.300\n",
         "list.txt:2: Neplatná adresa IPv4 „10.0.0.300“: 4. oktet „300“ je mimo rozsah 0-255."},
        {"a comment line over the bound, whole in the buffer",
         ";" + std::string(1500, 'x') + "\n10.0.0.300\n",
         "list.txt:2: Neplatná adresa IPv4 „10.0.0.300“: 4. oktet „300“ je mimo rozsah 0-255."},
        {"a long comment line, last", "10.0.0.2\n;" + std::string(5'000, 'x'), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TFamilyRanges lists;
        EXPECT_EQ(ReadThroughPipe(c.text, lists).message, c.message);
    }
}

} // namespace
