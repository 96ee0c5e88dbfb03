#include "GrepRun.h"

#include <fcntl.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <unordered_set>
#include <vector>

#include <fmt/compile.h>
#include <fmt/format.h>

#include "AddressFields.h"
#include "AddressList.h"
#include "AddressLookup.h"
#include "InputFile.h"
#include "LookupRun.h"
#include "Output.h"
#include "Record.h"
#include "Report.h"
#include "Results.h"
#include "Runs.h"
#include "SysUtils.h"
#include "SystemError.h"
#include "TextEscape.h"

namespace {

// The name that stands for standard input before its lines and in messages, as grep's.
constexpr std::string_view StandardInputName = "(standardní vstup)";

// Why a selected line is not written: its beginning was longer than what is held, or its
// JSON would list more addresses than a line's JSON holds; or why it is written with the
// entries of only some of its addresses (--label).
enum class TRefusal { LateAddress, LongLine, ManyAddresses, ManyLabels };

std::string RefusalText(TRefusal refusal) {
    constexpr std::size_t MiB = std::size_t{1} << 20;
    switch (refusal) {
    case TRefusal::LateAddress:
        return fmt::format(FMT_COMPILE("Vybraný řádek nelze vypsat: adresa ze seznamu je v něm "
                                       "až za prvními {} MiB."),
                           GrepLongestHeldLine / MiB);
    case TRefusal::LongLine:
        return fmt::format(FMT_COMPILE("Vybraný řádek nelze vypsat: je delší než {} MiB."),
                           GrepLongestHeldLine / MiB);
    case TRefusal::ManyAddresses:
        break;
    case TRefusal::ManyLabels:
        return fmt::format(FMT_COMPILE("Vybraný řádek má víc než {} různých adres ze seznamu: "
                                       "vypsány jsou záznamy jen prvních {}."),
                           GrepMostMatched, GrepMostMatched);
    }
    return fmt::format(FMT_COMPILE("Vybraný řádek nelze vypsat: má víc než {} různých adres "
                                   "ze seznamu."),
                       GrepMostMatched);
}

// A temporary file for reading and writing, in TMPDIR (an absolute path) or /tmp: made with
// no name, or removed at once, readable by its owner alone. Raises Exception when it cannot
// be made.
std::FILE* TemporaryFile() {
    const char* const variable = std::getenv("TMPDIR");
    const std::string folder = variable && *variable == '/' ? variable : P_tmpdir;
    int fd = open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd < 0 && errno != ENOENT && errno != ENOTDIR && errno != EACCES) {
        // A file system without O_TMPFILE.
        std::string path = folder + "/sitomer-cli-XXXXXX";
        fd = mkostemp(path.data(), O_CLOEXEC);
        if (fd >= 0)
            unlink(path.c_str());
    }
    std::FILE* const file = fd < 0 ? nullptr : fdopen(fd, "w+");
    if (!file) {
        const int error = errno;
        if (fd >= 0)
            close(fd);
        throw Exception(fmt::format(FMT_COMPILE("sitomer-cli: Dočasný soubor v {} nelze "
                                                "vytvořit: {}."),
                                    folder, SystemErrorText(error)));
    }
    return file;
}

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
    std::size_t Size() const noexcept { return FSize; }

    void Add(const char* begin, const char* end) {
        if (!FFile)
            FFile = TemporaryFile();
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
        // The text of a long line is given back at once: temporary space may be memory.
        const bool large = FSize > (std::size_t{1} << 20);
        FSize = 0;
        if (FFile &&
            (std::fseek(FFile, 0, SEEK_SET) != 0 || (large && ftruncate(fileno(FFile), 0) != 0)))
            Raise();
    }

private:
    [[noreturn]] static void Raise() {
        throw Exception(fmt::format(FMT_COMPILE("sitomer-cli: Dlouhý řádek nelze odložit: {}."),
                                    SystemErrorText(errno)));
    }

    std::FILE* FFile = nullptr;
    std::size_t FSize = 0;
    std::unique_ptr<char[]> FPiece; // what is read back, a piece at a time
};

// An address found in a line, as a key: its family and its 128 bits (IPv4 in Low).
struct TFoundKey {
    std::uint64_t High = 0;
    std::uint64_t Low = 0;
    bool Ip6 = false;
    bool operator==(const TFoundKey&) const = default;
};

struct TFoundKeyHash {
    std::size_t operator()(const TFoundKey& key) const noexcept {
        return std::hash<std::uint64_t>()(key.High * 0x9E3779B97F4A7C15u ^ key.Low) ^ key.Ip6;
    }
};

TFoundKey KeyOf(const TAddressField& field) noexcept {
    if (field.Ip6)
        return {field.Ip6Address.High, field.Ip6Address.Low, true};
    return {0, field.Ip4Address, false};
}

// What a run of --grep does, decided once from its command: the reading of the files asks
// this, never the options.
struct TGrepMode {
    // What is written of each line selected: nothing (--count, --check), the line as read, the
    // line and the entries of its addresses covered (--label), or its record (JSON or fields).
    enum TWrite { Nothing, Line, LabelledLine, Object };
    // What a file's end writes: nothing, the number of its lines selected (after its name
    // where lines have names), or that number's JSON object.
    enum TEnd { NoCount, CountLine, CountObject };

    bool SelectsCovered = true; // the lines with an address covered are selected (else those
                                // without: --invert)
    TWrite Writes = Line;
    TEnd AtEnd = NoCount;
    bool Names = false;  // each line written, and a file's count, after the file's name and ':'
    bool Labels = false; // addresses are answered by the list's entries (--label)
    bool StopsAtFirst = false; // nothing more is read once a line is selected (--check), and
                               // that line answers even after trouble, as grep -q's
    bool HoldsLines = true;    // the beginning of a long undecided line is held, to be written
    // Lines are numbered as they come, for every file: their numbers are written (JSON), the
    // lines without an address are counted, or a line written with its entries may be
    // refused after its end. Elsewhere only a file that cannot be read again (a pipe) is
    // numbered, where a refusal of a held line needs the number.
    bool NumbersLines = false;
};

TGrepMode GrepModeOf(const TCommand& command) {
    const bool count = command.Answer.Count;
    const bool records = command.Json || command.Fields; // JSON objects or their fields
    TGrepMode mode;
    mode.SelectsCovered = !command.GrepOptions.Invert;
    mode.Writes = command.Check || count      ? TGrepMode::Nothing
                  : records                   ? TGrepMode::Object
                  : command.GrepOptions.Label ? TGrepMode::LabelledLine
                                              : TGrepMode::Line;
    mode.AtEnd = command.Check || !count ? TGrepMode::NoCount
                 : records               ? TGrepMode::CountObject
                                         : TGrepMode::CountLine;
    mode.Names = command.GrepOptions.Names == TGrepOptions::Always ||
                 (command.GrepOptions.Names == TGrepOptions::Auto && command.Operands.size() > 1);
    mode.Labels = command.GrepOptions.Label;
    mode.StopsAtFirst = command.Check;
    mode.HoldsLines = mode.Writes == TGrepMode::Line || mode.Writes == TGrepMode::LabelledLine;
    mode.NumbersLines = mode.Writes == TGrepMode::Object ||
                        mode.Writes == TGrepMode::LabelledLine ||
                        (!mode.SelectsCovered && mode.AtEnd != TGrepMode::NoCount);
    return mode;
}

class TGrep {
public:
    /// Covered addresses by lookup, or with mode.Labels by labels; records (JSON, or the
    /// fields results asks for) as mode.Writes says.
    TGrep(const TGrepMode& mode, const TAddressLookup* lookup, const TLabelledList* labels,
          TResults& results)
        : FMode(mode), FLookup(lookup), FLabels(labels), FResults(results), FOut(results.Out()),
          FFields(results.Fields()), FBuffer(new char[BufferSize]) {}

    /// Reads one file (an open descriptor) through, named name ("-": standard input) in the
    /// output and messages.
    void File(int fd, std::string_view name);

    /// A line was selected; with --check nothing more is to be read.
    bool AnySelected() const noexcept { return FAnySelected; }
    bool Done() const noexcept { return (FMode.StopsAtFirst && FAnySelected) || FOut.Stopped(); }

private:
    // Reads of ReadSize; what is kept of the line being read lies before them.
    static constexpr std::size_t ReadSize = std::size_t{1} << 20;
    static constexpr std::size_t KeptLine = std::size_t{1} << 16;
    static constexpr std::size_t BufferSize = ReadSize + KeptLine;
    // Below this many addresses a line's JSON finds those it has by a loop, above by a set.
    static constexpr std::size_t FoundBySet = 32;

    enum class TLine { Open, Writing, Skipping, Collecting, Labelling };

    const char* Process(const char* begin, const char* end, bool final);
    /// field, covered, for the line's JSON: each address once, in the order first found.
    /// False when the line has more than GrepMostMatched.
    bool AddFound(const TAddressField& field);
    void ClearFound() {
        FFound.clear();
        if (!FSeen.empty())
            FSeen = {}; // its buckets too: clearing would keep them to be wiped for every line
    }
    bool Covered(const TAddressField& field) const noexcept {
        if (FLabels) {
            // The entry's texts are asked for now, to have come when they are written after
            // the line.
            const TEntryOrigin* const entry = EntryOf(field);
            if (entry)
                FLabels->Prefetch(*entry);
            return entry != nullptr;
        }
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
    /// The open line ends (or is decided): nothing of its beginning is held any more.
    void EndOpenLine() {
        FHeld.Clear();
        FBegun = false;
        FLost = false;
    }
    /// Holds [begin, end) of the open line's beginning, while the bound allows.
    void Hold(const char* begin, const char* end);
    std::string_view ShownName() const noexcept { return FName == "-" ? StandardInputName : FName; }
    void PutName();
    void EndLastLine();
    /// The open line is selected but cannot be written.
    void RefuseLine(TRefusal refusal);
    /// The number of the line that begins at offset of the file (a regular one), counted
    /// again from the file's start: where lines are not numbered as they come.
    std::uint64_t NumberAt(std::uint64_t offset);
    void Unselected(const char* begin, const char* end);
    /// Writes a selected line's name, what FHeld holds of its beginning and its text
    /// [begin, end).
    void PutLine(const char* begin, const char* end) {
        PutName();
        if (!FHeld.Empty())
            FHeld.WriteTo(FOut);
        FOut.Append({begin, static_cast<std::size_t>(end - begin)});
    }
    void Decided(const char* lineBegin, const char* at);
    void PutJson(std::uint64_t number);
    void PutCount();

    const TGrepMode FMode;
    const TAddressLookup* FLookup;
    const TLabelledList* FLabels;
    TResults& FResults; // where a line that cannot be written is reported
    TOutput& FOut;
    TFieldList* FFields;
    std::unique_ptr<char[]> FBuffer;
    bool FAnySelected = false;
    bool FLabelsFull = false; // the labelled line has more addresses than its entries list

    // Of the file being read.
    std::string_view FName; // as given
    TFieldScanner FScanner;
    THeldText FHeld;     // the beginning of the open line, when it is long
    bool FBegun = false; // the open line began before FLineBegin (held in FHeld, or not kept)
    bool FLost = false;  // with HoldsLines: its beginning was longer than the bound, dropped
    TLine FLine = TLine::Open;
    const char* FLineBegin = nullptr; // of the open line, within the buffer
    std::uint64_t FNumber = 1;        // of the open line, when FNumbered
    // Lines are numbered as they come (TGrepMode::NumbersLines); otherwise a refusal counts
    // them then.
    bool FNumbered = true;
    int FFd = -1;
    const char* FReadStart = nullptr; // where each read goes, in the buffer
    std::uint64_t FStartOffset = 0;   // of the file, where its reading began
    std::uint64_t FReadOffset = 0;    // of the file, at FReadStart
    std::uint64_t FLineOffset = 0;    // of the file, where the open line began, when FBegun
    std::uint64_t FSelected = 0;
    std::vector<TAddressField> FFound;                  // of the line being collected for JSON
    std::unordered_set<TFoundKey, TFoundKeyHash> FSeen; // FFound's keys, when it is long
};

bool TGrep::AddFound(const TAddressField& field) {
    const TFoundKey key = KeyOf(field);
    if (FFound.size() < FoundBySet) {
        for (const TAddressField& f : FFound)
            if (KeyOf(f) == key)
                return true;
    } else {
        if (FSeen.empty())
            for (const TAddressField& f : FFound)
                FSeen.insert(KeyOf(f));
        if (!FSeen.insert(key).second)
            return true;
    }
    if (FFound.size() == GrepMostMatched)
        return false;
    FFound.push_back(field);
    return true;
}

void TGrep::Hold(const char* begin, const char* end) {
    if (!FBegun)
        FLineOffset = FReadOffset + static_cast<std::uint64_t>(begin - FReadStart);
    FBegun = true;
    if (!FMode.HoldsLines || FLost)
        return;
    if (FHeld.Size() + static_cast<std::size_t>(end - begin) > GrepLongestHeldLine) {
        FHeld.Clear();
        FLost = true;
        return;
    }
    FHeld.Add(begin, end);
}

void TGrep::RefuseLine(TRefusal refusal) {
    const std::uint64_t number = FNumbered ? FNumber : NumberAt(FLineOffset);
    FResults.Report(
        fmt::format(FMT_COMPILE("{}:{}: {}"), ShownName(), number, RefusalText(refusal)));
}

std::uint64_t TGrep::NumberAt(std::uint64_t offset) {
    constexpr std::size_t Piece = std::size_t{1} << 16;
    const std::unique_ptr<char[]> piece(new char[Piece]);
    std::uint64_t number = 1;
    for (std::uint64_t at = FStartOffset; at < offset;) {
        const ssize_t n = pread(FFd, piece.get(), std::min<std::uint64_t>(Piece, offset - at),
                                static_cast<off_t>(at));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            throw Exception(fmt::format(FMT_COMPILE("{}: Soubor nelze číst: {}."), ShownName(),
                                        SystemErrorText(errno)));
        }
        if (n == 0)
            throw Exception(
                fmt::format(FMT_COMPILE("{}: Soubor se při čtení zkrátil."), ShownName()));
        number += static_cast<std::uint64_t>(std::count(piece.get(), piece.get() + n, '\n'));
        at += static_cast<std::uint64_t>(n);
    }
    return number;
}

void TGrep::PutName() {
    if (FMode.Names)
        TWriter(FOut).Put(ShownName(), ':');
}

// After a last line written without its line break: with file names every line ends with one,
// so that the next one's name begins a line.
void TGrep::EndLastLine() {
    if (FMode.Names)
        FOut.Append("\n");
}

// A selected line's record: its file and number, the addresses covered, and with --label
// the entry of each.
void TGrep::PutJson(std::uint64_t number) {
    TRecord record(FOut, FFields);
    record.UserText(TKey::File, FName);
    record.Number(TKey::Line, number);
    record.Array(TKey::Matched);
    for (const TAddressField& field : FFound) {
        if (field.Ip6)
            record.ItemText(Ip6Text(field.Ip6Address));
        else
            record.ItemText(DottedText(field.Ip4Address));
    }
    record.EndArray();
    if (FLabels) {
        record.Array(TKey::Entries);
        for (const TAddressField& field : FFound) {
            record.ItemObject();
            FLabels->PutEntryKeys(record, *EntryOf(field));
            record.EndObject();
        }
        record.EndArray();
    }
    record.End();
    ClearFound();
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
    ClearFound();
}

void TGrep::PutCount() {
    if (FMode.AtEnd == TGrepMode::CountObject) {
        TRecord record(FOut, FFields);
        record.UserText(TKey::File, FName);
        record.Number(TKey::Count, FSelected);
        record.End();
        return;
    }
    PutName();
    TWriter out(FOut);
    out.PutNumber(FSelected);
    out.Put('\n');
}

// Whole lines [begin, end) (the first one begun before begin when FBegun) that hold no
// address covered: passed, or with --invert each selected.
void TGrep::Unselected(const char* begin, const char* end) {
    if (begin == end) // the open line, held or not, goes on
        return;
    if (FMode.SelectsCovered) {
        if (FNumbered)
            FNumber += static_cast<std::uint64_t>(std::count(begin, end, '\n'));
        EndOpenLine();
        return;
    }
    FAnySelected = true;
    switch (FMode.Writes) {
    case TGrepMode::Nothing:
    case TGrepMode::Object: {
        const auto lines = static_cast<std::uint64_t>(std::count(begin, end, '\n'));
        if (FMode.Writes == TGrepMode::Object) // an object a line, no address in it
            for (std::uint64_t i = 0; i < lines; ++i)
                PutJson(FNumber + i);
        FSelected += lines;
        FNumber += lines;
        break;
    }
    case TGrepMode::Line:
    case TGrepMode::LabelledLine:
        if (FLost) { // the first one's beginning is gone
            RefuseLine(TRefusal::LongLine);
            ++FNumber;
            EndOpenLine();
            begin = static_cast<const char*>(std::memchr(begin, '\n', end - begin)) + 1;
        }
        if (!FMode.Names && FHeld.Empty()) {
            if (FNumbered)
                FNumber += static_cast<std::uint64_t>(std::count(begin, end, '\n'));
            FOut.Append({begin, static_cast<std::size_t>(end - begin)});
            break;
        }
        while (begin < end) {
            const char* next = static_cast<const char*>(std::memchr(begin, '\n', end - begin)) + 1;
            PutLine(begin, next);
            ++FNumber;
            begin = next;
        }
        break;
    }
    EndOpenLine();
}

// The open line, begun at lineBegin (after what FHeld holds), holds an address covered
// before at: it is selected, or with --invert not.
void TGrep::Decided(const char* lineBegin, const char* at) {
    if (!FMode.SelectsCovered) {
        FLine = TLine::Skipping;
    } else if (FLost) {
        RefuseLine(TRefusal::LateAddress);
        FLine = TLine::Skipping;
    } else {
        FAnySelected = true;
        ++FSelected;
        switch (FMode.Writes) {
        case TGrepMode::Nothing:
            FLine = TLine::Skipping;
            break;
        case TGrepMode::Object:
            FLine = TLine::Collecting;
            break;
        case TGrepMode::Line:
        case TGrepMode::LabelledLine:
            FLine = FMode.Writes == TGrepMode::Line ? TLine::Writing : TLine::Labelling;
            PutLine(lineBegin, at);
            break;
        }
    }
    EndOpenLine();
}

// Text [begin, end) of the file, the open line begun at FLineBegin (or before it); final: the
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
                bool full = false;
                p = FScanner.Scan(p, newline ? newline : end, cut, [&](const TAddressField& f) {
                    if (!Covered(f) || AddFound(f))
                        return true;
                    full = true;
                    return false;
                });
                if (full) {
                    ClearFound();
                    RefuseLine(TRefusal::ManyAddresses);
                    FLine = TLine::Skipping;
                    continue;
                }
                if (cut) {
                    FLineBegin = p;
                    return p;
                }
                PutJson(FNumber);
            } else if (FLine == TLine::Labelling) {
                // The line as it comes, scanned for more addresses; their entries after it,
                // of the first GrepMostMatched at most.
                const char* lineEnd = newline ? newline : end;
                const bool cut = !newline && !final;
                const char* resume = FScanner.Scan(p, lineEnd, cut, [&](const TAddressField& f) {
                    if (!FLabelsFull && Covered(f) && !AddFound(f))
                        FLabelsFull = true;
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
                if (FLabelsFull) {
                    RefuseLine(TRefusal::ManyLabels);
                    FLabelsFull = false;
                }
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
            if (final && (FLineBegin < end || FBegun)) { // a last line without its break
                if (!FMode.SelectsCovered) {
                    FAnySelected = true;
                    ++FSelected;
                    switch (FMode.Writes) {
                    case TGrepMode::Nothing:
                        break;
                    case TGrepMode::Object:
                        PutJson(FNumber);
                        break;
                    case TGrepMode::Line:
                    case TGrepMode::LabelledLine:
                        if (FLost) {
                            RefuseLine(TRefusal::LongLine);
                            break;
                        }
                        PutLine(FLineBegin, end);
                        EndLastLine();
                        break;
                    }
                }
                EndOpenLine();
                FLineBegin = end;
            }
            return p;
        }
        const char* lineBegin = LineBegin(at);
        Unselected(FLineBegin, lineBegin);
        FLineBegin = lineBegin;
        Decided(lineBegin, p);
        // The line's first address covered begins what its JSON or its entries list.
        if (FLine == TLine::Collecting || FLine == TLine::Labelling)
            AddFound(first);
    }
    return end;
}

void TGrep::File(int fd, std::string_view name) {
    FName = name;
    FScanner.Reset();
    EndOpenLine();
    FLine = TLine::Open;
    FNumber = 1;
    FSelected = 0;
    ClearFound();
    FLabelsFull = false;

    struct stat input = {};
    const bool file = fstat(fd, &input) == 0 && S_ISREG(input.st_mode);
    const off_t start = file ? lseek(fd, 0, SEEK_CUR) : -1; // standard input may be read from
    FNumbered = FMode.NumbersLines || (FMode.HoldsLines && start < 0);
    FFd = fd;
    FStartOffset = FReadOffset = start < 0 ? 0 : static_cast<std::uint64_t>(start);
    char* const buffer = FBuffer.get();
    FReadStart = buffer + KeptLine;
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
            throw Exception(fmt::format(FMT_COMPILE("{}: Soubor nelze číst: {}."), name,
                                        SystemErrorText(errno)));
        }
        const char* const end = buffer + KeptLine + n;
        const char* const resume = Process(scan, end, n == 0);
        if (n == 0)
            break;
        // What the next piece needs, moved before the next read: the open line from
        // FLineBegin, the scanner going on at resume. The beginning of a long line, before
        // the short run the scanner left, is held, or dropped when it cannot be written.
        const char* keepFrom = FLineBegin;
        if (static_cast<std::size_t>(end - keepFrom) > KeptLine) {
            Hold(keepFrom, resume);
            keepFrom = resume;
        }
        const auto kept = static_cast<std::size_t>(end - keepFrom);
        std::memmove(buffer + KeptLine - kept, keepFrom, kept);
        begin = buffer + KeptLine - kept;
        FLineBegin = begin;
        scan = begin + (resume - keepFrom);
        FReadOffset += static_cast<std::uint64_t>(n);
    }
    if (FMode.AtEnd != TGrepMode::NoCount)
        PutCount();
}

} // namespace

int RunGrep(const TCommand& command, TResults& results) {
    const TGrepMode mode = GrepModeOf(command);
    TFamilyRanges lists;
    std::optional<TLabelledList> labels;
    if (mode.Labels) {
        labels.emplace(command.GrepOptions.List);
    } else {
        const TInputFile list(command.GrepOptions.List, "Seznam");
        ReadList(list.Fd(), command.GrepOptions.List, lists);
    }
    const TAddressLookup lookup(std::move(lists.Ipv4), std::move(lists.Ipv6));
    TOutput& out = results.Out();
    TGrep grep(mode, labels ? nullptr : &lookup, labels ? &*labels : nullptr, results);
    static constexpr std::string_view StandardInput[] = {"-"};
    const auto names = command.Operands.empty()
                           ? std::span<const std::string_view>(StandardInput)
                           : std::span<const std::string_view>(command.Operands);
    for (const std::string_view name : names) {
        if (grep.Done())
            break;
        try {
            const TInputFile file(name, "Soubor");
            grep.File(file.Fd(), name);
        } catch (const Exception& e) { // the file is refused, the next one read
            results.Report(e.Message());
        }
    }
    WriteOut(out);
    const bool trouble = results.Trouble();
    if (grep.AnySelected() && (mode.StopsAtFirst || !trouble))
        return GrepSelected;
    return trouble ? ExitTrouble : GrepNoneSelected;
}
