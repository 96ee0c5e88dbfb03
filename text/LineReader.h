// The one reader of lines for streams, lists and plan files: one bound on a line, a final CR
// ignored, '#' and ';' beginning a comment to the end of the line, and a comment line
// skipped whatever its length without being gathered in memory.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

/// The longest line read, its line break and a CR before it not counted: far above any
/// entry, and it bounds the memory a line takes.
inline constexpr std::size_t LongestLine = 1024;

/// line without its comment ('#' or ';' to the end) and the blanks and a final CR around
/// what is left.
std::string_view LineEntry(std::string_view line) noexcept;

/// The comment of line: what follows its first '#', or a ';' before it, without the blanks
/// and a final CR around it; empty when it has none. The label a list gives its entry
/// ("10.20.0.0/16 # Brno": "Brno"), and the note an imported entry carries.
std::string_view LineComment(std::string_view line) noexcept;

/// "Řádek je delší než 1024 bajtů."
std::string LineTooLongMessage();

class TLineReader {
public:
    /// Reads fd; a failed read raises Exception "NAME: WHAT nelze číst: <the system's
    /// reason>.".
    TLineReader(int fd, std::string_view name, std::string_view what);
    TLineReader(const TLineReader&) = delete;
    TLineReader& operator=(const TLineReader&) = delete;

    enum class TRead {
        Line,    ///< a line: without its line break and a CR before it
        TooLong, ///< a line over LongestLine: its first LongestLine bytes; the rest is passed
        End,
    };

    /// The next line, and what it is. A comment line over the bound is skipped, not given.
    TRead Next(std::string_view& line);

    /// The number of the line last given, 1 for the first (skipped lines counted).
    std::size_t Number() const noexcept { return FNumber; }

    /// Called before every read that is to fetch more input (a stream writes out its rows
    /// then, so a row appears as soon as its line has come).
    std::function<void()> BeforeRead;

private:
    bool Fill();

    int FFd;
    std::string_view FName, FWhat;
    std::unique_ptr<char[]> FBuffer;
    std::size_t FBegin = 0, FEnd = 0;
    std::size_t FNumber = 0;
    std::string FShown;    ///< the start of a line over the bound
    bool FPassing = false; ///< passing over the rest of a line over the bound
    bool FEndOfInput = false;
};
