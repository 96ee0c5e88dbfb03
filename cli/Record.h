// A result as a record: its keys and values, written once by the output forms' record
// functions (Format.h) and shown as a JSON object (English keys, one object a line) or as the
// values of chosen keys, bare and tab-separated (--fields). Both from the one table of keys.
// A record may hold objects (one level: --overlaps' "a" and "b") and arrays ("matched");
// --fields names a key of an object as "a.entry" and gives an array of values comma-joined.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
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
    File,
    Line,
    Matched,
    Entries,
    Entry,
    Label,
    A,
    B,
    Relation,
    Count,
    Zone,
    Parent,
    Records,
};

/// What a key's value is: a value (a string, a number, true or null), an object of keys, an
/// array of values, or an array of objects. --fields shows values and arrays of values.
enum class TKeyShape : std::uint8_t { Value, Object, Values, Objects };

/// The name of each key: what JSON writes and --fields reads. Each key stands at its own
/// index, which the table is checked for.
struct TKeyName {
    TKey Key;
    std::string_view Name;
    TKeyShape Shape = TKeyShape::Value;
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
    {TKey::File, "file"},
    {TKey::Line, "line"},
    {TKey::Matched, "matched", TKeyShape::Values},
    {TKey::Entries, "entries", TKeyShape::Objects},
    {TKey::Entry, "entry"},
    {TKey::Label, "label"},
    {TKey::A, "a", TKeyShape::Object},
    {TKey::B, "b", TKeyShape::Object},
    {TKey::Relation, "relation"},
    {TKey::Count, "count"},
    {TKey::Zone, "zone"},
    {TKey::Parent, "parent"},
    {TKey::Records, "records", TKeyShape::Values},
};
inline constexpr std::size_t KeyCount = std::size(KeyNames);

consteval bool EveryKeyAtItsIndex() {
    for (std::size_t i = 0; i < KeyCount; ++i) {
        if (static_cast<std::size_t>(KeyNames[i].Key) != i)
            return false;
    }
    return static_cast<std::size_t>(TKey::Records) + 1 == KeyCount;
}
static_assert(EveryKeyAtItsIndex());

constexpr TKeyShape ShapeOf(TKey key) noexcept {
    return KeyNames[static_cast<std::size_t>(key)].Shape;
}

/// The keys of each object a record holds, in the order they are written: what --fields
/// takes as "OBJECT.KEY".
struct TObjectKeys {
    TKey Object;
    std::span<const TKey> Members;
};
/// An entry of a list by its place: its file, its line and its text.
inline constexpr TKey EntryPlaceKeys[] = {TKey::File, TKey::Line, TKey::Entry};
inline constexpr TObjectKeys ObjectKeys[] = {
    {TKey::A, EntryPlaceKeys},
    {TKey::B, EntryPlaceKeys},
};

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
    /// Reads "KEY,KEY,..." (blanks around a key allowed), a key of an object as
    /// "OBJECT.KEY". nullopt for a list it refuses, with unknown the first name it does not
    /// take (RefusalOf says why when it is a key), or empty for an empty name.
    static std::optional<TFieldList> Read(std::string_view text, std::string& unknown);
    /// Why a key of that name is no field (an object, an array of objects), or empty when
    /// no record has it.
    static std::string RefusalOf(std::string_view name);
    /// Every name Read takes, in the table's order, each object's keys dotted after it.
    static std::vector<std::string> Names();

private:
    friend class TRecord;

    // One record's value of a key: written by the program (ASCII, safe on a terminal) and
    // kept whole, or the user's text, escaped when shown. Its room is kept from record to
    // record, so a stream's records cost no allocation once the longest value has been seen,
    // and a value costs one copy.
    struct TSlot {
        std::vector<char> Room;
        std::size_t Size = 0;
        std::string_view UserText;
        bool IsUserText = false;
        bool Set = false;

        std::string_view Text() const noexcept { // never a null text: it is copied
            return Size == 0 ? std::string_view("", 0) : std::string_view(Room.data(), Size);
        }
        /// value after the Size bytes kept.
        void Append(std::string_view value);
    };
    // A key of an object, as "OBJECT.KEY", and its slot.
    struct TMember {
        TKey Object, Key;
        std::int16_t Slot;
    };

    TSlot* SlotOf(TKey key) noexcept {
        const std::int16_t slot = FTop[static_cast<std::size_t>(key)];
        return slot < 0 ? nullptr : &FSlots[static_cast<std::size_t>(slot)];
    }
    TSlot* SlotOf(TKey object, TKey key) noexcept;
    std::int16_t SlotFor(std::optional<TKey> object, TKey key);

    std::vector<std::int16_t> FShown; ///< the slot of each field, in the list's order
    std::vector<TSlot> FSlots;        ///< one for each key named, however often
    std::vector<TMember> FMembers;
    std::array<std::int16_t, KeyCount> FTop = MakeUnwanted();

    static constexpr std::array<std::int16_t, KeyCount> MakeUnwanted() noexcept {
        std::array<std::int16_t, KeyCount> slots{};
        slots.fill(-1);
        return slots;
    }
};

/// One record being written: as a JSON object when fields is null, else as the line of
/// fields' values. A key the record lacks, and null, give an empty field. While it lives, out
/// is written through it alone; End writes the record's end. A user's text given to it must
/// live until End.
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
    bool Wants(TKey key) const noexcept { return !FFields || Slot(key) != nullptr; }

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
            Field(key, text);
    }
    /// The same for a short text, copied at its fixed size.
    template <std::size_t Capacity> void Text(TKey key, const TShortText<Capacity>& text) {
        if (!FFields)
            FOut.Put(Key(key), '"', text, '"');
        else
            Field(key, text.View());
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

    /// An object under key (of TKeyShape::Object), its keys written until EndObject.
    void Object(TKey key);
    void EndObject();
    /// An array under key, its items written until EndArray: values (a TKeyShape::Values
    /// key) or objects (TKeyShape::Objects), each begun by ItemObject and ended by EndObject.
    void Array(TKey key);
    void EndArray();
    void ItemText(std::string_view text);
    template <std::size_t Capacity> void ItemText(const TShortText<Capacity>& text) {
        if (!FFields)
            FOut.Put(Comma(), '"', text, '"');
        else
            FieldItem(text.View());
    }
    void ItemObject();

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
    // The comma before an array's item, unless it is the first.
    std::string_view Comma() noexcept {
        const bool first = FFirst;
        FFirst = false;
        return std::string_view(",", first ? 0 : 1); // never a null text: it is copied
    }
    template <TKey Key, class Make>
    static auto Json(const TRecordValue<Key, Make>& value, bool first) noexcept {
        return TJsonValue<Key, decltype(value.Made())>{{}, value.Made(), first};
    }
    template <TKey Key, class Make> void Field(const TRecordValue<Key, Make>& value) {
        if (TFieldList::TSlot* slot = Slot(Key))
            Set(*slot, Shown(value.Made()));
    }
    static std::string_view Shown(std::string_view text) noexcept { return text; }
    template <std::size_t Capacity>
    static std::string_view Shown(const TShortText<Capacity>& text) noexcept {
        return text.View();
    }
    // A number or a character, in a buffer of the slot's own.
    struct TShownNumber {
        char Text[TWriter::MaxDigits];
        std::size_t Size;
        operator std::string_view() const noexcept { return {Text, Size}; }
    };
    static TShownNumber Shown(TDecimal value) noexcept {
        TShownNumber shown;
        shown.Size = static_cast<std::size_t>(
            std::to_chars(shown.Text, shown.Text + sizeof shown.Text, value.Value).ptr -
            shown.Text);
        return shown;
    }
    static TShownNumber Shown(char c) noexcept { return {{c}, 1}; }
    static void Set(TFieldList::TSlot& slot, std::string_view value) {
        if (value.size() > slot.Room.size() || value.empty()) {
            SetGrowing(slot, value);
            return;
        }
        std::memcpy(slot.Room.data(), value.data(), value.size());
        slot.Size = value.size();
        slot.IsUserText = false;
        slot.Set = true;
    }
    // Out of line: the JSON form, in the same functions, stays small.
    [[gnu::noinline]] static void SetGrowing(TFieldList::TSlot& slot, std::string_view value);
    void Field(TKey key, std::string_view value) {
        if (TFieldList::TSlot* slot = Slot(key))
            Set(*slot, value);
    }
    void FieldItem(std::string_view value);
    void ClearFields() noexcept;
    void EndFields();
    void FieldNumber(TKey key, std::uint64_t value);
    // The slot of key where the record now is: of the record, of its open object, or none
    // (an array of objects, which no field shows).
    TFieldList::TSlot* Slot(TKey key) const noexcept {
        if (FSkipped != 0)
            return nullptr;
        return FInObject ? FFields->SlotOf(FObject, key) : FFields->SlotOf(key);
    }

    TWriter FOut;
    TFieldList* FFields;
    bool FFirst = true;
    // Of fields, set by ClearFields (JSON, on every line of a stream, sets none): the open
    // object, the open array's slot (null when not shown), and how deep the record is in
    // what no field shows.
    bool FInObject;
    TKey FObject;
    TFieldList::TSlot* FArraySlot;
    bool FInArray;
    int FSkipped;
};
