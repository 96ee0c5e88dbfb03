// The one reader of lines: line breaks LF and CRLF, a final line without one, the bound on a
// line, bytes a text file should not hold, and the entry and comment of a line.
#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LineReader.h"
#include "Raised.h"
#include "ThroughPipe.h"

namespace {

using namespace std::string_literals;

// A line as the reader gives it: its number, whether it was over the bound, its text.
struct TGivenLine {
    std::size_t Number;
    bool TooLong;
    std::string Text;
    // Compares all three members, so a single EXPECT_EQ on two vectors checks the number, the flag
    // and the text of each line, and their count.
    bool operator==(const TGivenLine&) const = default;
};

// GoogleTest prints a failed comparison through this. The full size is given but only the first 40
// bytes of text, since some cases hold lines of up to 200,000 bytes.
std::ostream& operator<<(std::ostream& os, const TGivenLine& line) {
    return os << line.Number << (line.TooLong ? " (too long) " : " ") << line.Text.size()
              << " bytes \"" << line.Text.substr(0, 40) << '"';
}

// Feeds the text to a reader through a descriptor and gathers what Next gives until End. A line
// over the bound is kept too, flagged, with the text the reader gave for it. Each text is copied
// into a string, because the view is set anew by each call and the reader is gone once the lambda
// returns.
std::vector<TGivenLine> LinesOf(const std::string& text) {
    std::vector<TGivenLine> lines;
    const Raised raised = ThroughPipe(text, [&](int fd) {
        TLineReader reader(fd, "f.txt", "Soubor");
        std::string_view line;
        for (TLineReader::TRead read; (read = reader.Next(line)) != TLineReader::TRead::End;)
            lines.push_back(
                {reader.Number(), read == TLineReader::TRead::TooLong, std::string(line)});
    });
    // An ASSERT cannot be used in a function that returns a value, so after an exception the test
    // is marked failed and the lines gathered so far are still compared.
    EXPECT_EQ(raised.kind, Kind::None) << raised;
    return lines;
}

TEST(TLineReader, GivesEachLineWithoutItsBreakAndNumbersThem) {
    // Exactly at the bound, so one more byte makes a line too long, while a CR that belongs to its
    // line break does not count.
    const std::string longest(LongestLine, 'x');
    const std::string huge(200'000, 'y'); // past the reading buffer, several times
    const struct {
        const char* name;
        std::string text;
        std::vector<TGivenLine> lines;
    } cases[] = {
        {"empty input", "", {}},
        {"LF", "a\nb\n", {{1, false, "a"}, {2, false, "b"}}},
        {"CRLF", "a\r\nb\r\n", {{1, false, "a"}, {2, false, "b"}}},
        {"LF and CRLF mixed", "a\r\nb\nc\r\n", {{1, false, "a"}, {2, false, "b"}, {3, false, "c"}}},
        {"a final line without its break", "a\nb", {{1, false, "a"}, {2, false, "b"}}},
        {"a final CR without LF", "a\r", {{1, false, "a"}}},
        {"one CR of a CRLF only", "a\r\r\n", {{1, false, "a\r"}}},
        {"a CR inside a line", "a\rb\n", {{1, false, "a\rb"}}},
        {"empty lines", "\n\r\n\n", {{1, false, ""}, {2, false, ""}, {3, false, ""}}},
        {"NUL bytes are bytes of the line",
         "a\0b\n\0\n"s,
         {{1, false, "a\0b"s}, {2, false, "\0"s}}},
        {"a line at the bound", longest + "\n", {{1, false, longest}}},
        {"a line at the bound and its CR",
         longest + "\r\nz",
         {{1, false, longest}, {2, false, "z"}}},
        {"a line at the bound, last", longest, {{1, false, longest}}},
        {"one byte over", longest + "x\nz", {{1, true, longest}, {2, false, "z"}}},
        {"one byte over, last", "a\n" + longest + "x", {{1, false, "a"}, {2, true, longest}}},
        {"far over, its beginning given",
         huge + "\nz\n",
         {{1, true, huge.substr(0, LongestLine)}, {2, false, "z"}}},
        {"far over without a break", huge, {{1, true, huge.substr(0, LongestLine)}}},
        {"a short comment line is given", "# c\nz", {{1, false, "# c"}, {2, false, "z"}}},
        {"a comment line over the bound is skipped, and counted",
         "  #" + huge + "\nz",
         {{2, false, "z"}}},
        {"a comment line over the bound in the buffer", ";" + longest + "\nz", {{2, false, "z"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LinesOf(c.text), c.lines);
    }
}

TEST(TLineReader, RefusesWhatCannotBeRead) {
    const int folder = open("/", O_RDONLY);
    // Opening a folder for reading succeeds on POSIX systems, so the refusal has to come from the
    // reader.
    ASSERT_GE(folder, 0);
    TLineReader reader(folder, "/", "Soubor");
    std::string_view line;
    // Only Next runs inside Capture: constructing the reader on a folder must not throw. The
    // message starts with the name and the word passed to the constructor.
    EXPECT_EQ(Capture([&] { reader.Next(line); }).message, "/: Soubor nelze číst: je to adresář.");
    close(folder);
}

// A stream writes its rows out in BeforeRead: every line already read is given before it.
TEST(TLineReader, CallsBeforeReadOnlyToFetchMoreInput) {
    std::vector<std::string> events;
    ThroughPipe("a\nb\n", [&](int fd) {
        TLineReader reader(fd, "f.txt", "Soubor");
        // Set before the first Next, so that the first fetch is recorded as well.
        reader.BeforeRead = [&] { events.push_back("read"); };
        std::string_view line;
        while (reader.Next(line) != TLineReader::TRead::End)
            events.emplace_back(line);
    });
    // The first fetch brings in both lines, so "b" follows "a" with no "read" between them; the
    // last "read" is the fetch that finds the end of input.
    EXPECT_EQ(events, (std::vector<std::string>{"read", "a", "b", "read"}));
}

// The entry and the comment of a line: blanks and a final CR ignored around each.
TEST(LineEntry, TakesTheEntryAndTheCommentApart) {
    // The first ';' or '#' splits the line, and a later one is plain comment text: "a ; b # c"
    // gives "a" and "b # c".
    const struct {
        const char* line;
        const char* entry;
        const char* comment;
    } cases[] = {
        {"10.0.0.0/8", "10.0.0.0/8", ""},
        {"  10.0.0.0/8 \t\r", "10.0.0.0/8", ""},
        {"10.0.0.0/8\r ", "10.0.0.0/8", ""},
        {"10.20.0.0/16 # Brno\r", "10.20.0.0/16", "Brno"},
        {"a ; b # c", "a", "b # c"},
        {"a # b ; c", "a", "b ; c"},
        {"# only a comment", "", "only a comment"},
        {"#\r", "", ""},
        {" \t\r", "", ""},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(LineEntry(c.line), c.entry);
        EXPECT_EQ(LineComment(c.line), c.comment);
    }
}

} // namespace
