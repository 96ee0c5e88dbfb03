// --lookup: for each address of files, the most specific entry of a list that covers it, the
// entry's place in the list and its label (the comment on its line).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "AddressList.h"
#include "EntryLookup.h"
#include "Output.h"
#include "Record.h"

class TResults;

/// A list read for its entries: the most specific entry of an address, and where it stands.
class TLabelledList {
public:
    /// Reads the list name ("-": standard input); a list refused or unreadable raises
    /// Exception.
    explicit TLabelledList(std::string_view name);

    /// The origin of the most specific entry that covers address, or null.
    const TEntryOrigin* Find(std::uint32_t address) const noexcept {
        const std::uint32_t i = FLookup.Find(address);
        return i == TEntryLookup::NoEntry ? nullptr : &FOrigins.Ipv4[i];
    }
    const TEntryOrigin* Find(const TIp6Address& address) const noexcept {
        const std::uint32_t i = FLookup.Find(address);
        return i == TEntryLookup::NoEntry ? nullptr : &FOrigins.Ipv6[i];
    }

    /// The entry as "ENTRY<TAB>LIST:LINE<TAB>LABEL", each text made safe for a terminal.
    void PutEntry(TWriter& w, const TEntryOrigin& entry) const;
    /// The entry as "ENTRY LIST:LINE LABEL", for --grep --label.
    static void PutEntryWords(TWriter& w, const TLabelledList& list, const TEntryOrigin& entry);
    /// The entry as the keys "entry", "file", "line", "label" (null without a comment).
    void PutEntryKeys(TRecord& record, const TEntryOrigin& entry) const;

private:
    /// A text of the list or its name: copied as it is where every such text is plain (the
    /// usual list), else escaped.
    void PutText(TWriter& w, std::string_view text) const;
    void PutUserText(TRecord& record, TKey key, std::string_view text) const;

    std::string_view FName;
    TListOrigins FOrigins;
    TEntryLookup FLookup;
    bool FPlain = false;     ///< no text needs an escape for a terminal
    bool FJsonPlain = false; ///< nor in a JSON string
};

/// Answers every address of files (none: standard input), one a line by the line reader:
/// "ADDRESS<TAB>ENTRY<TAB>LIST:LINE<TAB>LABEL", "ADDRESS<TAB>nepokryta" when no entry covers
/// it, or a refused line's text and reason; else a record a line. Returns 0, or ExitRefused
/// when a line or a file was refused (reported, and the next one read); check writes
/// nothing.
int RunLookup(TResults& results, std::string_view list, std::span<const std::string_view> files,
              bool check);
