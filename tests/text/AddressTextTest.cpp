// The address grammar below the command line and the planner: two operands read as an address
// and a mask, and IPv6 networks with their refusals.
#include <iterator>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "AddressText.h"
#include "EntryMeaning.h"

namespace {

TEST(ReadAddressText, TwoOperandsAreAnAddressAndAMaskAsGiven) {
    const struct {
        const char* address;
        const char* mask;
        std::string meaning;
    } cases[] = {
        {"192.168.1.5", "255.255.255.0", "3232235781 4294967040 24"},
        {"192.168.1.5", "/24", "3232235781 4294967040 24"},
        {" 192.168.1.5 ", "/ 24", "3232235781 4294967040 24"},
        {"59.209.8. 242", "255.255.128.0", "1003555058 4294934528 17"},
        {"10. 0.0.1", "24", "167772161 4294967040 24"},
        {"10.0.0.1", " 255. 255.255.0", "167772161 4294967040 24"},
        {"2001:db8::", "48", "2001:db8:: /48"},
        // Read as one text, these would be a range.
        {"39.242.87.191", "-216.255.255.254",
         "Neplatná maska „-216.255.255.254“: 1. oktet „-216“ je mimo rozsah 0-255."},
        {"10.0.0.9", "- 10.0.1.2", "Neplatná maska „- 10.0.1.2“: 1. oktet „- 10“ není celé číslo."},
        {"10.0.0.5-10.0.0.9", "24",
         "Neplatná adresa IPv4 „10.0.0.5-10.0.0.9“: 4. oktet „5-10.0.0.9“ není celé číslo."},
        // A blank inside the address, not after a '.', is the window's fault in its octet.
        {"10.0.0.1 24", "8",
         "Neplatná adresa IPv4 „10.0.0.1 24“: 4. oktet „1 24“ není celé číslo."},
        {"10.0.0.1", "",
         "MASKA za adresou „10.0.0.1“ je prázdná: očekávána maska s tečkami nebo "
         "délka prefixu."},
        {"10.0.0.1", " \t",
         "MASKA za adresou „10.0.0.1“ je prázdná: očekávána maska s tečkami "
         "nebo délka prefixu."},
        {"10.0.0.1", "/",
         "MASKA za adresou „10.0.0.1“ je prázdná: očekávána maska s tečkami nebo "
         "délka prefixu."},
        {"", "24", "ADRESA je prázdná: očekávána adresa a za ní MASKA."},
        {"10.0.0.0/24", "8", "ADRESA „10.0.0.0/24“ už masku má, MASKA „8“ je navíc."},
        {"10.0.0.0", "/24/8", "MASKA „/24/8“ má druhé '/'; síť má jen jednu masku."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.address) + "|" + c.mask);
        EXPECT_EQ(MeaningOf(c.address, c.mask), c.meaning);
    }
}

// The IPv6 reading of a network's text: which family, what is taken, and what is refused
// with which message, the address before the length.
TEST(ReadAddressText, TakesAnyIp6AddressFormWithADecimalPrefixLength) {
    const std::string address = "Neplatná adresa IPv6: „";
    const std::string zone = "Adresa IPv6 nesmí mít zónu: „";
    const std::string zoneEnd =
        "“. Síť se počítá bez zóny, ta určuje jen rozhraní jednoho počítače.";
    const std::string mask = "Síť IPv6 se zadává jen délkou prefixu /N, ne maskou „";
    const std::string maskEnd = "“. Možný rozsah je 0-128.";
    const std::string length = "Neplatná délka prefixu IPv6: „";
    const std::string lengthEnd = "“. Možný rozsah je 0-128.";
    const struct {
        const char* address;
        bool dotted;
        const char* mask;
        std::string result; // "address /length", or the refusal
    } cases[] = {
        {"2001:db8::1", false, "64", "2001:db8::1 /64"},
        {"2001:0DB8:0000:0000:0000:0000:0000:0001", false, "128", "2001:db8::1 /128"},
        {"::", false, "0", ":: /0"},
        {"::ffff:192.0.2.1", false, "96", "::ffff:192.0.2.1 /96"},
        {"64:ff9b::192.0.2.33", false, "0096", "64:ff9b::c000:221 /96"},
        {"2001:db8:::1", false, "64", address + "2001:db8:::1“."},
        {"1:2:3:4:5:6:7:8:9", false, "64", address + "1:2:3:4:5:6:7:8:9“."},
        {"::ffff:256.0.0.1", false, "64", address + "::ffff:256.0.0.1“."},
        {"\x1b[2J::1", false, "64", address + "\x1b[2J::1“."},
        // A zone is named whole; an empty one or one after a bad address is bad text.
        {"fe80::1%eth0", false, "64", zone + "fe80::1%eth0" + zoneEnd},
        {"fe80::1%", false, "64", address + "fe80::1%“."},
        {"fe80::g%eth0", false, "64", address + "fe80::g%eth0“."},
        // The address is read first.
        {"2001:db8:::1", true, "255.0.0.0", address + "2001:db8:::1“."},
        {"2001:db8::", true, "255.255.0.0", mask + "255.255.0.0" + maskEnd},
        {"2001:db8::", false, "ffff:ffff::", mask + "ffff:ffff::" + maskEnd},
        {"2001:db8::", false, "129", length + "129" + lengthEnd},
        {"2001:db8::", false, " 64", "2001:db8:: /64"},
        {"2001:db8::", false, "+64", length + "+64" + lengthEnd},
        {"2001:db8::", false, "0x40", length + "0x40" + lengthEnd},
        {"2001:db8::", false, "99999999999999999999999",
         length + "99999999999999999999999" + lengthEnd},
    };
    for (const auto& c : cases) {
        const std::string text = std::string(c.address) + (c.dotted ? " " : "/") + c.mask;
        SCOPED_TRACE(text);
        EXPECT_EQ(MeaningOf(text), c.result);
    }
}

// The one-pass reader of plain IPv4 text may take a text only to the network the grammar
// gives it; a leading blank keeps a text from it, so the grammar alone reads " " + text. At
// the edges of the plain form by hand, then generated texts of digits, dots, slashes and
// spaces, where a near miss is likely.
TEST(ReadPlainIp4Network, TakesOnlyWhatTheGrammarReadsAlike) {
    using namespace std::string_literals;
    const auto check = [](const std::string& text) {
        TIp4Network network;
        if (!ReadPlainIp4Network(text, network))
            return false;
        TAddressEntry entry;
        entry.Kind = TEntryKind::Ip4Network;
        entry.Ip4 = network;
        EXPECT_EQ(Meaning(entry), MeaningOf(" " + text));
        return true;
    };
    const struct {
        std::string text;
        bool taken;
    } cases[] = {
        {"0.0.0.0", true},
        {"255.255.255.255/32", true},
        {"1.2.3.4/0", true},
        {"001.02.003.000/08", true},
        {"10.0.0.1 255.255.255.0", true},
        {"10.0.0.1 0.0.0.0", true},
        {"255.255.255.255 255.255.255.255", true},
        // Left to the grammar, which reads some of them and refuses others.
        {"10.0.0.1 255.0.255.0", false},
        {"10.0.0.1/33", false},
        {"10.0.0.1/032", false},
        {"10.0.0.1/", false},
        {"10.0.0.1 ", false},
        {"10.0.0.1  255.0.0.0", false},
        {"10.0.0.1 24", false},
        {"256.0.0.1", false},
        {"1.2.3.0001", false},
        {"1.2.3", false},
        {"1.2.3.4.5", false},
        {"1..3.4", false},
        {"1.2.3.4\r", false},
        {"1.2.3.4#x", false},
        {"1.2.3.4\0"s, false},
        {"1.2.3.4/2\0"s, false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(check(c.text), c.taken);
    }
    std::mt19937 random(11);
    const std::string pieces[] = {"0", "1", "25", "255", "256", "7", "99", "0009", ".", "/", " "};
    int taken = 0;
    for (int n = 0; n < 100000; ++n) {
        std::string text;
        for (std::size_t k = 0, count = 1 + random() % 14; k < count; ++k)
            text += pieces[random() % std::size(pieces)];
        SCOPED_TRACE(text);
        taken += check(text);
    }
    EXPECT_GT(taken, 0);
}

} // namespace
