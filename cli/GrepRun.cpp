#include "GrepRun.h"

#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <fmt/compile.h>
#include <fmt/format.h>

#include "AddressFields.h"
#include "AddressList.h"
#include "AddressLookup.h"
#include "InputFile.h"
#include "LookupRun.h"
#include "Output.h"
#include "Report.h"
#include "SysUtils.h"
#include "TextEscape.h"

namespace {

// The name that stands for standard input before its lines, as grep's.
constexpr std::string_view StandardInputName = "(standardní vstup)";

// The beginning of a line longer than the buffer, while it is not known whether the line is
// selected: in a temporary file, so that memory does not grow with the line.
class THeldText {
public:
    THeldText() = default;
    ~THeldText() {
        if (FFile)
            std::fclose(FFile);
    }
    THeldText(const THeldText&) = delete;
    THeldText& operator=(const THeldText&) = delete;

    bool Empty() const noexcept { return FSize == 0; }

    void Add(const char* begin, const char* end) {
        if (!FFile && !(FFile = std::tmpfile()))
            Raise();
        const auto size = static_cast<std::size_t>(end - begin);
        if (std::fwrite(begin, 1, size, FFile) != size)
            Raise();
        FSize += size;
    }

    /// Writes what is held to out, and holds nothing after.
    void WriteTo(TOutput& out) {
        if (std::fflush(FFile) != 0 || std::fseek(FFile, 0, SEEK_SET) != 0)
            Raise();
        constexpr std::size_t Piece = std::size_t{1} << 16;
        if (!FPiece)
            FPiece.reset(new char[Piece]);
        char* const buffer = FPiece.get();
        for (std::size_t left = FSize; left > 0;) {
            const std::size_t n = std::fread(buffer, 1, std::min(left, Piece), FFile);
            if (n == 0)
                Raise();
            out.Append({buffer, n});
            left -= n;
        }
        Clear();
    }

    void Clear() {
        FSize = 0;
        if (FFile && std::fseek(FFile, 0, SEEK_SET) != 0)
            Raise();
    }

private:
    [[noreturn]] static void Raise() {
        throw Exception(fmt::format(FMT_COMPILE("sitomer-cli: Dlouhý řádek nelze odložit: {}."),
                                    std::strerror(errno)));
    }

    std::FILE* FFile = nullptr;
    std::size_t FSize = 0;
    std::unique_ptr<char[]> FPiece; // what is read back, a piece at a time
};

class TGrep {
public:
    /// Covered addresses by lookup, or with --label by labels.
    TGrep(const TGrepCommand& command, const TAddressLookup* lookup, const TLabelledList* labels,
          TOutput& out)
        : FCommand(command), FLookup(lookup), FLabels(labels), FOut(out),
          FBuffer(new char[BufferSize]),
          FNames(command.Names == TGrepCommand::Always ||
                 (command.Names == TGrepCommand::Auto && command.Files.size() > 1)),
          FCountLines(command.Json || (command.Count && command.Invert)) {}

    /// Reads one file (an open descriptor) through, named name ("-": standard input) in the
    /// output and messages.
    void File(int fd, std::string_view name);

    /// A line was selected; with Check nothing more is to be read.
    bool AnySelected() const noexcept { return FAnySelected; }
    bool Done() const noexcept { return (FCommand.Check && FAnySelected) || FOut.Stopped(); }

private:
    // Reads of ReadSize; what is kept of the line being read lies before them.
    static constexpr std::size_t ReadSize = std::size_t{1} << 20;
    static constexpr std::size_t KeptLine = std::size_t{1} << 16;
    static constexpr std::size_t BufferSize = ReadSize + KeptLine;

    enum class TLine { Open, Writing, Skipping, Collecting, Labelling };

    const char* Process(const char* begin, const char* end, bool final);
    /// field, covered, for the line's JSON: each address once, in the order first found.
    void AddFound(const TAddressField& field) {
        for (const TAddressField& f : FFound)
            if (f.Ip6 == field.Ip6 && f.Ip4Address == field.Ip4Address &&
                f.Ip6Address == field.Ip6Address)
                return;
        FFound.push_back(field);
    }
    bool Covered(const TAddressField& field) const noexcept {
        if (FLabels)
            return (field.Ip6 ? FLabels->Find(field.Ip6Address)
                              : FLabels->Find(field.Ip4Address)) != nullptr;
        return field.Ip6 ? FLookup->Covers(field.Ip6Address) : FLookup->Covers(field.Ip4Address);
    }
    /// The entries of the addresses found, after a line (--label).
    void PutLabels();
    const TEntryOrigin* EntryOf(const TAddressField& field) const noexcept {
        return field.Ip6 ? FLabels->Find(field.Ip6Address) : FLabels->Find(field.Ip4Address);
    }
    /// The start of the line that at lies in: after the last line break before it, or
    /// FLineBegin.
    const char* LineBegin(const char* at) const noexcept {
        const void* newline = memrchr(FLineBegin, '\n', static_cast<std::size_t>(at - FLineBegin));
        return newline ? static_cast<const char*>(newline) + 1 : FLineBegin;
    }
    void PutName();
    void EndLastLine();
    void Unselected(const char* begin, const char* end);
    void Decided(const char* lineBegin, const char* at);
    void PutFileKey(TWriter& out, std::string_view key);
    void PutJson(std::uint64_t number);
    void PutCount();

    const TGrepCommand& FCommand;
    const TAddressLookup* FLookup;
    const TLabelledList* FLabels;
    TOutput& FOut;
    std::unique_ptr<char[]> FBuffer;
    const bool FNames;
    const bool FCountLines; // line numbers are needed
    bool FAnySelected = false;

    // Of the file being read.
    std::string_view FName; // as given
    TFieldScanner FScanner;
    THeldText FHeld; // the beginning of the open line, when it is long
    TLine FLine = TLine::Open;
    const char* FLineBegin = nullptr; // of the open line, within the buffer
    std::uint64_t FNumber = 1;        // of the open line
    std::uint64_t FSelected = 0;
    std::vector<TAddressField> FFound; // of the line being collected for JSON
};

void TGrep::PutName() {
    if (FNames)
        TWriter(FOut).Put(FName == "-" ? StandardInputName : FName, ':');
}

// After a last line written without its line break: with file names every line ends with one,
// so that the next one's name begins a line.
void TGrep::EndLastLine() {
    if (FNames)
        FOut.Append("\n");
}

// An object's beginning and its file: {"file":"NAME","KEY":
void TGrep::PutFileKey(TWriter& out, std::string_view key) {
    out.Put(std::string_view("{\"file\":\""));
    PutJsonContents(out, FName);
    out.Put(std::string_view("\",\""), key, std::string_view("\":"));
}

void TGrep::PutJson(std::uint64_t number) {
    TWriter out(FOut);
    PutFileKey(out, "line");
    out.PutNumber(number);
    out.Put(std::string_view(",\"matched\":["));
    for (std::size_t i = 0; i < FFound.size(); ++i) {
        if (i > 0)
            out.Put(',');
        const TAddressField& field = FFound[i];
        if (field.Ip6)
            out.Put('"', Ip6Text(field.Ip6Address), '"');
        else
            out.Put('"', DottedText(field.Ip4Address), '"');
    }
    out.Put(']');
    if (FLabels) {
        out.Put(std::string_view(",\"entries\":["));
        for (std::size_t i = 0; i < FFound.size(); ++i) {
            out.Put(std::string_view(i > 0 ? ",{" : "{"));
            FLabels->PutEntryJson(out, *EntryOf(FFound[i]));
            out.Put('}');
        }
        out.Put(']');
    }
    out.Put(std::string_view("}\n"));
    FFound.clear();
}

void TGrep::PutLabels() {
    TWriter out(FOut);
    for (const TAddressField& field : FFound) {
        out.Put('\t');
        if (field.Ip6)
            out.Put(Ip6Text(field.Ip6Address), ' ');
        else
            out.Put(DottedText(field.Ip4Address), ' ');
        TLabelledList::PutEntryWords(out, *FLabels, *EntryOf(field));
    }
    FFound.clear();
}

void TGrep::PutCount() {
    if (FCommand.Json) {
        TWriter out(FOut);
        PutFileKey(out, "count");
        out.PutNumber(FSelected);
        out.Put(std::string_view("}\n"));
        return;
    }
    PutName();
    TWriter out(FOut);
    out.PutNumber(FSelected);
    out.Put('\n');
}

// Whole lines [begin, end) (the first one begun in FHeld when that holds something) that hold
// no address covered.
void TGrep::Unselected(const char* begin, const char* end) {
    if (begin == end) // the open line, held or not, goes on
        return;
    if (!FCommand.Invert || FCommand.Check || FCommand.Count || FCommand.Json) {
        if (FCountLines) {
            const auto lines = static_cast<std::uint64_t>(std::count(begin, end, '\n'));
            if (FCommand.Invert && !FCommand.Json) {
                FSelected += lines;
                FAnySelected |= lines > 0;
            } else if (FCommand.Invert) { // JSON: an object a line, no address in it
                for (std::uint64_t i = 0; i < lines; ++i)
                    PutJson(FNumber + i);
                FSelected += lines;
                FAnySelected |= lines > 0;
            }
            FNumber += lines;
        } else if (FCommand.Invert) { // Check
            FAnySelected = true;
        }
        FHeld.Clear();
        return;
    }
    FAnySelected = true;
    if (!FNames && FHeld.Empty()) {
        FOut.Append({begin, static_cast<std::size_t>(end - begin)});
        return;
    }
    while (begin < end) {
        const char* next = static_cast<const char*>(std::memchr(begin, '\n', end - begin)) + 1;
        PutName();
        if (!FHeld.Empty())
            FHeld.WriteTo(FOut);
        FOut.Append({begin, static_cast<std::size_t>(next - begin)});
        begin = next;
    }
}

// The open line, begun at lineBegin (after what FHeld holds), holds an address covered
// before at: it is selected, or with Invert not.
void TGrep::Decided(const char* lineBegin, const char* at) {
    if (FCommand.Invert) {
        FLine = TLine::Skipping;
        FHeld.Clear();
        return;
    }
    FAnySelected = true;
    ++FSelected;
    if (FCommand.Check || FCommand.Count) {
        FLine = TLine::Skipping;
        FHeld.Clear();
    } else if (FCommand.Json) {
        FLine = TLine::Collecting;
        FHeld.Clear();
    } else {
        FLine = FLabels ? TLine::Labelling : TLine::Writing;
        PutName();
        if (!FHeld.Empty())
            FHeld.WriteTo(FOut);
        FOut.Append({lineBegin, static_cast<std::size_t>(at - lineBegin)});
    }
}

// Text [begin, end) of the file, the open line begun at FLineBegin (or in FHeld); final: the
// file ends at end. Leaves FLineBegin at the open line's start (or where the next piece goes
// on when the line is decided) and returns where the scanner goes on.
const char* TGrep::Process(const char* begin, const char* end, bool final) {
    const char* p = begin;
    while (!Done()) {
        if (FLine != TLine::Open) {
            const auto* newline = static_cast<const char*>(std::memchr(p, '\n', end - p));
            const char* stop = newline ? newline + 1 : end;
            if (FLine == TLine::Collecting) {
                const bool cut = !newline && !final;
                p = FScanner.Scan(p, newline ? newline : end, cut, [&](const TAddressField& f) {
                    if (Covered(f))
                        AddFound(f);
                    return true;
                });
                if (cut) {
                    FLineBegin = p;
                    return p;
                }
                PutJson(FNumber);
            } else if (FLine == TLine::Labelling) {
                // The line as it comes, scanned for more addresses; their entries after it.
                const char* lineEnd = newline ? newline : end;
                const bool cut = !newline && !final;
                const char* resume = FScanner.Scan(p, lineEnd, cut, [&](const TAddressField& f) {
                    if (Covered(f))
                        AddFound(f);
                    return true;
                });
                FOut.Append({p, static_cast<std::size_t>((cut ? resume : lineEnd) - p)});
                if (cut) {
                    FLineBegin = resume;
                    return resume;
                }
                PutLabels();
                if (newline)
                    FOut.Append("\n");
                else if (final)
                    EndLastLine();
            } else if (FLine == TLine::Writing) {
                FOut.Append({p, static_cast<std::size_t>(stop - p)});
            }
            if (!newline) {
                if (final && FLine == TLine::Writing)
                    EndLastLine();
                FLineBegin = end;
                return end;
            }
            p = stop;
            FLine = TLine::Open;
            FLineBegin = p;
            ++FNumber;
            FScanner.Reset();
            continue;
        }
        const char* at = nullptr; // the first address covered
        TAddressField first;
        p = FScanner.Scan(p, end, !final, [&](const TAddressField& f) {
            if (!Covered(f))
                return true;
            at = f.Begin;
            first = f;
            return false;
        });
        if (!at) {
            // The whole lines before the open one hold none; the open one is kept.
            const char* last = LineBegin(p);
            Unselected(FLineBegin, last);
            FLineBegin = last;
            if (final && (FLineBegin < end || !FHeld.Empty())) { // a last line without its break
                if (FCommand.Invert && !FCommand.Count && !FCommand.Json && !FCommand.Check) {
                    FAnySelected = true;
                    PutName();
                    if (!FHeld.Empty())
                        FHeld.WriteTo(FOut);
                    FOut.Append({FLineBegin, static_cast<std::size_t>(end - FLineBegin)});
                    EndLastLine();
                } else if (FCommand.Invert) {
                    FSelected += 1;
                    FAnySelected = true;
                    if (FCommand.Json)
                        PutJson(FNumber);
                }
                FLineBegin = end;
            }
            return p;
        }
        const char* lineBegin = LineBegin(at);
        Unselected(FLineBegin, lineBegin);
        FLineBegin = lineBegin;
        if ((FCommand.Json || FLabels) && !FCommand.Invert && !FCommand.Count && !FCommand.Check)
            AddFound(first);
        Decided(lineBegin, p);
    }
    return end;
}

void TGrep::File(int fd, std::string_view name) {
    FName = name;
    FScanner.Reset();
    FHeld.Clear();
    FLine = TLine::Open;
    FNumber = 1;
    FSelected = 0;
    FFound.clear();

    struct stat input = {};
    const bool file = fstat(fd, &input) == 0 && S_ISREG(input.st_mode);
    char* const buffer = FBuffer.get();
    // [buffer + KeptLine - kept, buffer + KeptLine) holds what is kept of the open line.
    char* begin = buffer + KeptLine;
    FLineBegin = begin;
    const char* scan = begin;
    while (!Done()) {
        if (!file && FOut.Pending() && !InputReady(fd))
            FOut.Flush();
        const ssize_t n = read(fd, buffer + KeptLine, ReadSize);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            throw Exception(
                fmt::format(FMT_COMPILE("{}: Soubor nelze číst: {}."), name, std::strerror(errno)));
        }
        const char* const end = buffer + KeptLine + n;
        const char* const resume = Process(scan, end, n == 0);
        if (n == 0)
            break;
        // What the next piece needs, moved before the next read: the open line from
        // FLineBegin, the scanner going on at resume. The beginning of a long line, before
        // the short run the scanner left, goes to FHeld.
        const char* keepFrom = FLineBegin;
        if (static_cast<std::size_t>(end - keepFrom) > KeptLine) {
            FHeld.Add(keepFrom, resume);
            keepFrom = resume;
        }
        const auto kept = static_cast<std::size_t>(end - keepFrom);
        std::memmove(buffer + KeptLine - kept, keepFrom, kept);
        begin = buffer + KeptLine - kept;
        FLineBegin = begin;
        scan = begin + (resume - keepFrom);
    }
    if (FCommand.Count && !FCommand.Check)
        PutCount();
}

// RunGrep, but for memory running out.
int Grep(const TGrepCommand& command) {
    TAddressLists lists;
    std::optional<TLabelledList> labels;
    try {
        if (command.Label) {
            labels.emplace(command.List);
        } else {
            const TInputFile list(command.List, "Seznam");
            ReadList(list.Fd(), command.List, lists);
        }
    } catch (const Exception& e) {
        Refuse(e.Message());
        return ExitTrouble;
    }
    const TAddressLookup lookup(std::move(lists.Ipv4), std::move(lists.Ipv6));
    TOutput out(STDOUT_FILENO);
    TGrep grep(command, labels ? nullptr : &lookup, labels ? &*labels : nullptr, out);
    bool trouble = false;
    static constexpr std::string_view StandardInput[] = {"-"};
    const auto names = command.Files.empty() ? std::span<const std::string_view>(StandardInput)
                                             : std::span<const std::string_view>(command.Files);
    for (const std::string_view name : names) {
        if (grep.Done())
            break;
        try {
            const TInputFile file(name, "Soubor");
            grep.File(file.Fd(), name);
        } catch (const Exception& e) {
            out.Flush();
            Refuse(e.Message());
            trouble = true;
        }
    }
    out.Flush();
    if (out.Failed()) {
        Finish(out, 0); // reports the failed write
        return ExitTrouble;
    }
    if (grep.AnySelected() && (command.Check || !trouble))
        return GrepSelected;
    return trouble ? ExitTrouble : GrepNoneSelected;
}

} // namespace

int RunGrep(const TGrepCommand& command) {
    try {
        return Grep(command);
    } catch (const std::bad_alloc&) {
        Refuse(OutOfMemoryMessage);
        return ExitTrouble;
    }
}
