#include "Format.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "AddressFacts.h"
#include "TextEscape.h"

namespace {

// Terminal columns of UTF-8 text: one per code point (captions are precomposed Latin, and
// escaped text is ASCII).
std::size_t DisplayWidth(std::string_view text) {
    std::size_t width = 0;
    for (const char c : text) {
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++width;
    }
    return width;
}

void AppendPadded(std::string& out, std::string_view text, std::size_t width) {
    out.append(text);
    const std::size_t shown = DisplayWidth(text);
    if (shown < width)
        out.append(width - shown, ' ');
}

char* Put(char* out, std::string_view text) noexcept {
    std::memcpy(out, text.data(), text.size());
    return out + text.size();
}

// Spaces after the text that starts at start, up to width columns (at least one space).
char* PadTo(char* start, char* end, std::size_t width) noexcept {
    const std::size_t shown = DisplayWidth({start, static_cast<std::size_t>(end - start)});
    const std::size_t spaces = shown < width ? width - shown : 1;
    std::memset(end, ' ', spaces);
    return end + spaces;
}

// Room for one row or object apart from echoed text.
constexpr std::size_t RowCapacity = 1024;

// "network/length  broadcast  first  last  hosts\n" in the split table's columns.
constexpr std::size_t NetworkColumn = 19, AddressColumn = 16;

char* PutSubnetRow(char* out, const TSubnetValues& s) noexcept {
    char* cell = out;
    out = WriteDotted(out, s.Network());
    *out++ = '/';
    out = PadTo(cell, WriteUnsigned(out, s.Length), NetworkColumn);
    for (const std::uint32_t address : {s.Broadcast(), s.First(), s.Last()}) {
        cell = out;
        out = PadTo(cell, WriteDotted(out, address), AddressColumn);
    }
    out = WriteUnsigned(out, s.HostCount());
    *out++ = '\n';
    return out;
}

constexpr std::string_view SubnetCaptions[] = {"Síť", "Broadcast", "První IP", "Poslední IP",
                                               "Počet IP"};

std::string SubnetHeader() {
    std::string header;
    AppendPadded(header, SubnetCaptions[0], NetworkColumn);
    for (int i = 1; i < 4; ++i)
        AppendPadded(header, SubnetCaptions[i], AddressColumn);
    return header.append(SubnetCaptions[4]).append("\n");
}

char* PutAddressField(char* out, std::string_view key, std::uint32_t address) noexcept {
    *out++ = '"';
    out = Put(out, key);
    out = Put(out, "\":\"");
    out = WriteDotted(out, address);
    out = Put(out, "\",\"");
    out = Put(out, key);
    out = Put(out, "_binary\":\"");
    out = WriteBinary(out, address);
    *out++ = '"';
    return out;
}

// The keys of one computation, without the braces.
char* PutSubnetFields(char* out, const TSubnetValues& s) noexcept {
    out = PutAddressField(out, "address", s.Address);
    *out++ = ',';
    out = PutAddressField(out, "mask", s.Mask);
    out = Put(out, ",\"prefix\":");
    out = WriteUnsigned(out, s.Length);
    *out++ = ',';
    out = PutAddressField(out, "network", s.Network());
    *out++ = ',';
    out = PutAddressField(out, "broadcast", s.Broadcast());
    *out++ = ',';
    out = PutAddressField(out, "first", s.First());
    *out++ = ',';
    out = PutAddressField(out, "last", s.Last());
    out = Put(out, ",\"hosts\":");
    out = WriteUnsigned(out, s.HostCount());
    out = Put(out, ",\"kind\":\"");
    out = Put(out, KindKey(AddressKind(s.Address)));
    out = Put(out, "\",\"class\":\"");
    *out++ = AddressClass(s.Address);
    out = Put(out, "\",\"hex\":\"");
    out = WriteHex(out, s.Address);
    out = Put(out, "\",\"reverse_dns\":\"");
    out = WriteReverseName(out, s.Address);
    *out++ = '"';
    return out;
}

// Room for a JSON string of text with its quotes, or for text escaped for a terminal.
std::size_t EscapedCapacity(std::string_view text) noexcept {
    return text.size() * EscapedBytesPerByte + 2;
}

char* PutJsonString(char* out, std::string_view text) noexcept {
    *out++ = '"';
    out = EscapeForJson(text, out);
    *out++ = '"';
    return out;
}

} // namespace

std::string FormatTable(const TSubnetResults& r, std::uint32_t address) {
    struct Row {
        std::string_view Caption;
        std::string Value;
        std::string_view Binary;
    };
    char hex[HexCapacity], reverse[ReverseNameCapacity];
    const Row rows[] = {
        {"IP adresa:", r.Address, r.AddressBinary},
        {"Maska:", r.Mask + "/" + r.MaskLength, r.MaskBinary},
        {"Síť:", r.Network, r.NetworkBinary},
        {"Broadcast:", r.Broadcast, r.BroadcastBinary},
        {"První IP:", r.First, r.FirstBinary},
        {"Poslední IP:", r.Last, r.LastBinary},
        {"Počet IP:", r.HostCount, {}},
        {"Druh:", std::string(KindCaption(AddressKind(address))), {}},
        {"Třída:", std::string(1, AddressClass(address)), {}},
        {"Hex:", std::string(hex, WriteHex(hex, address)), {}},
        {"DNS PTR:", std::string(reverse, WriteReverseName(reverse, address)), {}},
    };
    std::size_t captionWidth = 0, valueWidth = 0;
    for (const Row& row : rows) {
        captionWidth = std::max(captionWidth, DisplayWidth(row.Caption));
        if (!row.Binary.empty())
            valueWidth = std::max(valueWidth, DisplayWidth(row.Value));
    }
    std::string out;
    out.reserve(768);
    for (const Row& row : rows) {
        AppendPadded(out, row.Caption, captionWidth + 1);
        if (row.Binary.empty()) {
            out.append(row.Value);
        } else {
            AppendPadded(out, row.Value, valueWidth + 1);
            out.append(row.Binary);
        }
        out.push_back('\n');
    }
    return out;
}

void WriteSubnetJson(TOutput& out, const TSubnetValues& subnet) {
    char* p = out.Reserve(RowCapacity);
    *p++ = '{';
    p = PutSubnetFields(p, subnet);
    *p++ = '}';
    *p++ = '\n';
    out.Commit(p);
}

void WriteSplitHeader(TOutput& out) {
    out.Append(SubnetHeader());
}

void WriteSplitRow(TOutput& out, const TSubnetValues& subnet) {
    out.Commit(PutSubnetRow(out.Reserve(RowCapacity), subnet));
}

constexpr std::size_t RequestColumn = 11, HostsColumn = 12;

void WritePlanHeader(TOutput& out) {
    std::string header;
    AppendPadded(header, "Požadavek", RequestColumn);
    AppendPadded(header, "Hostitelů", HostsColumn);
    out.Append(header.append(SubnetHeader()));
}

void WritePlanRow(TOutput& out, const TPlanEntry& entry) {
    char* p = out.Reserve(RowCapacity);
    char* cell = p;
    p = entry.Request == 0 ? Put(p, "volné") : WriteUnsigned(p, entry.Request);
    p = PadTo(cell, p, RequestColumn);
    cell = p;
    if (entry.Request != 0)
        p = WriteUnsigned(p, entry.RequestedHosts);
    p = PadTo(cell, p, HostsColumn);
    out.Commit(PutSubnetRow(p, entry.Subnet));
}

void WritePlanJson(TOutput& out, const TPlanEntry& entry) {
    char* p = out.Reserve(RowCapacity);
    if (entry.Request == 0) {
        p = Put(p, "{\"free\":true,");
    } else {
        p = Put(p, "{\"request\":");
        p = WriteUnsigned(p, entry.Request);
        p = Put(p, ",\"requested_hosts\":");
        p = WriteUnsigned(p, entry.RequestedHosts);
        *p++ = ',';
    }
    p = PutSubnetFields(p, entry.Subnet);
    *p++ = '}';
    *p++ = '\n';
    out.Commit(p);
}

constexpr std::size_t InputColumn = 20;

void WriteStreamRow(TOutput& out, const TStreamLine& line) {
    const std::string_view message =
        line.Kind == TLineKind::Refused ? std::string_view(line.Message) : std::string_view();
    char* p = out.Reserve(RowCapacity + EscapedCapacity(line.Input) + EscapedCapacity(message));
    char* cell = p;
    p = PadTo(cell, EscapeForTerminal(line.Input, p), InputColumn);
    if (line.Kind == TLineKind::Refused) {
        p = EscapeForTerminal(message, p);
        *p++ = '\n';
    } else {
        p = PutSubnetRow(p, line.Values);
    }
    out.Commit(p);
}

void WriteStreamJson(TOutput& out, const TStreamLine& line) {
    const std::string_view message =
        line.Kind == TLineKind::Refused ? std::string_view(line.Message) : std::string_view();
    char* p = out.Reserve(RowCapacity + EscapedCapacity(line.Input) + EscapedCapacity(message));
    p = Put(p, "{\"input\":");
    p = PutJsonString(p, line.Input);
    *p++ = ',';
    if (line.Kind == TLineKind::Refused) {
        p = Put(p, "\"error\":");
        p = PutJsonString(p, message);
    } else {
        p = PutSubnetFields(p, line.Values);
    }
    *p++ = '}';
    *p++ = '\n';
    out.Commit(p);
}
