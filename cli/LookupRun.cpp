#include "LookupRun.h"

#include <sys/stat.h>

#include "AddressText.h"
#include "InputFile.h"
#include "LineReader.h"
#include "Report.h"
#include "SysUtils.h"
#include "TextEscape.h"

using namespace std::string_view_literals;

namespace {

TEntryLookup LookupOf(std::string_view name, TListOrigins& origins) {
    TAddressLists lists;
    const TInputFile file(name, "Seznam");
    ReadList(file.Fd(), name, lists, &origins);
    return TEntryLookup(lists.Ipv4, lists.Ipv6);
}

// How text may be copied: printable ASCII throughout (a list's usual texts, to a terminal as
// they are), and whether a '"' or '\\' is among it. One pass without branches, which the
// compiler makes wide: a large list's texts are tens of megabytes.
struct TPlainness {
    bool Ascii = true;
    bool Quotes = false;
};
TPlainness PlainnessOf(std::string_view text) noexcept {
    unsigned char outside = 0, quotes = 0;
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        outside |= static_cast<unsigned char>(b < 0x20 || b >= 0x7F);
        quotes |= static_cast<unsigned char>(b == '"' || b == '\\');
    }
    return {outside == 0, quotes != 0};
}

} // namespace

TLabelledList::TLabelledList(std::string_view name)
    : FName(name), FLookup(LookupOf(name, FOrigins)) {
    const TPlainness texts = PlainnessOf(FOrigins.Texts), shown = PlainnessOf(name);
    FPlain =
        (texts.Ascii || IsTerminalSafe(FOrigins.Texts)) && (shown.Ascii || IsTerminalSafe(name));
    FJsonPlain = FPlain && !texts.Quotes && !shown.Quotes;
}

void TLabelledList::PutText(TWriter& w, std::string_view text) const {
    if (FPlain)
        w.Put(text);
    else
        PutForTerminal(w, text);
}

void TLabelledList::PutJsonText(TWriter& w, std::string_view text) const {
    if (FJsonPlain)
        w.Put(text);
    else
        PutJsonContents(w, text);
}

void TLabelledList::PutEntry(TWriter& w, const TEntryOrigin& entry) const {
    PutText(w, FOrigins.TextOf(entry));
    w.Put('\t');
    PutText(w, FName);
    w.Put(':');
    w.PutNumber(entry.Line);
    w.Put('\t');
    PutText(w, FOrigins.LabelOf(entry));
}

void TLabelledList::PutEntryWords(TWriter& w, const TLabelledList& list,
                                  const TEntryOrigin& entry) {
    list.PutText(w, list.FOrigins.TextOf(entry));
    w.Put(' ');
    list.PutText(w, list.FName);
    w.Put(':');
    w.PutNumber(entry.Line);
    if (const std::string_view label = list.FOrigins.LabelOf(entry); !label.empty()) {
        w.Put(' ');
        list.PutText(w, label);
    }
}

void TLabelledList::PutEntryJson(TWriter& w, const TEntryOrigin& entry) const {
    w.Put(R"("entry":")"sv);
    PutJsonText(w, FOrigins.TextOf(entry));
    w.Put(R"(","file":")"sv);
    PutJsonText(w, FName);
    w.Put(R"(","line":)"sv);
    w.PutNumber(entry.Line);
    const std::string_view label = FOrigins.LabelOf(entry);
    if (label.empty()) {
        w.Put(R"(,"label":null)"sv);
        return;
    }
    w.Put(R"(,"label":")"sv);
    PutJsonText(w, label);
    w.Put('"');
}

namespace {

// One address's answer.
template <class TAddress>
void PutAnswer(TOutput& out, const TLabelledList& list, const TAddress& address, bool json) {
    const TEntryOrigin* entry = list.Find(address);
    TWriter w(out);
    if (json) {
        w.Put(R"({"address":")"sv);
        if constexpr (std::is_same_v<TAddress, std::uint32_t>)
            w.Put(DottedText(address));
        else
            w.Put(Ip6Text(address));
        w.Put("\","sv);
        if (entry)
            list.PutEntryJson(w, *entry);
        else
            w.Put(R"("entry":null)"sv);
        w.Put("}\n"sv);
        return;
    }
    if constexpr (std::is_same_v<TAddress, std::uint32_t>)
        w.Put(DottedText(address), '\t');
    else
        w.Put(Ip6Text(address), '\t');
    if (entry)
        list.PutEntry(w, *entry);
    else
        w.Put("nepokryta"sv);
    w.Put('\n');
}

void PutRefused(TOutput& out, std::string_view line, std::string_view reason, bool json) {
    TWriter w(out);
    if (json) {
        w.Put(R"({"input":")"sv);
        PutJsonContents(w, line);
        w.Put(R"(","error":")"sv);
        PutJsonContents(w, reason);
        w.Put("\"}\n"sv);
        return;
    }
    PutForTerminal(w, line);
    w.Put('\t');
    PutForTerminal(w, reason);
    w.Put('\n');
}

// The addresses of one file; returns whether a line was refused.
bool LookupFile(TOutput& out, const TLabelledList& list, std::string_view name, bool json,
                bool check) {
    const TInputFile file(name, "Soubor");
    struct stat input = {};
    const bool regular = fstat(file.Fd(), &input) == 0 && S_ISREG(input.st_mode);
    TLineReader lines(file.Fd(), name, "Soubor");
    if (!regular) {
        lines.BeforeRead = [&out, fd = file.Fd()] {
            if (out.Pending() && !InputReady(fd))
                out.Flush();
        };
    }
    bool refused = false;
    std::string_view line;
    for (TLineReader::TRead read;
         !out.Stopped() && (read = lines.Next(line)) != TLineReader::TRead::End;) {
        const std::string_view text = read == TLineReader::TRead::TooLong ? line : LineEntry(line);
        if (text.empty())
            continue;
        TAddressEntry entry;
        std::string reason;
        try {
            if (read == TLineReader::TRead::TooLong)
                throw Exception(LineTooLongMessage());
            ReadAddressText(text, StreamLinePlace, entry);
            if (!(entry.Kind == TEntryKind::Ip4Network && entry.Ip4.Length == 32) &&
                !(entry.Kind == TEntryKind::Ip6Network && entry.Ip6.Length == 128))
                throw Exception("Očekávána adresa, ne síť ani rozsah.");
        } catch (const Exception& e) {
            reason = e.Message();
        }
        if (!reason.empty()) {
            refused = true;
            if (!check)
                PutRefused(out, text, reason, json);
        } else if (check) {
            // Nothing to write.
        } else if (entry.Kind == TEntryKind::Ip4Network) {
            PutAnswer(out, list, entry.Ip4.Address, json);
        } else {
            PutAnswer(out, list, entry.Ip6.Address, json);
        }
    }
    return refused;
}

} // namespace

int RunLookup(TOutput& out, std::string_view list, std::span<const std::string_view> files,
              bool json, bool check) {
    const TLabelledList entries(list);
    static constexpr std::string_view StandardInput[] = {"-"};
    bool refused = false;
    for (const std::string_view name : files.empty() ? StandardInput : files) {
        if (out.Stopped())
            break;
        try {
            refused |= LookupFile(out, entries, name, json, check);
        } catch (const Exception& e) {
            out.Flush();
            Refuse(e.Message());
            refused = true;
        }
    }
    return Finish(out, refused ? ExitRefused : 0);
}
