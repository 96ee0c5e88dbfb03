// The command line's grammar and messages above the address text: operands through every
// door, stream lines, the split length, the host counts of a plan, and the refusals of split
// and plan.
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AddressBits.h"
#include "EntryMeaning.h"
#include "LineReader.h"
#include "Operands.h"
#include "Raised.h"
#include "ThroughPipe.h"

namespace {

std::string Describe(const TStreamLine& line) {
    return line.Kind == TLineKind::Refused ? line.Message : Meaning(line.Entry);
}

const std::string Form = "Očekávána síť ve tvaru ADRESA/MASKA nebo ADRESA MASKA, ne ";

// Texts of the window's grammar (leading zeros, signs, "-0", hexadecimal parts and lengths,
// blanks that begin an octet), mixed with the command line's own forms: each means one thing
// as one operand, a stream line and a list line.
TEST(ReadAddressText, OneTextMeansOneThingThroughEveryDoor) {
    const struct {
        const char* text;
        std::string meaning;
    } cases[] = {
        {"192.168.1.5/24", "3232235781 4294967040 24"},
        {"192.168.1.5 255.255.255.0", "3232235781 4294967040 24"},
        {"192.168.1.5 24", "3232235781 4294967040 24"},
        {"192.168.1.5 /255.255.255.0", "3232235781 4294967040 24"},
        {"  192.168.1.5 / 24\t", "3232235781 4294967040 24"},
        {"192.168.1.5/24\r", "3232235781 4294967040 24"},
        {"192.168.001.005/024", "3232235781 4294967040 24"},
        {"+192.168.1.5/+24", "3232235781 4294967040 24"},
        {"$C0.$a8.0x1.x5/$18", "3232235781 4294967040 24"},
        {"59.119.213.26 255.255.224.-000", "997709082 4294959104 19"},
        {"10.0.0.-0/-0", "167772160 0 0"},
        // A blank run right after a '.' begins the next octet; any other separates the mask.
        {"10. 0.0.1 24", "167772161 4294967040 24"},
        {"10. 0.0.1/24", "167772161 4294967040 24"},
        {"10.  0. 0.1 / 24", "167772161 4294967040 24"},
        {" +0x0A. 0.0.1 255. 255.255.0", "167772161 4294967040 24"},
        {"59.209.8. 242 255.255.128.0", "1003555058 4294934528 17"},
        {"10.0.0.1", "167772161 4294967295 32"},
        {"10.0.0.0/0", "167772160 0 0"},
        {"10.0.0.0/31", "167772160 4294967294 31"},
        {"10.0.0.0/255.255.255.254", "167772160 4294967294 31"},
        {"10.0.0.0/32", "167772160 4294967295 32"},
        {"10.0.0.0/33", "Neplatná délka prefixu IPv4: „33“. Možný rozsah je 0-32."},
        {"10.0.0.1/-8", "Neplatná délka prefixu IPv4: „-8“. Možný rozsah je 0-32."},
        {"10.0.0.1/8x", "Neplatná délka prefixu IPv4: „8x“ není celé číslo. Možný rozsah je 0-32."},
        {"abc/24", "Neplatná adresa „abc“: není to adresa IPv4 (čtyři čísla s tečkami) ani IPv6."},
        {"300.1.1.1/8", "Neplatná adresa IPv4 „300.1.1.1“: 1. oktet „300“ je mimo rozsah 0-255."},
        {"1.2.3", "Neplatná adresa IPv4 „1.2.3“: chybí 4. oktet."},
        {"10..0.1", "Neplatná adresa IPv4 „10..0.1“: 2. oktet je prázdný."},
        {"1.2.3.4.5", "Neplatná adresa IPv4 „1.2.3.4.5“: 4. oktet „4.5“ není celé číslo."},
        // All conversions come before any range check, as in the window.
        {"300.x.1.1", "Neplatná adresa IPv4 „300.x.1.1“: 2. oktet „x“ není celé číslo."},
        {"10.\t0.0.1", "Neplatná adresa IPv4 „10.\t0.0.1“: 2. oktet „\t0“ není celé číslo."},
        {"10.0.0.0 255.0.255.0",
         "Neplatná maska „255.0.255.0“: není souvislá (za nulovým bitem následuje jedničkový)."},
        {"10.0.0.0 255.0.256.0", "Neplatná maska „255.0.256.0“: 3. oktet „256“ je mimo rozsah "
                                 "0-255."},
        // The address is named before the mask, in the order of the text.
        {"abc/255.0.255.0",
         "Neplatná adresa „abc“: není to adresa IPv4 (čtyři čísla s tečkami) ani IPv6."},
        {"foo bar", "Neplatná adresa „foo“: není to adresa IPv4 (čtyři čísla s tečkami) ani IPv6."},
        {"10.0.0.0/8 10.0.0.1", Form + "„10.0.0.0/8 10.0.0.1“: za maskou „8“ následuje ještě "
                                       "„10.0.0.1“."},
        {"10.0.0.1 /8 x", Form + "„10.0.0.1 /8 x“: za maskou „8“ následuje ještě „x“."},
        {"10.0.0.0/24/8", Form + "„10.0.0.0/24/8“: druhé '/'; síť má jen jednu masku."},
        {"10.0.0.0 24/8", Form + "„10.0.0.0 24/8“: '/' patří mezi adresu a masku."},
        {"/24", Form + "„/24“: před '/' chybí adresa."},
        {"10.0.0.0/", Form + "„10.0.0.0/“: za '/' chybí maska."},
        {"", "Očekávána síť ve tvaru ADRESA/MASKA nebo ADRESA MASKA, ne prázdný text."},
        {"2001:DB8::1/64", "2001:db8::1 /64"},
        {"\t::ffff:10.0.0.1  /96 ", "::ffff:10.0.0.1 /96"},
        {"2001:db8::1", "2001:db8::1 /128"},
        {"2001:db8:: 48", "2001:db8:: /48"},
        {"2001:db8::/0x30", "Neplatná délka prefixu IPv6: „0x30“. Možný rozsah je 0-128."},
        // A range only where the text is no network.
        {"10.0.0.5-10.0.0.9", "10.0.0.5-10.0.0.9"},
        {" 10.0.0.9 - 10.0.1.2", "10.0.0.9-10.0.1.2"},
        {"10. 0.0.9-10.0. 1.2", "10.0.0.9-10.0.1.2"},
        {"10.0.0.-0-10.0.0.-5", "Rozsah PRVNÍ-POSLEDNÍ „10.0.0.-0-10.0.0.-5“ má neplatnou adresu "
                                "IPv4 „10.0.0.-5“: 4. oktet „-5“ je mimo rozsah 0-255."},
        {"10.0.0.1 -0", "167772161 0 0"},
        {"fe80::1-fe80::ff", "fe80::1-fe80::ff"},
        {"fe80::1 - fe80::ff", "fe80::1-fe80::ff"},
        {"fe80::1-fe80::g", "Rozsah PRVNÍ-POSLEDNÍ „fe80::1-fe80::g“ má neplatnou adresu IPv6 "
                            "„fe80::g“."},
        {"10.0.0.2-10.0.0.1",
         "Rozsah PRVNÍ-POSLEDNÍ „10.0.0.2-10.0.0.1“ končí před svým začátkem."},
        {"10.0.0.1-::1", "Rozsah PRVNÍ-POSLEDNÍ „10.0.0.1-::1“ spojuje adresy IPv4 a IPv6."},
        {"10.0.0.1-x", "Rozsah PRVNÍ-POSLEDNÍ „10.0.0.1-x“ má neplatnou adresu „x“: není to adresa "
                       "IPv4 (čtyři čísla s tečkami) ani IPv6."},
    };
    TStreamLine line;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string text = c.text;
        EXPECT_EQ(MeaningOf(text), c.meaning);
        // A stream line (an empty one is skipped) and a list line.
        ReadStreamLine(text, line);
        if (line.Kind != TLineKind::Skipped) {
            EXPECT_EQ(Describe(line), c.meaning);
        }
        EXPECT_EQ(MeaningOf(text, ListLinePlace), c.meaning);
    }
    // NETWORK of --split and --plan is one network: no range.
    EXPECT_EQ(MeaningOf("10.0.0.5-10.0.0.9", NetworkPlace),
              "Očekávána jedna síť, ne rozsah PRVNÍ-POSLEDNÍ: „10.0.0.5-10.0.0.9“.");
}

// ADDRESS and MASK as two operands: each read as given, by the window's rules, never joined
// with the other and read again as one text (so never a range).
struct LineCase {
    const char* name;
    std::string line;
    TLineKind kind;
    std::string input;   // the line as echoed
    std::string network; // "address mask length" when computed; the message when refused
};

TEST(ReadStreamLine, ReadsOneNetworkALine) {
    using namespace std::string_literals;
    using enum TLineKind;
    const std::string form = "Očekávána síť ve tvaru ADRESA/MASKA nebo ADRESA MASKA, ne ";
    const LineCase cases[] = {
        {"one operand", "10.0.0.1/8", Read, "10.0.0.1/8", "167772161 4278190080 8"},
        {"two operands", "10.0.0.1 255.0.0.0", Read, "10.0.0.1 255.0.0.0",
         "167772161 4278190080 8"},
        {"blanks around and between", " \t10.0.0.1 \t /8 \t", Read, " \t10.0.0.1 \t /8 \t",
         "167772161 4278190080 8"},
        {"empty", "", Skipped, "", ""},
        {"blank", " \t ", Skipped, " \t ", ""},
        {"blanks and a CR", " \r", Skipped, " \r", ""},
        {"comment", "# 10.0.0.0/8", Skipped, "# 10.0.0.0/8", ""},
        {"indented comment", "  #", Skipped, "  #", ""},
        {"address only", "10.0.0.1", Read, "10.0.0.1", "167772161 4294967295 32"},
        {"three fields", "10.0.0.1 /8 x", Refused, "10.0.0.1 /8 x",
         form + "„10.0.0.1 /8 x“: za maskou „8“ následuje ještě „x“."},
        {"window's refusal", "abc/24", Refused, "abc/24",
         "Neplatná adresa „abc“: není to adresa IPv4 (čtyři čísla s tečkami) ani IPv6."},
        {"a /31", "10.0.0.0/31", Read, "10.0.0.0/31", "167772160 4294967294 31"},
        {"nul byte", "10.0.0.\0/8"s, Refused, "10.0.0.\0/8"s,
         "Neplatná adresa IPv4 „10.0.0.\0“: 4. oktet „\0“ není celé číslo."s},
        {"comment after the entry", "10.0.0.1/8 # x", Read, "10.0.0.1/8 # x",
         "167772161 4278190080 8"},
        {"';' comment after the entry", "10.0.0.1/8;x", Read, "10.0.0.1/8;x",
         "167772161 4278190080 8"},
        {"';' comment", " ; 10.0.0.1/8", Skipped, " ; 10.0.0.1/8", ""},
        // A ';' inside a '#' comment is the comment's text, and a '#' inside a ';' one.
        {"';' after '#'", "10.0.0.1/8 # a; b", Read, "10.0.0.1/8 # a; b", "167772161 4278190080 8"},
        {"'#' after ';'", "10.0.0.1/8 ; a # b", Read, "10.0.0.1/8 ; a # b",
         "167772161 4278190080 8"},
        {"IPv6, one operand", "2001:DB8::1/64", Read, "2001:DB8::1/64", "2001:db8::1 /64"},
        {"IPv6, two operands", "\t::ffff:10.0.0.1  /96 ", Read, "\t::ffff:10.0.0.1  /96 ",
         "::ffff:10.0.0.1 /96"},
        {"IPv6 without a length", "2001:db8::1", Read, "2001:db8::1", "2001:db8::1 /128"},
        {"IPv6 refused", "2001:db8::g/64", Refused, "2001:db8::g/64",
         "Neplatná adresa IPv6: „2001:db8::g“."},
        // A '-' without a '/' makes a range; with a '/' the line is a network's text.
        {"range", " 10.0.0.9 - 10.0.1.2", Read, " 10.0.0.9 - 10.0.1.2", "10.0.0.9-10.0.1.2"},
        {"IPv6 range", "fe80::1-fe80::ff", Read, "fe80::1-fe80::ff", "fe80::1-fe80::ff"},
        {"range's zone", "fe80::1%eth0-fe80::2", Refused, "fe80::1%eth0-fe80::2",
         "Rozsah PRVNÍ-POSLEDNÍ „fe80::1%eth0-fe80::2“ má neplatnou adresu: Adresa IPv6 nesmí "
         "mít zónu: „fe80::1%eth0“. Síť se počítá bez zóny, ta určuje jen rozhraní jednoho "
         "počítače."},
    };
    TStreamLine line;
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.name);
        ReadStreamLine(c.line, line);
        EXPECT_EQ(line.Kind, c.kind);
        EXPECT_EQ(line.Input, c.input);
        if (c.kind != Skipped) {
            EXPECT_EQ(Describe(line), c.network);
        }
    }
}

TEST(ReadStreamLine, ALongLineIsRefusedWhole) {
    const std::string line = "10.0.0.1/" + std::string(1 << 20, '9');
    TStreamLine result;
    ReadStreamLine(line, result);
    EXPECT_EQ(result.Kind, TLineKind::Refused);
    EXPECT_EQ(result.Message,
              "Neplatná délka prefixu IPv4: „" + line.substr(9) + "“. Možný rozsah je 0-32.");
}

TEST(ReadSplitLength, TakesAPrefixLengthFrom0To32OrADottedMask) {
    const struct {
        const char* text;
        std::uint32_t length;
    } lengths[] = {{"26", 26},
                   {"/24", 24},
                   {"0", 0},
                   {"32", 32},
                   {"030", 30},
                   {"$1F", 31},
                   {" 26", 26},
                   {"255.255.255.192", 26},
                   {"0.0.0.0", 0},
                   {"255.255.255.255", 32},
                   {"255.255.255.-0", 24}};
    for (const auto& c : lengths) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ReadSplitLength(c.text), c.length);
    }
    for (const char* text : {"33", "-1", "", "/", "2x", "99999999999999999999999"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(Capture([&] { ReadSplitLength(text); }),
                  (Raised{Kind::Exception, "Neplatná délka prefixu pro dělení: „" +
                                               std::string(text) + "“. Možný rozsah je 0-32."}));
    }
    for (const char* text : {"255.0.255.0", "255.255.255", "a.b.c.d"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(
            Capture([&] { ReadSplitLength(text); }),
            (Raised{Kind::Exception, "Neplatná maska pro dělení: „" + std::string(text) + "“."}));
    }
}

TEST(ReadIp6SplitLength, TakesNOrSlashNFrom0To128) {
    EXPECT_EQ(ReadIp6SplitLength("64"), 64u);
    EXPECT_EQ(ReadIp6SplitLength("/128"), 128u);
    EXPECT_EQ(ReadIp6SplitLength("0"), 0u);
    for (const char* text : {"129", "-1", "", "/", "6 4", "99999999999999999999999"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(Capture([&] { ReadIp6SplitLength(text); }),
                  (Raised{Kind::Exception, "Neplatná délka prefixu pro dělení: „" +
                                               std::string(text) + "“. Možný rozsah je 0-128."}));
    }
}

TEST(ParseIp6PlanLengths, TakesPrefixLengthsOnly) {
    EXPECT_EQ(ParseIp6PlanLengths("/64, /56 ,/0,/128"),
              (std::vector<std::uint32_t>{64, 56, 0, 128}));
    const struct {
        const char* text;
        std::string message;
    } cases[] = {
        {"/64,100", "V plánu sítě IPv6 se požadavek zadává délkou prefixu /N, ne „100“."},
        {"/129", "Neplatná délka prefixu v plánu: „/129“. Možný rozsah je 0-128."},
        {"/x", "Neplatná délka prefixu v plánu: „/x“. Možný rozsah je 0-128."},
        {"/64,", "Neplatný seznam délek prefixu: „/64,“."},
        {"", "Neplatný seznam délek prefixu: „“."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Capture([&] { ParseIp6PlanLengths(c.text); }),
                  (Raised{Kind::Exception, c.message}));
    }
}

TEST(SplitTooShortMessage, NamesTheNetworkAndItsLength) {
    const TIp4Network net24{ParseDottedQuad("10.0.0.0"), MaskOfLength(24), 24};
    const TIp4Network net32{ParseDottedQuad("10.0.0.1"), MaskOfLength(32), 32};
    EXPECT_EQ(SplitTooShortMessage(net24, 23),
              "Síť 10.0.0.0/24 nelze rozdělit na sítě /23: délka prefixu musí být alespoň 24.");
    EXPECT_EQ(SplitTooShortMessage(net32, 30),
              "Síť 10.0.0.1/32 nelze rozdělit na sítě /30: délka prefixu musí být alespoň 32.");
    // An IPv6 network by its network address.
    EXPECT_EQ(SplitTooShortMessage(TIp6Network{*ReadIp6Address("2001:db8::1"), 48}, 47),
              "Síť 2001:db8::/48 nelze rozdělit na sítě /47: délka prefixu musí být alespoň 48.");
}

TEST(IsRequestName, TakesLettersWithDiacriticsDigitsAndThreeMarks) {
    const std::string longest = "č" + std::string(31, 'a');
    const struct {
        std::string name;
        bool taken;
    } cases[] = {
        {"kancelar", true},
        {"kancelář-2.patro_B", true},
        {"ÀÿĀſ", true},  // U+00C0, U+00FF, U+0100, U+017F: the ends of the letters taken
        {longest, true}, // 32 characters, 33 bytes
        {longest + "a", false},
        {"", false},
        {"a b", false},
        {"a/b", false},
        {"a,b", false},
        {"a:b", false},
        {"×", false}, // U+00D7 and U+00F7 are no letters
        {"÷", false},
        {"ƀ", false},    // U+0180, past Latin Extended-A
        {"¿", false},    // U+00BF, before the letters
        {"\xC3", false}, // a lead byte alone
        {"\xC3"
         "a",
         false},
        {"a\x1b", false},
        {"\xE2\x80\x8B", false}, // U+200B
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsRequestName(c.name), c.taken);
    }
}

TEST(ParsePlanRequests, GivesEachRequestItsName) {
    TRequestNames names;
    EXPECT_EQ(ParsePlanRequests(" kancelář : 50,/26, lab:/24 ", &names),
              (std::vector<TPlanRequest>{{50, 0}, {0, 26}, {0, 24}}));
    EXPECT_EQ(names, (TRequestNames{"kancelář", "", "lab"}));
    TRequestNames ip6Names;
    EXPECT_EQ(ParseIp6PlanLengths("a:/64,/56", &ip6Names), (std::vector<std::uint32_t>{64, 56}));
    EXPECT_EQ(ip6Names, (TRequestNames{"a", ""}));
    // The request after a name is read as any other.
    EXPECT_EQ(Capture([] { ParsePlanRequests("a:0"); }),
              (Raised{Kind::Exception,
                      "Neplatný počet hostitelů: „0“. Počet musí být celé číslo od 1."}));
    EXPECT_EQ(Capture([] { ParseIp6PlanLengths("a:b:/64"); }),
              (Raised{Kind::Exception,
                      "V plánu sítě IPv6 se požadavek zadává délkou prefixu /N, ne „b:/64“."}));
}

TEST(ParsePlanRequests, ReadsHostCountsAndPrefixLengthsAndNamesTheBadItem) {
    EXPECT_EQ(ParsePlanRequests("100,50, 20 ,1"),
              (std::vector<TPlanRequest>{{100, 0}, {50, 0}, {20, 0}, {1, 0}}));
    EXPECT_EQ(ParsePlanRequests("18446744073709551614"),
              (std::vector<TPlanRequest>{{UINT64_MAX - 1, 0}}));
    EXPECT_EQ(ParsePlanRequests("/26, 100 ,/1,/030,/$1F,/32,/0,/ 24"),
              (std::vector<TPlanRequest>{
                  {0, 26}, {100, 0}, {0, 1}, {0, 30}, {0, 31}, {0, 32}, {0, 0}, {0, 24}}));
    const auto bad = [](const char* item) {
        return "Neplatný počet hostitelů: „" + std::string(item) +
               "“. Počet musí být celé číslo od 1.";
    };
    const auto list = [](const char* text) {
        return "Neplatný seznam počtů hostitelů: „" + std::string(text) + "“.";
    };
    const auto length = [](const char* item) {
        return "Neplatná délka prefixu v plánu: „" + std::string(item) + "“. Možný rozsah je 0-32.";
    };
    const struct {
        const char* text;
        std::string message;
    } cases[] = {
        {"0", bad("0")},
        {"10,0", bad("0")},
        {"10,x", bad("x")},
        {"-5", bad("-5")},
        {"1.5", bad("1.5")},
        {"", list("")},
        {"10,", list("10,")},
        {"10,,2", list("10,,2")},
        {"/33", length("/33")},
        {"/-1", length("/-1")},
        {"/", length("/")},
        {"/24x", length("/24x")},
        {"24/", bad("24/")},
        // A count that would be quoted as another number is refused as too large.
        {"99999999999999999999999", "Počet hostitelů „99999999999999999999999“ je příliš velký."},
        {"18446744073709551615", "Počet hostitelů „18446744073709551615“ je příliš velký."}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Capture([&] { ParsePlanRequests(c.text); }),
                  (Raised{Kind::Exception, c.message}));
    }
}

TEST(UnplacedRequestMessage, NamesTheRequestAndTheNetwork) {
    const TIp4Network net24{ParseDottedQuad("192.168.1.0"), MaskOfLength(24), 24};
    const struct {
        TIp4Network network;
        std::vector<TPlanRequest> requests;
        TUnplacedRequest unplaced;
        const char* message;
    } cases[] = {
        {net24,
         {{255}},
         {1, 23},
         "Požadavek č. 1 (hostitelů: 255, síť /23) se do sítě 192.168.1.0/24 nevejde."},
        {net24,
         {{50}, {200}, {100}},
         {3, 25},
         "Požadavek č. 3 (hostitelů: 100, síť /25) se do sítě 192.168.1.0/24 nevejde."},
        {net24,
         {{62}, {62}, {62}, {62}, {1}},
         {5, 30},
         "Požadavek č. 5 (hostitelů: 1, síť /30) se do sítě 192.168.1.0/24 nevejde."},
        {{0, 0, 0},
         {{2147483647}},
         {1, 0},
         "Požadavek č. 1 (hostitelů: 2147483647) se do sítě 0.0.0.0/0 nevejde."},
        {{ParseDottedQuad("10.0.0.1"), MaskOfLength(31), 31},
         {{1}},
         {1, 30},
         "Požadavek č. 1 (hostitelů: 1, síť /30) se do sítě 10.0.0.0/31 nevejde."},
        // A prefix length names itself.
        {net24,
         {{0, 25}, {0, 25}, {0, 26}, {0, 25}},
         {4, 25},
         "Požadavek č. 4 (síť /25) se do sítě 192.168.1.0/24 nevejde."},
        {net24, {{0, 23}}, {1, 23}, "Požadavek č. 1 (síť /23) se do sítě 192.168.1.0/24 nevejde."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(UnplacedRequestMessage(c.network, c.requests, c.unplaced), c.message);
        // The plan names the same request.
        const TPlan plan = PlanSubnets(c.network, c.requests);
        ASSERT_TRUE(plan.Unplaced);
        EXPECT_EQ(plan.Unplaced->Request, c.unplaced.Request);
        EXPECT_EQ(plan.Unplaced->Length, c.unplaced.Length);
    }
}

TEST(UnplacedRequestMessage, NamesTheIp6RequestAndTheNetwork) {
    const TIp6Network network{*ReadIp6Address("2001:db8::"), 48};
    const std::vector<std::uint32_t> lengths{64, 49, 49, 49};
    const TIp6Plan plan = PlanIp6Subnets(network, lengths);
    ASSERT_TRUE(plan.Unplaced);
    EXPECT_EQ(UnplacedRequestMessage(network, lengths, *plan.Unplaced),
              "Požadavek č. 4 (síť /49) se do sítě 2001:db8::/48 nevejde.");
}

// A plan file by the same line reader: its comments, CRLF and bound.
TEST(PlanListOfFile, JoinsLinesAndSkipsCommentsAndBlankLines) {
    const auto plan = [](const std::string& text) {
        std::string list;
        const Raised raised = ThroughPipe(text, [&](int fd) {
            TLineReader lines(fd, "p.txt", "Soubor");
            list = PlanListOfFile(lines, "p.txt");
        });
        return raised.kind == Kind::None ? list : raised.message;
    };
    EXPECT_EQ(plan("# sites\n100, 50\r\n\n  /26 # lab\n20 ; x\n"), "100,50,/26,20");
    EXPECT_EQ(plan(""), "");
    EXPECT_EQ(plan("1\n# x\n10,,2\n"), "p.txt:3: Prázdný požadavek v seznamu: „10,,2“.");
    EXPECT_EQ(plan("1\n" + std::string(1025, '2')), "p.txt:2: Řádek je delší než 1024 bajtů.");
}

} // namespace
