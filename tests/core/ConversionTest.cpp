// Integer text conversion, dotted-quad parsing and the error box's full-stop rule.
#include <arpa/inet.h>

#include <cinttypes>
#include <cstdio>
#include <limits>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "IdNetworkCalculator.h"
#include "Reference.h"
#include "SysUtils.h"

namespace {

// ---- StrToInt / TryStrToInt ----

struct IntCase {
    const char* name;
    std::string text;
    bool ok;
    std::int32_t value = 0;
};

const IntCase kIntCases[] = {
    {"Zero", "0", true, 0},
    {"Decimal", "123", true, 123},
    {"PlusSign", "+7", true, 7},
    {"MinusSign", "-7", true, -7},
    {"MinusZero", "-0", true, 0},
    {"LeadingSpaces", "   42", true, 42},
    {"SpacesThenSign", "  -42", true, -42},
    {"LeadingZerosAreDecimal", "010", true, 10},
    {"ManyLeadingZeros", std::string(1000, '0') + "1", true, 1},
    {"Int32Max", "2147483647", true, std::numeric_limits<std::int32_t>::max()},
    {"Int32Min", "-2147483648", true, std::numeric_limits<std::int32_t>::min()},
    {"AboveInt32Max", "2147483648", false},
    {"BelowInt32Min", "-2147483649", false},
    {"FarAboveRange", "99999999999", false},
    {"VeryLongDigits", std::string(1000, '9'), false},
    {"HexDollarUpper", "$FF", true, 255},
    {"HexDollarLower", "$ff", true, 255},
    {"HexMixedCase", "$aBcD", true, 0xABCD},
    {"HexLowerX", "x1F", true, 31},
    {"HexUpperX", "X1f", true, 31},
    {"Hex0x", "0x10", true, 16},
    {"Hex0X", "0X10", true, 16},
    {"HexAllOnesIsMinusOne", "$FFFFFFFF", true, -1},
    {"HexTopBitIsInt32Min", "0x80000000", true, std::numeric_limits<std::int32_t>::min()},
    {"HexInt32Max", "$7FFFFFFF", true, std::numeric_limits<std::int32_t>::max()},
    {"HexLeadingZerosBeyondEightDigits", "$0000000001", true, 1},
    {"HexNegative", "-$10", true, -16},
    {"HexAfterSpacesAndSign", "  +0x10", true, 16},
    {"HexOver32Bits", "$100000000", false},
    {"HexFarOver32Bits", "0xFFFFFFFFFFFFFFFF", false},
    {"Empty", "", false},
    {"OnlySpaces", "   ", false},
    {"LonePlus", "+", false},
    {"LoneMinus", "-", false},
    {"DollarOnly", "$", false},
    {"XOnly", "x", false},
    {"ZeroXOnly", "0x", false},
    {"SignedPrefixOnly", "-0x", false},
    {"TrailingSpace", "5 ", false},
    {"SpaceAfterSign", "- 5", false},
    {"SpaceAfterPrefix", "$ FF", false},
    {"DoubleSign", "--5", false},
    {"SignAfterPrefix", "$-1", false},
    {"LeadingTab", "\t5", false},
    {"TrailingNewline", "5\n", false},
    {"NulInside", std::string{'1', '\0', '2'}, false},
    {"NulAtEnd", std::string("12\0", 3), false},
    {"NonAsciiAfterDigits", "5\xc3\xa9", false},
    {"NonAsciiDigit", "\xd9\xa1", false},
    {"HexLetterInDecimal", "12a", false},
    {"NonHexAfterPrefix", "0xG", false},
    {"Exponent", "1e3", false},
    {"Fraction", "1.5", false},
    {"BinaryPrefix", "0b101", false},
    {"Double0x", "0x0x1", false},
};

void PrintTo(const IntCase& c, std::ostream* os) {
    *os << c.name;
}

class StrToIntTest : public testing::TestWithParam<IntCase> {};

TEST_P(StrToIntTest, FollowsTheGrammar) {
    const IntCase& c = GetParam();
    constexpr std::int32_t kUntouched = 12345;
    std::int32_t value = kUntouched;
    EXPECT_EQ(TryStrToInt(c.text, value), c.ok);
    EXPECT_EQ(value, c.ok ? c.value : kUntouched);

    std::int32_t converted = kUntouched;
    const Raised raised = Capture([&] { converted = StrToInt(c.text); });
    if (c.ok) {
        EXPECT_EQ(raised, Raised{});
        EXPECT_EQ(converted, c.value);
    } else {
        // The message carries the text byte for byte, NULs included.
        EXPECT_EQ(raised, (Raised{Kind::EConvertError, NotAnInteger(c.text)}));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, StrToIntTest, testing::ValuesIn(kIntCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StrToIntTest, RoundTripsDecimalAndHexFormatting) {
    std::mt19937 random(20240611);
    for (int i = 0; i < 20000; ++i) {
        const auto bits = static_cast<std::uint32_t>(random());
        const auto value = static_cast<std::int32_t>(bits);
        const std::string decimal = std::to_string(value);
        char hex[16];
        std::snprintf(hex, sizeof hex, "$%" PRIX32, bits);
        SCOPED_TRACE(decimal + " " + hex);
        EXPECT_EQ(StrToInt(decimal), value);
        EXPECT_EQ(StrToInt(hex), value);
    }
}

// ---- ParseDottedQuad ----

constexpr std::uint32_t Ip(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    return a << 24 | b << 16 | c << 8 | d;
}

struct QuadCase {
    const char* name;
    std::string text;
    Kind kind; // Kind::None when the text parses
    std::uint32_t value = 0;
};

const QuadCase kQuadCases[] = {
    {"Plain", "192.168.0.1", Kind::None, Ip(192, 168, 0, 1)},
    {"AllZero", "0.0.0.0", Kind::None, 0},
    {"AllOnes", "255.255.255.255", Kind::None, 0xFFFFFFFFu},
    {"LeadingZeros", "192.168.000.001", Kind::None, Ip(192, 168, 0, 1)},
    {"LeadingZeroIsNotOctal", "010.0.0.1", Kind::None, Ip(10, 0, 0, 1)},
    {"FourDigitOctet", "0255.0.0.0001", Kind::None, Ip(255, 0, 0, 1)},
    {"LeadingSpace", " 10.0.0.1", Kind::None, Ip(10, 0, 0, 1)},
    {"SpacesBeforeEveryPart", "10. 0.  0. 1", Kind::None, Ip(10, 0, 0, 1)},
    {"HexParts", "$C0.0xA8.0.1", Kind::None, Ip(192, 168, 0, 1)},
    {"SignedParts", "+1.2.+3.4", Kind::None, Ip(1, 2, 3, 4)},
    {"MinusZero", "-0.1.2.-0", Kind::None, Ip(0, 1, 2, 0)},
    {"FirstOctetTooLarge", "256.0.0.0", Kind::EIdException},
    {"LastOctetTooLarge", "1.2.3.256", Kind::EIdException},
    {"NegativeOctet", "-1.0.0.0", Kind::EIdException},
    {"HexOctetTooLarge", "$100.0.0.0", Kind::EIdException},
    {"HexMinusOneOctet", "1.2.3.$FFFFFFFF", Kind::EIdException},
    {"Int32MinOctet", "-2147483648.0.0.0", Kind::EIdException},
    {"ConversionsBeforeRangeChecks", "300.x.1.1", Kind::Exception},
    {"OutOfRangeThenBadLastPart", "256.0.0.a", Kind::Exception},
    {"Letters", "a.0.0.0", Kind::Exception},
    {"ThreeParts", "1.2.3", Kind::Exception},
    {"FiveParts", "1.2.3.4.5", Kind::Exception},
    {"TrailingDot", "1.2.3.4.", Kind::Exception},
    {"EmptyFourthPart", "1.2.3.", Kind::Exception},
    {"EmptyMiddlePart", "10..0.1", Kind::Exception},
    {"OnlyDots", "...", Kind::Exception},
    {"Empty", "", Kind::Exception},
    {"TrailingSpace", "10.0.0.1 ", Kind::Exception},
    {"SpaceBeforeDot", "10 .0.0.1", Kind::Exception},
    {"DecimalOverflowPart", "4294967296.0.0.0", Kind::Exception},
    {"NulInside", std::string("1.2.3.4") + '\0' + "5", Kind::Exception},
    {"NonAscii", "1.2.3.\xc2\xb9", Kind::Exception},
    {"CommaSeparated", "1,2,3,4", Kind::Exception},
};

void PrintTo(const QuadCase& c, std::ostream* os) {
    *os << c.name;
}

class ParseDottedQuadTest : public testing::TestWithParam<QuadCase> {};

TEST_P(ParseDottedQuadTest, ParsesOrRaisesNamingTheWholeText) {
    const QuadCase& c = GetParam();
    std::uint32_t value = 0;
    const Raised raised = Capture([&] { value = ParseDottedQuad(c.text); });
    if (c.kind == Kind::None) {
        EXPECT_EQ(raised, Raised{});
        EXPECT_EQ(value, c.value);
    } else {
        EXPECT_EQ(raised, (Raised{c.kind, NotAnIp(c.text)}));
    }
    // The refusal ReadDottedQuad returns is the one ParseDottedQuad raises.
    std::uint32_t read = 0x5EED;
    const TDottedRefusal refusal = ReadDottedQuad(c.text, read);
    EXPECT_EQ(refusal.Fault == TDottedFault::None, c.kind == Kind::None);
    EXPECT_EQ(refusal.Fault == TDottedFault::OutOfRange, c.kind == Kind::EIdException);
    EXPECT_EQ(read, c.kind == Kind::None ? c.value : 0x5EED);
    EXPECT_LE(refusal.At + refusal.Length, c.text.size());
}

// Where a refusal is: the part at fault, first octet 0, and its text.
TEST(ReadDottedQuadTest, NamesThePartAtFaultAndItsText) {
    const struct {
        const char* text;
        TDottedFault fault;
        int part;
        const char* partText;
    } cases[] = {
        {"300.1.1.1", TDottedFault::OutOfRange, 0, "300"},
        {"1.2.3.-1", TDottedFault::OutOfRange, 3, "-1"},
        {"1. 256.3.4", TDottedFault::OutOfRange, 1, " 256"},
        {"1.$100.3.256", TDottedFault::OutOfRange, 1, "$100"},
        // Every part is converted before any range check.
        {"300.x.1.1", TDottedFault::NotInteger, 1, "x"},
        {"256.0.0.a", TDottedFault::NotInteger, 3, "a"},
        {"10..0.1", TDottedFault::NotInteger, 1, ""},
        {"1.2.3.", TDottedFault::NotInteger, 3, ""},
        {"1.2.3.4.5", TDottedFault::NotInteger, 3, "4.5"},
        {"10 .0.0.1", TDottedFault::NotInteger, 0, "10 "},
        {"1x.2.3.4", TDottedFault::NotInteger, 0, "1x"},
        {"", TDottedFault::NotInteger, 0, ""},
        {"1.2.3", TDottedFault::Missing, 3, ""},
        {"10", TDottedFault::Missing, 1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::uint32_t value = 0;
        const TDottedRefusal refusal = ReadDottedQuad(c.text, value);
        EXPECT_EQ(refusal.Fault, c.fault);
        EXPECT_EQ(refusal.Part, c.part);
        EXPECT_EQ(refusal.PartOf(c.text), c.partText);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ParseDottedQuadTest, testing::ValuesIn(kQuadCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A part with more than one character that starts with '0': our parser reads it as decimal,
// inet_pton refuses it.
bool HasLeadingZeroPart(const std::string& text) {
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = text.find('.', start);
        const std::size_t end = dot == std::string::npos ? text.size() : dot;
        if (end - start > 1 && text[start] == '0')
            return true;
        if (dot == std::string::npos)
            return false;
        start = dot + 1;
    }
}

// On texts of digits and dots without leading zeros, the parser accepts exactly what
// inet_pton accepts, with the same value.
TEST(ParseDottedQuadTest, AgreesWithInetPtonOnPlainDottedDecimal) {
    std::mt19937 random(7);
    const auto below = [&random](std::uint32_t n) {
        return static_cast<std::uint32_t>(random() % n);
    };
    int accepted = 0;
    for (int i = 0; i < 50000; ++i) {
        std::string text;
        if (below(4) == 0) {
            // Arbitrary short strings of digits and dots.
            const std::uint32_t length = below(17);
            for (std::uint32_t k = 0; k < length; ++k)
                text.push_back("0123456789.."[below(12)]);
        } else {
            // A valid address with octets near the range edge, sometimes damaged.
            for (int k = 0; k < 4; ++k) {
                if (k > 0)
                    text.push_back('.');
                text += std::to_string(below(3) == 0 ? 250 + below(10) : below(256));
            }
            const std::uint32_t edits = below(3) == 0 ? 1 + below(2) : 0;
            for (std::uint32_t e = 0; e < edits; ++e) {
                const std::uint32_t at = below(static_cast<std::uint32_t>(text.size()) + 1);
                const char c = "0123456789."[below(11)];
                switch (below(3)) {
                case 0:
                    text.insert(at, 1, c);
                    break;
                case 1:
                    if (at < text.size())
                        text.erase(at, 1);
                    break;
                default:
                    if (at < text.size())
                        text[at] = c;
                    break;
                }
            }
        }
        if (HasLeadingZeroPart(text))
            continue;
        SCOPED_TRACE(text);

        in_addr oracle{};
        const bool expected = inet_pton(AF_INET, text.c_str(), &oracle) == 1;
        std::uint32_t value = 0;
        const Raised raised = Capture([&] { value = ParseDottedQuad(text); });
        ASSERT_EQ(raised.kind == Kind::None, expected) << raised;
        if (expected) {
            ++accepted;
            ASSERT_EQ(value, ntohl(oracle.s_addr));
        }
    }
    EXPECT_GT(accepted, 10000); // the generator must exercise the accepting path
}

// ---- ErrorBoxText ----

TEST(ErrorBoxTextTest, AppendsAFullStopAfterCharactersSortingAfterIt) {
    const struct {
        std::string message, shown;
    } cases[] = {
        {"", ""},
        {NotAnInteger("abc"), NotAnInteger("abc") + "."},
        {"Invalid network mask.", "Invalid network mask."},
        {NotAnIp("abc"), NotAnIp("abc")},
        {"ends in a digit 1", "ends in a digit 1."},
        {"ends in a slash/", "ends in a slash/."},  // '/' follows '.'
        {"ends in a hyphen-", "ends in a hyphen-"}, // '-' precedes '.'
        {"ends in a space ", "ends in a space "},
        {"Neplatná maska", "Neplatná maska."},
        {"končí á", "končí á."}, // UTF-8 bytes sort after '.'
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(ErrorBoxText(c.message), c.shown);
    }
}

} // namespace
