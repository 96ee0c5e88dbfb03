// A result as a record: its keys and values, written once by the output forms' record
// functions (Format.h) and shown as a JSON object (English keys, one object a line) or as the
// values of chosen keys, bare and tab-separated (--fields). Both from the one table of keys.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "AddressBits.h"
#include "Output.h"

/// Every key of every record the program writes.
enum class TKey : std::uint8_t {
    Version,
    Input,
    Error,
    Request,
    Name,
    RequestedHosts,
    RequestedPrefix,
    Free,
    Change,
    Address,
    AddressBinary,
    AddressFull,
    Mask,
    MaskBinary,
    Wildcard,
    Prefix,
    Network,
    NetworkBinary,
    Broadcast,
    BroadcastBinary,
    First,
    FirstBinary,
    Last,
    LastBinary,
    LastAddress,
    Hosts,
    Networks,
    Addresses,
    Kind,
    Class,
    Hex,
    ReverseDns,
    Ipv4,
    Embedding,
    Mac,
    Subnets64,
    Subnets48,
    Ipv6,
    Nat64Prefix,
    TeredoServer,
    TeredoPort,
    TeredoFlags,
    InterfaceId,
    GlobalId,
    NtpTime,
    Identifier,
    IdentifierSource,
};

/// The name of each key: what JSON writes and --fields reads. Each key stands at its own
/// index, which the table is checked for.
struct TKeyName {
    TKey Key;
    std::string_view Name;
};
inline constexpr TKeyName KeyNames[] = {
    {TKey::Version, "version"},
    {TKey::Input, "input"},
    {TKey::Error, "error"},
    {TKey::Request, "request"},
    {TKey::Name, "name"},
    {TKey::RequestedHosts, "requested_hosts"},
    {TKey::RequestedPrefix, "requested_prefix"},
    {TKey::Free, "free"},
    {TKey::Change, "change"},
    {TKey::Address, "address"},
    {TKey::AddressBinary, "address_binary"},
    {TKey::AddressFull, "address_full"},
    {TKey::Mask, "mask"},
    {TKey::MaskBinary, "mask_binary"},
    {TKey::Wildcard, "wildcard"},
    {TKey::Prefix, "prefix"},
    {TKey::Network, "network"},
    {TKey::NetworkBinary, "network_binary"},
    {TKey::Broadcast, "broadcast"},
    {TKey::BroadcastBinary, "broadcast_binary"},
    {TKey::First, "first"},
    {TKey::FirstBinary, "first_binary"},
    {TKey::Last, "last"},
    {TKey::LastBinary, "last_binary"},
    {TKey::LastAddress, "last_address"},
    {TKey::Hosts, "hosts"},
    {TKey::Networks, "networks"},
    {TKey::Addresses, "addresses"},
    {TKey::Kind, "kind"},
    {TKey::Class, "class"},
    {TKey::Hex, "hex"},
    {TKey::ReverseDns, "reverse_dns"},
    {TKey::Ipv4, "ipv4"},
    {TKey::Embedding, "embedding"},
    {TKey::Mac, "mac"},
    {TKey::Subnets64, "subnets_64"},
    {TKey::Subnets48, "subnets_48"},
    {TKey::Ipv6, "ipv6"},
    {TKey::Nat64Prefix, "nat64_prefix"},
    {TKey::TeredoServer, "teredo_server"},
    {TKey::TeredoPort, "teredo_port"},
    {TKey::TeredoFlags, "teredo_flags"},
    {TKey::InterfaceId, "interface_id"},
    {TKey::GlobalId, "global_id"},
    {TKey::NtpTime, "ntp_time"},
    {TKey::Identifier, "identifier"},
    {TKey::IdentifierSource, "identifier_source"},
};
inline constexpr std::size_t KeyCount = std::size(KeyNames);

consteval bool EveryKeyAtItsIndex() {
    for (std::size_t i = 0; i < KeyCount; ++i) {
        if (static_cast<std::size_t>(KeyNames[i].Key) != i)
            return false;
    }
    return static_cast<std::size_t>(TKey::IdentifierSource) + 1 == KeyCount;
}
static_assert(EveryKeyAtItsIndex());

/// The JSON text before each key's value, ',"name":', and before a string value's,
/// ',"name":"': made from KeyNames once. Text holds CopiedSize bytes at least, copied at
/// that fixed size (of which Size count) from its start, or from after the comma.
struct TJsonKey {
    static constexpr std::size_t CopiedSize = 24;
    char Text[CopiedSize + 1];
    std::size_t Size;
    constexpr std::string_view View() const noexcept { return {Text, Size}; }
};
consteval std::array<TJsonKey, KeyCount> MakeJsonKeys(bool beforeString) {
    std::array<TJsonKey, KeyCount> keys{};
    for (std::size_t i = 0; i < KeyCount; ++i) {
        TJsonKey& key = keys[i];
        const std::string_view name = KeyNames[i].Name;
        key.Size = 0;
        key.Text[key.Size++] = ',';
        key.Text[key.Size++] = '"';
        for (const char c : name)
            key.Text[key.Size++] = c;
        key.Text[key.Size++] = '"';
        key.Text[key.Size++] = ':';
        if (beforeString)
            key.Text[key.Size++] = '"';
        if (key.Size > TJsonKey::CopiedSize)
            throw "a key's name too long for its fixed-size copy";
    }
    return keys;
}
inline constexpr std::array<TJsonKey, KeyCount> JsonKeys = MakeJsonKeys(false);
inline constexpr std::array<TJsonKey, KeyCount> JsonStringKeys = MakeJsonKeys(true);

/// A value of a record under key Key, made by Made only when it is shown: a TDecimal, or a
/// text the program made (a std::string_view, a short text, a character), as a JSON string.
template <TKey Key, class Make> struct TRecordValue {
    Make Made; ///< makes the value, called only when it is shown
};
template <TKey Key, class Make> TRecordValue<Key, Make> ValueOf(Make make) {
    return {make};
}

/// A key and its value as JSON, a piece of TWriter::Put: the key's text copied at its fixed
/// size, without its comma when it is the record's first.
template <TKey Key, class Value> struct TJsonValue : TPiece {
    static constexpr bool IsString = !std::is_same_v<Value, TDecimal>;
    static constexpr const TJsonKey& KeyText =
        (IsString ? JsonStringKeys : JsonKeys)[static_cast<std::size_t>(Key)];

    Value Made;
    bool First;

    constexpr std::size_t Room() const noexcept {
        return std::max(TJsonKey::CopiedSize,
                        KeyText.Size + TWriter::RoomFor(Made) + (IsString ? 1 : 0));
    }
    char* WriteTo(char* at) const noexcept {
        std::memcpy(at, KeyText.Text + (First ? 1 : 0), TJsonKey::CopiedSize);
        at = TWriter::Place(at + KeyText.Size - (First ? 1 : 0), Made);
        if (IsString)
            *at++ = '"';
        return at;
    }
};

/// The key of name; nullopt when no record has it.
std::optional<TKey> KeyNamed(std::string_view name) noexcept;

/// The keys --fields names, in its order, and the values of one record gathered for them.
class TFieldList {
public:
    /// Reads "KEY,KEY,..." (blanks around a key allowed). nullopt for a list it refuses, with
    /// unknown the first name that is no key, or empty for an empty name.
    static std::optional<TFieldList> Read(std::string_view text, std::string& unknown);

    bool Wants(TKey key) const noexcept { return FWanted[static_cast<std::size_t>(key)]; }

private:
    friend class TRecord;

    // One record's value of a key: written by the program (ASCII, safe on a terminal), or the
    // user's text, escaped when shown.
    struct TSlot {
        char Text[80];
        std::size_t Size = 0;
        std::string_view UserText;
        bool IsUserText = false;
        bool Set = false;
    };

    std::vector<TKey> FKeys;
    std::array<bool, KeyCount> FWanted{};
    std::array<TSlot, KeyCount> FSlots{};
};

/// One record being written: as a JSON object when fields is null, else as the line of
/// fields' values. A key the record lacks, and null, give an empty field. While it lives, out
/// is written through it alone; End writes the record's end.
class TRecord {
public:
    TRecord(TOutput& out, TFieldList* fields) : FOut(out), FFields(fields) {
        if (!FFields)
            FOut.Put('{');
        else
            ClearFields();
    }
    TRecord(const TRecord&) = delete;
    TRecord& operator=(const TRecord&) = delete;

    /// True when the value of key is shown: a value costly to make is made only then.
    bool Wants(TKey key) const noexcept { return !FFields || FFields->Wants(key); }

    void Number(TKey key, std::uint64_t value) {
        if (!FFields) {
            FOut.Put(Key(key));
            FOut.PutNumber(value);
        } else {
            FieldNumber(key, value);
        }
    }
    /// A text the program made (ASCII, nothing to escape), as a JSON string.
    void Text(TKey key, std::string_view text) {
        if (!FFields)
            FOut.Put(Key(key), '"', text, '"');
        else
            Literal(key, text);
    }
    /// The same for a short text, copied at its fixed size.
    template <std::size_t Capacity> void Text(TKey key, const TShortText<Capacity>& text) {
        if (!FFields)
            FOut.Put(Key(key), '"', text, '"');
        else
            Literal(key, text.View());
    }
    /// The user's text: escaped for JSON, or for a terminal in a field.
    void UserText(TKey key, std::string_view text);
    /// Values of fixed keys, in their order: as JSON in one write, the room for all of them
    /// checked once; in fields only those shown are made.
    template <class First, class... Rest> void Values(const First& first, const Rest&... rest) {
        if (!FFields) {
            const bool isFirst = FFirst;
            FFirst = false;
            FOut.Put(Json(first, isFirst), Json(rest, false)...);
        } else {
            Field(first);
            (Field(rest), ...);
        }
    }
    /// A value written as it is: true, a number of many digits.
    void Literal(TKey key, std::string_view value);
    void Null(TKey key);

    void End() {
        if (!FFields)
            FOut.Put('}', '\n');
        else
            EndFields();
    }

private:
    // The JSON text of the next value's key, after a comma unless it is the first.
    std::string_view Key(TKey key) noexcept {
        const std::string_view text = JsonKeys[static_cast<std::size_t>(key)].View();
        const bool first = FFirst;
        FFirst = false;
        return first ? text.substr(1) : text;
    }
    template <TKey Key, class Make>
    static auto Json(const TRecordValue<Key, Make>& value, bool first) noexcept {
        return TJsonValue<Key, decltype(value.Made())>{{}, value.Made(), first};
    }
    template <TKey Key, class Make> void Field(const TRecordValue<Key, Make>& value) {
        if (FFields->Wants(Key))
            FieldOf(Key, value.Made());
    }
    void FieldOf(TKey key, TDecimal value) { FieldNumber(key, value.Value); }
    void FieldOf(TKey key, std::string_view text) { Literal(key, text); }
    void FieldOf(TKey key, char c) { Literal(key, {&c, 1}); }
    template <std::size_t Capacity> void FieldOf(TKey key, const TShortText<Capacity>& text) {
        Literal(key, text.View());
    }
    void ClearFields() noexcept;
    void EndFields();
    void FieldNumber(TKey key, std::uint64_t value);
    TFieldList::TSlot& Slot(TKey key) noexcept {
        return FFields->FSlots[static_cast<std::size_t>(key)];
    }

    TWriter FOut;
    TFieldList* FFields;
    bool FFirst = true;
};
