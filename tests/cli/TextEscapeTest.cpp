// Escaping of untrusted text for terminals and for JSON strings.
#include <fcntl.h>
#include <unistd.h>

#include <random>
#include <string>

#include <gtest/gtest.h>

#include "TextEscape.h"

namespace {

// The two escapers, for a terminal and for a JSON string, are run over a table of chosen texts,
// over one special byte at each place of short plain texts, and over random bytes. Terminal and
// Json turn their results into strings to compare. The table also ties the other two functions to
// the terminal form: IsTerminalSafe must agree with whether escaping changes the text, and the
// columns PutForTerminal returns must equal the code points of the escaped text.
std::string Terminal(std::string_view text) {
    return TerminalText(text);
}

// Gives what stands between the quotes of a JSON string, without the quotes themselves, as the
// rows expect.
std::string Json(std::string_view text) {
    return JsonContents(text);
}

// The columns a terminal gives text: one a code point.
std::size_t CodePoints(std::string_view text) {
    // Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx): "ť" is two bytes and
    // counts once. A stray continuation byte would count as nothing, but the texts passed here are
    // already escaped, where it stands as the four characters \x80.
    std::size_t count = 0;
    for (const char c : text)
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
}

// The columns PutForTerminal says its text takes (what it writes is Terminal(text)).
std::size_t TerminalColumns(std::string_view text) {
    const int devNull = open("/dev/null", O_WRONLY);
    std::size_t columns = 0;
    {
        // The inner block destroys the writer and the output before close below, so whatever they
        // still write on the way out finds the descriptor open. columns is declared outside it to
        // outlive them.
        TOutput output(devNull);
        TWriter out(output);
        columns = PutForTerminal(out, text);
    }
    close(devNull);
    return columns;
}

struct EscapeCase {
    const char* name;
    // Strings rather than pointers, so that a text can hold a zero byte: the row with "a\0b" needs
    // its s suffix, without which the text would end after the "a".
    std::string text, terminal, json;
};

TEST(TextEscape, ShowsControlsAndInvalidUtf8VisiblyAndLeavesOrdinaryTextAlone) {
    using namespace std::string_literals;
    const EscapeCase cases[] = {
        {"ascii", "The string 10.0.0.x/24 does not", "The string 10.0.0.x/24 does not",
         "The string 10.0.0.x/24 does not"},
        {"czech", "Neplatná maska. Možný rozsah „ť“ – Ř", "Neplatná maska. Možný rozsah „ť“ – Ř",
         "Neplatná maska. Možný rozsah „ť“ – Ř"},
        {"backslash and quote", R"(a\b"c)", R"(a\b"c)", R"(a\\b\"c)"},
        {"terminal title and colour", "\x1b]0;TITLE\a\x1b[41m", R"(\x1b]0;TITLE\x07\x1b[41m)",
         R"(\u001b]0;TITLE\u0007\u001b[41m)"},
        {"nul tab newline", "a\0b\tc\n"s, R"(a\x00b\x09c\x0a)", R"(a\u0000b\u0009c\u000a)"},
        {"del", "x\x7fy", R"(x\x7fy)", R"(x\u007fy)"},
        {"C1 CSI",
         "x\xc2\x9b"
         "31m",
         R"(x\u009b31m)", R"(x\u009b31m)"},
        {"first after C1 passes", "\xc2\xa0", "\xc2\xa0", "\xc2\xa0"},
        {"right-to-left override",
         "abc\xe2\x80\xae"
         "def",
         R"(abc\u202edef)", R"(abc\u202edef)"},
        {"isolates and marks", "\xe2\x81\xa6\xe2\x81\xa9\xe2\x80\x8f\xd8\x9c",
         R"(\u2066\u2069\u200f\u061c)", R"(\u2066\u2069\u200f\u061c)"},
        {"zero-width space and byte order mark", "10.0.0.1\xe2\x80\x8b/24\xef\xbb\xbf",
         R"(10.0.0.1\u200b/24\ufeff)", R"(10.0.0.1\u200b/24\ufeff)"},
        {"line and paragraph separators",
         "a\xe2\x80\xa8"
         "b\xe2\x80\xa9",
         R"(a\u2028b\u2029)", R"(a\u2028b\u2029)"},
        {"soft hyphen, word joiner, variation selector", "\xc2\xad\xe2\x81\xa0\xef\xb8\x8f",
         R"(\u00ad\u2060\ufe0f)", R"(\u00ad\u2060\ufe0f)"},
        {"tag above the first plane", "x\xf3\xa0\x80\x81", R"(x\udb40\udc01)", R"(x\udb40\udc01)"},
        {"variation selectors supplement, first and last", "\xf3\xa0\x84\x80\xf3\xa0\x87\xaf",
         R"(\udb40\udd00\udb40\uddef)", R"(\udb40\udd00\udb40\uddef)"},
        {"visible neighbours pass", "\xc2\xac\xe2\x80\x8a\xe2\x80\xaf\xef\xbb\xbe",
         "\xc2\xac\xe2\x80\x8a\xe2\x80\xaf\xef\xbb\xbe",
         "\xc2\xac\xe2\x80\x8a\xe2\x80\xaf\xef\xbb\xbe"},
        {"lone continuation", "a\x80z", R"(a\x80z)", R"(a\ufffdz)"},
        {"byte ff", "\xff", R"(\xff)", R"(\ufffd)"},
        {"truncated at the end", "\xe2\x82", R"(\xe2\x82)", R"(\ufffd\ufffd)"},
        {"truncated before ascii", "\xe2\x82z", R"(\xe2\x82z)", R"(\ufffd\ufffdz)"},
        {"overlong slash", "\xc0\xaf", R"(\xc0\xaf)", R"(\ufffd\ufffd)"},
        {"overlong three bytes", "\xe0\x80\xaf", R"(\xe0\x80\xaf)", R"(\ufffd\ufffd\ufffd)"},
        {"surrogate", "\xed\xa0\x80", R"(\xed\xa0\x80)", R"(\ufffd\ufffd\ufffd)"},
        {"above U+10FFFF", "\xf4\x90\x80\x80", R"(\xf4\x90\x80\x80)",
         R"(\ufffd\ufffd\ufffd\ufffd)"},
        {"four bytes valid", "\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80"},
        {"empty", "", "", ""},
    };
    for (const EscapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Terminal(c.text), c.terminal);
        EXPECT_EQ(Json(c.text), c.json);
        // Holds in both directions: a text that escaping changes must be reported as not safe, and
        // one that it leaves alone as safe.
        EXPECT_EQ(IsTerminalSafe(c.text), c.text == c.terminal);
        // The width is that of the escaped form: "x", the byte 7f and "y" are three bytes but take
        // six columns, as x\x7fy.
        EXPECT_EQ(TerminalColumns(c.text), CodePoints(c.terminal));
    }
}

// Plain text is passed over many bytes a step: a byte to escape is found at every place of
// texts of each length around that step, and escaped as it is alone.
TEST(TextEscape, FindsAByteToEscapeAnywhereInPlainText) {
    // The quote and the backslash change only in JSON and must pass through Terminal as they are.
    // The byte 80 stays a lone continuation byte between letters, so its escape does not depend on
    // its neighbours.
    for (const char special : {'\x00', '\x1f', '\x7f', '\x80', '"', '\\'}) {
        const std::string alone(1, special);
        // Twenty bytes reach past one step of 16 or two of 8, so the special byte falls within a
        // step, at its edges and in the rest after it.
        for (std::size_t size = 1; size <= 20; ++size) {
            for (std::size_t at = 0; at < size; ++at) {
                std::string text(size, 'a');
                text[at] = special;
                // Through unsigned char, as char may be signed and 80 would then print as -128.
                SCOPED_TRACE(std::to_string(static_cast<unsigned char>(special)) + " at " +
                             std::to_string(at) + " of " + std::to_string(size));
                // For size 5 and place 2 both are "aa". at is below size, so the subtraction can't
                // wrap.
                const std::string before(at, 'a'), after(size - at - 1, 'a');
                EXPECT_EQ(Terminal(text), before + Terminal(alone) + after);
                EXPECT_EQ(Json(text), before + Json(alone) + after);
            }
        }
    }
}

// Whatever the bytes, the escaped text holds no control byte and is valid UTF-8 without
// bidirectional controls, and stays within the documented room.
TEST(TextEscape, AnyBytesComeOutSafe) {
    // A fixed seed gives the same texts on each run, so a failure can be repeated.
    std::mt19937 random(8);
    for (int i = 0; i < 20000; ++i) {
        std::string text(random() % 24, '\0');
        for (char& c : text) {
            // Bias towards the interesting bytes: controls, lead and continuation bytes.
            const unsigned pick = random() % 4;
            // A quarter of the bytes are controls below 0x20, a quarter are 0x80 to 0xff, and half
            // are any byte, so broken and whole sequences mix with plain text.
            c = static_cast<char>(pick == 0   ? random() % 0x20
                                  : pick == 1 ? 0x80 + random() % 0x80
                                              : random() % 0x100);
        }
        const std::string terminal = Terminal(text);
        const std::string json = Json(text);
        // The constant is the room a caller can reserve per input byte; one control byte such as
        // 1b already grows to four. ASSERT stops at the first bad text instead of reporting
        // thousands.
        ASSERT_LE(terminal.size(), text.size() * EscapedBytesPerByte);
        for (const std::string& out : {terminal, json}) {
            for (const char c : out) {
                const auto b = static_cast<unsigned char>(c);
                ASSERT_FALSE(b < 0x20 || b == 0x7f) << out;
            }
            // The check for valid UTF-8 and bidirectional controls is left to IsTerminalSafe,
            // which the table test compares with known texts.
            ASSERT_TRUE(IsTerminalSafe(out)) << out;
        }
        // The other direction: a text that needs no escaping must come out byte for byte the same,
        // the empty one included.
        if (IsTerminalSafe(text)) {
            ASSERT_EQ(terminal, text);
        }
    }
}

} // namespace
