#include "LineReader.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <fmt/compile.h>
#include <fmt/format.h>

#include "AddressText.h"
#include "SysUtils.h"
#include "SystemError.h"

namespace {

// Room for a line at its bound, its CR and line break, many times over: lines are found in
// the buffer without moving it after each one.
constexpr std::size_t Capacity = std::size_t{1} << 16;
static_assert(Capacity > 2 * (LongestLine + 2));

// True when line, so far, is a comment line: its first character after blanks begins one.
bool IsCommentLine(std::string_view line) noexcept {
    const std::string_view text = TrimBlanks(line);
    return !text.empty() && (text.front() == '#' || text.front() == ';');
}

// Where line's comment begins: its first '#', or a ';' before it; line.size() without one.
// Two searches by the C library cost a stream line less than one loop over both bytes.
std::size_t CommentStart(std::string_view line) noexcept {
    const void* hash = std::memchr(line.data(), '#', line.size());
    const std::size_t end =
        hash ? static_cast<std::size_t>(static_cast<const char*>(hash) - line.data()) : line.size();
    const void* semicolon = std::memchr(line.data(), ';', end);
    return semicolon ? static_cast<std::size_t>(static_cast<const char*>(semicolon) - line.data())
                     : end;
}

} // namespace

std::string_view LineEntry(std::string_view line) noexcept {
    return TrimLineBlanks(line.substr(0, CommentStart(line)));
}

std::string_view LineComment(std::string_view line) noexcept {
    const std::size_t start = CommentStart(line);
    return start == line.size() ? std::string_view() : TrimLineBlanks(line.substr(start + 1));
}

std::string LineTooLongMessage() {
    return fmt::format(FMT_COMPILE("Řádek je delší než {} bajtů."), LongestLine);
}

TLineReader::TLineReader(int fd, std::string_view name, std::string_view what)
    : FFd(fd), FName(name), FWhat(what), FBuffer(new char[Capacity]) {}

bool TLineReader::Fill() {
    if (FEndOfInput)
        return false;
    // The unfinished line to the front; none is longer than the bound and its CR and break.
    std::memmove(FBuffer.get(), FBuffer.get() + FBegin, FEnd - FBegin);
    FEnd -= FBegin;
    FBegin = 0;
    if (BeforeRead)
        BeforeRead();
    while (true) {
        const ssize_t n = read(FFd, FBuffer.get() + FEnd, Capacity - FEnd);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            throw Exception(fmt::format(FMT_COMPILE("{}: {} nelze číst: {}."), FName, FWhat,
                                        SystemErrorText(errno)));
        }
        if (n == 0) {
            FEndOfInput = true;
            return false;
        }
        FEnd += static_cast<std::size_t>(n);
        return true;
    }
}

TLineReader::TRead TLineReader::Next(std::string_view& line) {
    while (true) {
        const char* data = FBuffer.get();
        const void* found = std::memchr(data + FBegin, '\n', FEnd - FBegin);
        if (found || (FEndOfInput && FBegin < FEnd)) {
            const std::size_t stop =
                found ? static_cast<std::size_t>(static_cast<const char*>(found) - data) : FEnd;
            std::string_view text(data + FBegin, stop - FBegin);
            FBegin = found ? stop + 1 : FEnd;
            if (FPassing) { // the end of a line over the bound, already given or skipped
                FPassing = false;
                continue;
            }
            ++FNumber;
            text = WithoutFinalCr(text);
            if (text.size() > LongestLine) {
                if (IsCommentLine(text))
                    continue;
                line = text.substr(0, LongestLine);
                return TRead::TooLong;
            }
            line = text;
            return TRead::Line;
        }
        if (FEndOfInput)
            return TRead::End;
        // A line over the bound and its CR: given (or skipped) now, its rest passed over.
        if (!FPassing && FEnd - FBegin > LongestLine + 1) {
            const std::string_view start(data + FBegin, LongestLine);
            FPassing = true;
            ++FNumber;
            if (!IsCommentLine(start)) {
                FShown.assign(start); // the buffer is read into again
                FBegin = FEnd;
                line = FShown;
                return TRead::TooLong;
            }
        }
        if (FPassing)
            FBegin = FEnd;
        Fill();
    }
}
