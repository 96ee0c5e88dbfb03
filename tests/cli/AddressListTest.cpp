// Lists of addresses: the entries a line may hold, the refusals with their file and line, and
// the lines read from a file descriptor.
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AddressList.h"
#include "IdNetworkCalculator.h"
#include "Raised.h"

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
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        TAddressLists lists;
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
        {"10.0.0.300/8", "The string 10.0.0.300 does not translate into a valid IP."},
        {"10.0.0.0/33", "Neplatná délka prefixu IPv4: „33“. Možný rozsah je 0-32."},
        {"10.0.0.0/x", "Neplatná délka prefixu IPv4: „x“. Možný rozsah je 0-32."},
        {"10.0.0.0/", "Neplatná délka prefixu IPv4: „“. Možný rozsah je 0-32."},
        {"10.0.0.0 255.0.255.0", "Invalid network mask."},
        {"10.0.0.0 255.0.0", "The string 255.0.0 does not translate into a valid IP."},
        // IPv6 networks by the command line's rules and messages.
        {"2001:db8::/129", "Neplatná délka prefixu IPv6: „129“. Možný rozsah je 0-128."},
        {"2001:db8:: 255.255.0.0",
         "Síť IPv6 se zadává jen délkou prefixu /N, ne maskou „255.255.0.0“. Možný rozsah je "
         "0-128."},
        {"2001:db8:::1", "Neplatná adresa IPv6: „2001:db8:::1“."},
        {"fe80::1%eth0", "Adresa IPv6 nesmí mít zónu: „fe80::1%eth0“. Síť se počítá bez zóny, ta "
                         "určuje jen rozhraní jednoho počítače."},
        {"10.0.0.9-10.0.0.1", "Rozsah končí před svým začátkem: „10.0.0.9-10.0.0.1“."},
        {"::2-::1", "Rozsah končí před svým začátkem: „::2-::1“."},
        {"10.0.0.1-::1", "Rozsah spojuje adresy IPv4 a IPv6: „10.0.0.1-::1“."},
        {"10.0.0.1-", "The string  does not translate into a valid IP."},
        {"10.0.0.1 10.0.0.2 10.0.0.3",
         "Očekávána síť, rozsah PRVNÍ-POSLEDNÍ nebo adresa, ne „10.0.0.1 10.0.0.2 10.0.0.3“."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        TAddressLists lists;
        EXPECT_EQ(Capture([&] { ReadListLine(c.line, lists); }).message, c.message);
    }
}

// A list through a pipe: its text, then the outcome of reading it.
Raised ReadThroughPipe(const std::string& text, TAddressLists& lists) {
    int fds[2];
    EXPECT_EQ(pipe(fds), 0);
    // Large texts are written by a child, so that the pipe never blocks this process.
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        const ssize_t written = write(fds[1], text.data(), text.size());
        _exit(written == static_cast<ssize_t>(text.size()) ? 0 : 1);
    }
    close(fds[1]);
    const Raised raised = Capture([&] { ReadList(fds[0], "list.txt", lists); });
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return raised;
}

TEST(ReadList, ReadsEveryLineAndNamesTheFirstRefused) {
    TAddressLists lists;
    EXPECT_EQ(ReadThroughPipe("# blocked\n10.0.0.0/8\r\n\n2001:db8::/32\n192.168.0.1", lists).kind,
              Kind::None);
    EXPECT_EQ(lists.Ipv4, (std::vector<TIp4Range>{Range4("10.0.0.0", "10.255.255.255"),
                                                  Range4("192.168.0.1", "192.168.0.1")}));
    EXPECT_EQ(lists.Ipv6.size(), 1u);

    TAddressLists refused;
    EXPECT_EQ(ReadThroughPipe("10.0.0.0/8\n\n# x\n10.0.0.0/99\n10.0.0.0/98\n", refused).message,
              "list.txt:4: Neplatná délka prefixu IPv4: „99“. Možný rozsah je 0-32.");

    // Many lines across the reading buffer's refills keep their numbers.
    std::string many;
    for (int i = 0; i < 20000; ++i)
        many += "10.0.0." + std::to_string(i % 256) + "/32\n";
    many += "10.0.0.256\n";
    TAddressLists counted;
    EXPECT_EQ(ReadThroughPipe(many, counted).message,
              "list.txt:20001: The string 10.0.0.256 does not translate into a valid IP.");
    EXPECT_EQ(counted.Ipv4.size(), 20000u);
}

TEST(ReadList, RefusesALineLongerThanAnyEntry) {
    TAddressLists lists;
    const std::string longest(LongestListLine, ' ');
    EXPECT_EQ(ReadThroughPipe("10.0.0.1\n" + longest + "\n" + longest, lists).kind, Kind::None);
    const std::string tooLong = "10.0.0.1\n" + std::string(LongestListLine + 1, ' ') + "x\n";
    EXPECT_EQ(ReadThroughPipe(tooLong, lists).message,
              "list.txt:2: Řádek je delší než 1024 bajtů.");
    // A huge line without a line break is refused as soon as it is too long.
    EXPECT_EQ(ReadThroughPipe(std::string(10'000'000, '\x1b'), lists).message,
              "list.txt:1: Řádek je delší než 1024 bajtů.");
}

} // namespace
