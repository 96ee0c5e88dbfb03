#include "AddressText.h"

#include <algorithm>
#include <string>
#include <utility>

#include <fmt/compile.h>
#include <fmt/format.h>

#include "AddressBits.h"
#include "IdNetworkCalculator.h"
#include "SysUtils.h"

bool ParseDecimal(std::string_view text, std::uint64_t& value) noexcept {
    if (text.empty())
        return false;
    std::uint64_t result = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
        const auto digit = static_cast<std::uint64_t>(c - '0');
        result = result > (UINT64_MAX - digit) / 10 ? UINT64_MAX : result * 10 + digit;
    }
    value = result;
    return true;
}

bool ReadPrefixLength(std::string_view text, std::uint32_t shortest, std::uint32_t longest,
                      std::uint32_t& length) noexcept {
    std::uint64_t value = 0;
    if (!ParseDecimal(text, value) || value < shortest || value > longest)
        return false;
    length = static_cast<std::uint32_t>(value);
    return true;
}

std::string PrefixLengthMessage(std::string_view refused, std::string_view text,
                                std::uint32_t longest) {
    return fmt::format(FMT_COMPILE("{}: „{}“. Možný rozsah je 0-{}."), refused, text, longest);
}

bool ReadIp4PrefixLength(std::string_view text, std::uint32_t& length) noexcept {
    std::int32_t number = 0;
    if (!TryStrToInt(text, number) || number < 0 || number > 32)
        return false;
    length = static_cast<std::uint32_t>(number);
    return true;
}

std::string Ip6AddressMessage(std::string_view address) {
    const std::size_t zone = address.find('%');
    if (zone != std::string_view::npos && zone + 1 < address.size() &&
        ReadIp6Address(address.substr(0, zone))) {
        return fmt::format(FMT_COMPILE("Adresa IPv6 nesmí mít zónu: „{}“. Síť se počítá bez "
                                       "zóny, ta určuje jen rozhraní jednoho počítače."),
                           address);
    }
    return fmt::format(FMT_COMPILE("Neplatná adresa IPv6: „{}“."), address);
}

TIp6Address Ip6AddressOf(std::string_view text) {
    const std::optional<TIp6Address> address = ReadIp6Address(text);
    if (!address)
        throw Exception(Ip6AddressMessage(text));
    return *address;
}

namespace {

// A plain text's characters by index, a zero past its end: its parts are read without a
// branch on where it ends.
struct TPlainText {
    const char* Data;
    std::size_t Size;
    unsigned operator[](std::size_t i) const noexcept {
        return i < Size ? static_cast<unsigned char>(Data[i]) : 0u;
    }
};

// The plain decimal number of one to Digits digits (2 or 3) at i, i moved past it; bad set when
// there is no digit. The number of digits varies from line to line, so it is counted, not
// branched on: a branch there is mispredicted as often as not.
template <int Digits>
[[gnu::always_inline]] inline std::uint32_t PlainNumber(TPlainText text, std::size_t& i,
                                                        bool& bad) noexcept {
    const unsigned first = text[i] - unsigned{'0'}, second = text[i + 1] - unsigned{'0'};
    const bool two = second < 10;
    std::uint32_t value = two ? first * 10 + second : first;
    std::size_t length = 1 + two;
    if constexpr (Digits == 3) {
        const unsigned third = text[i + 2] - unsigned{'0'};
        const bool three = two & (third < 10);
        value = three ? value * 10 + third : value;
        length += three;
    }
    bad |= first >= 10;
    i += length;
    return value;
}

// The octets of a plain address after its first, each of one to three digits and at most 255
// after its single dot, at i: added to value, the octets before them.
[[gnu::always_inline]] inline std::uint32_t PlainOctets(TPlainText text, std::size_t& i, bool& bad,
                                                        std::uint32_t value) noexcept {
    for (int part = 1; part < 4; ++part) {
        bad |= text[i++] != '.';
        const std::uint32_t octet = PlainNumber<3>(text, i, bad);
        bad |= octet > 255;
        value = value << 8 | octet;
    }
    return value;
}

} // namespace

bool ReadPlainIp4Network(std::string_view text, TIp4Network& network) noexcept {
    const TPlainText plain{text.data(), text.size()};
    std::size_t i = 0;
    bool bad = false;
    std::uint32_t address = PlainNumber<3>(plain, i, bad);
    // Most texts that are not plain, IPv6 ones above all, are told by their first part.
    if (bad || address > 255 || plain[i] != '.')
        return false;
    address = PlainOctets(plain, i, bad, address);
    std::uint32_t mask = 0xFFFFFFFFu, length = 32;
    if (plain[i] == '/') {
        ++i;
        length = PlainNumber<2>(plain, i, bad);
        bad |= length > 32;
        mask = MaskOfLength(length);
    } else if (plain[i] == ' ') {
        ++i;
        const std::uint32_t first = PlainNumber<3>(plain, i, bad);
        bad |= first > 255;
        mask = PlainOctets(plain, i, bad, first);
        const int ones = ContiguousMaskLength(mask);
        bad |= ones < 0;
        length = static_cast<std::uint32_t>(ones);
    }
    if (bad || i != text.size())
        return false;
    network = {address, mask, length};
    return true;
}

namespace {

// A network's text in its parts: Mask empty for a lone address.
struct TNetworkParts {
    std::string_view Address;
    std::string_view Mask;
    bool Dotted = false; ///< Mask is a dotted mask, else a prefix length
    bool Slash = false;  ///< a '/' separates Address from Mask
};

// The start of the first blank run of text that separates parts: one that does not follow a
// '.' (a blank run after a '.' begins the next octet, as the window's integer rule lets an
// octet begin with spaces). text.size() when there is none.
std::size_t SeparatingBlank(std::string_view text) noexcept {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!IsBlank(text[i]))
            continue;
        if (i == 0 || text[i - 1] != '.')
            return i;
        while (i + 1 < text.size() && IsBlank(text[i + 1]))
            ++i;
    }
    return text.size();
}

// What keeps a text from a network's form.
enum class TFormFault : std::uint8_t { None, NoAddress, NoMask, SecondSlash, SlashInMask, Extra };

// The parts of text (trimmed, not empty): ADDRESS, then a separator of blanks, or of one '/'
// with blanks around it, then MASK; and what keeps it from that form.
TFormFault SplitNetwork(std::string_view text, TNetworkParts& parts) noexcept {
    const std::size_t slash = std::min(text.find('/'), text.size());
    std::size_t cut = SeparatingBlank(text.substr(0, slash));
    parts.Address = text.substr(0, std::min(cut, text.size()));
    while (cut < text.size() && IsBlank(text[cut]))
        ++cut;
    parts.Slash = cut < text.size() && text[cut] == '/';
    if (parts.Slash) {
        ++cut;
        while (cut < text.size() && IsBlank(text[cut]))
            ++cut;
    }
    parts.Mask = text.substr(std::min(cut, text.size()));
    parts.Dotted = parts.Mask.find('.') != std::string_view::npos;
    if (parts.Address.empty())
        return TFormFault::NoAddress;
    if (parts.Slash && parts.Mask.empty())
        return TFormFault::NoMask;
    // The first '/' is the separator, or lies in the mask; a second one only after it.
    if (parts.Slash ? text.find('/', slash + 1) != std::string_view::npos : slash < text.size())
        return parts.Slash ? TFormFault::SecondSlash : TFormFault::SlashInMask;
    if (SeparatingBlank(parts.Mask) < parts.Mask.size())
        return TFormFault::Extra;
    return TFormFault::None;
}

// "Očekávána síť ve tvaru ..., ne „<text>“: <why>."
[[noreturn]] void RefuseForm(std::string_view text, const TNetworkParts& parts, TFormFault fault) {
    std::string why;
    switch (fault) {
    case TFormFault::NoAddress:
        why = "před '/' chybí adresa";
        break;
    case TFormFault::NoMask:
        why = "za '/' chybí maska";
        break;
    case TFormFault::SecondSlash:
        why = "druhé '/'; síť má jen jednu masku";
        break;
    case TFormFault::SlashInMask:
        why = "'/' patří mezi adresu a masku";
        break;
    case TFormFault::Extra:
    case TFormFault::None: {
        const std::size_t extra = SeparatingBlank(parts.Mask);
        why = fmt::format(FMT_COMPILE("za maskou „{}“ následuje ještě „{}“"),
                          parts.Mask.substr(0, extra), TrimBlanks(parts.Mask.substr(extra)));
        break;
    }
    }
    throw Exception(fmt::format(
        FMT_COMPILE("Očekávána síť ve tvaru ADRESA/MASKA nebo ADRESA MASKA, ne „{}“: {}."), text,
        why));
}

// What is wrong with an IPv4 network's parts, by the window's rules.
enum class TIp4Fault : std::uint8_t {
    None,
    Address,      ///< Dotted says why
    Mask,         ///< a dotted mask; Dotted says why
    MaskHoles,    ///< a dotted mask with a one bit after a zero bit
    LengthNumber, ///< a prefix length that is no integer
    LengthRange,  ///< a prefix length outside 0..32
};

struct TIp4Refusal {
    TIp4Fault Fault = TIp4Fault::None;
    TDottedRefusal Dotted;
};

// The IPv4 network of parts by the window's rules, in the order of the text: the address, then
// the mask. The one place of that order; allocates nothing.
TIp4Refusal ReadIp4Network(const TNetworkParts& parts, TIp4Network& network) noexcept {
    std::uint32_t address = 0, mask = 0xFFFFFFFFu, length = 32;
    if (const TDottedRefusal refusal = ReadDottedQuad(parts.Address, address))
        return {TIp4Fault::Address, refusal};
    if (parts.Dotted) {
        if (const TDottedRefusal refusal = ReadDottedQuad(parts.Mask, mask))
            return {TIp4Fault::Mask, refusal};
        const int ones = ContiguousMaskLength(mask);
        if (ones < 0)
            return {TIp4Fault::MaskHoles, {}};
        length = static_cast<std::uint32_t>(ones);
    } else if (!parts.Mask.empty()) {
        if (!ReadIp4PrefixLength(parts.Mask, length)) {
            std::int32_t number = 0;
            return {TryStrToInt(parts.Mask, number) ? TIp4Fault::LengthRange
                                                    : TIp4Fault::LengthNumber,
                    {}};
        }
        mask = MaskOfLength(length);
    }
    network = {address, mask, length};
    return {};
}

// A decimal number by the window's integer rule, however large: spaces, a sign, digits. Such a
// text refused as no integer is a number too large, so it is named as out of range.
bool IsNumberText(std::string_view text) noexcept {
    while (text.starts_with(' '))
        text.remove_prefix(1);
    if (text.starts_with('+') || text.starts_with('-'))
        text.remove_prefix(1);
    std::uint64_t ignored = 0;
    return ParseDecimal(text, ignored);
}

// Why the dotted text was refused: "2. oktet „300“ je mimo rozsah 0-255".
std::string DottedFaultText(std::string_view text, const TDottedRefusal& refusal) {
    const unsigned octet = refusal.Part + 1u;
    const std::string_view part = refusal.PartOf(text);
    if (refusal.Fault == TDottedFault::Missing)
        return fmt::format(FMT_COMPILE("chybí {}. oktet"), octet);
    if (refusal.Fault == TDottedFault::OutOfRange || IsNumberText(part))
        return fmt::format(FMT_COMPILE("{}. oktet „{}“ je mimo rozsah 0-255"), octet, part);
    if (part.empty())
        return fmt::format(FMT_COMPILE("{}. oktet je prázdný"), octet);
    return fmt::format(FMT_COMPILE("{}. oktet „{}“ není celé číslo"), octet, part);
}

// True when address, refused for refusal, holds no try at dotted text ("foo"): no '.', no
// number.
bool IsNoDottedText(std::string_view address, const TDottedRefusal& refusal) noexcept {
    return refusal.Part == 0 && refusal.Fault == TDottedFault::NotInteger &&
           address.find('.') == std::string_view::npos && !IsNumberText(address);
}

// "adresa IPv4 „300.1.1.1“: 1. oktet „300“ je mimo rozsah 0-255" in the case form of
// "adresa" given (adresa, adresu), or that the text is no address at all.
std::string AddressFaultText(std::string_view noun, std::string_view address,
                             const TDottedRefusal& refusal) {
    if (IsNoDottedText(address, refusal)) {
        return fmt::format(FMT_COMPILE("{} „{}“: není to adresa IPv4 (čtyři čísla s tečkami) "
                                       "ani IPv6"),
                           noun, address);
    }
    return fmt::format(FMT_COMPILE("{} IPv4 „{}“: {}"), noun, address,
                       DottedFaultText(address, refusal));
}

std::string Ip4RefusalMessage(const TNetworkParts& parts, const TIp4Refusal& refusal) {
    switch (refusal.Fault) {
    case TIp4Fault::Address:
        return fmt::format(FMT_COMPILE("Neplatná {}."),
                           AddressFaultText("adresa", parts.Address, refusal.Dotted));
    case TIp4Fault::Mask:
        return fmt::format(FMT_COMPILE("Neplatná maska „{}“: {}."), parts.Mask,
                           DottedFaultText(parts.Mask, refusal.Dotted));
    case TIp4Fault::MaskHoles:
        return fmt::format(FMT_COMPILE("Neplatná maska „{}“: není souvislá (za nulovým bitem "
                                       "následuje jedničkový)."),
                           parts.Mask);
    case TIp4Fault::LengthNumber:
        if (IsNumberText(parts.Mask))
            break; // a number too large for an integer: out of range
        return fmt::format(FMT_COMPILE("Neplatná délka prefixu IPv4: „{}“ není celé číslo. "
                                       "Možný rozsah je 0-32."),
                           parts.Mask);
    case TIp4Fault::LengthRange:
    case TIp4Fault::None:
        break;
    }
    return PrefixLengthMessage("Neplatná délka prefixu IPv4", parts.Mask, 32);
}

// The IPv6 network of parts; raises Exception with its message.
TIp6Network Ip6Network(const TNetworkParts& parts) {
    TIp6Network network;
    network.Address = Ip6AddressOf(parts.Address);
    network.Length = LongestIp6PrefixLength;
    if (parts.Mask.empty())
        return network;
    // A dotted mask, or one written as an IPv6 address, is no prefix length.
    if (parts.Dotted || IsIp6Text(parts.Mask)) {
        throw Exception(fmt::format(FMT_COMPILE("Síť IPv6 se zadává jen délkou prefixu /N, ne "
                                                "maskou „{}“. Možný rozsah je 0-128."),
                                    parts.Mask));
    }
    if (!ReadPrefixLength(parts.Mask, 0, LongestIp6PrefixLength, network.Length)) {
        throw Exception(
            PrefixLengthMessage("Neplatná délka prefixu IPv6", parts.Mask, LongestIp6PrefixLength));
    }
    return network;
}

// The '-' that separates FIRST from LAST in a text without '/': the first one with something
// before it other than a '.' (blanks passed over), so that no "-0" octet is taken for one.
// npos when there is none.
std::size_t RangeDash(std::string_view text) noexcept {
    if (text.find('/') != std::string_view::npos)
        return std::string_view::npos;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '-')
            continue;
        std::size_t before = i;
        while (before > 0 && IsBlank(text[before - 1]))
            --before;
        if (before > 0 && text[before - 1] != '.')
            return i;
    }
    return std::string_view::npos;
}

[[noreturn]] void RefuseRange(std::string_view text, std::string_view reason) {
    throw Exception(fmt::format(FMT_COMPILE("Rozsah PRVNÍ-POSLEDNÍ „{}“ {}"), text, reason));
}

// FIRST-LAST split at dash into entry; raises Exception naming the text as a range.
void ReadRange(std::string_view text, std::size_t dash, TAddressEntry& entry) {
    const std::string_view first = TrimBlanks(text.substr(0, dash));
    const std::string_view last = TrimBlanks(text.substr(dash + 1));
    if (last.empty())
        RefuseRange(text, "nemá poslední adresu.");
    if (IsIp6Text(first) != IsIp6Text(last))
        RefuseRange(text, "spojuje adresy IPv4 a IPv6.");
    if (IsIp6Text(first)) {
        entry.Kind = TEntryKind::Ip6Range;
        for (const std::string_view address : {first, last}) {
            if (ReadIp6Address(address))
                continue;
            // A zone has its own reason; any other fault is named by the address alone.
            RefuseRange(text,
                        address.find('%') != std::string_view::npos
                            ? "má neplatnou adresu: " + Ip6AddressMessage(address)
                            : fmt::format(FMT_COMPILE("má neplatnou adresu IPv6 „{}“."), address));
        }
        entry.Range6 = {*ReadIp6Address(first), *ReadIp6Address(last)};
    } else {
        entry.Kind = TEntryKind::Ip4Range;
        for (const auto& [address, value] :
             {std::pair{first, &entry.Range4.First}, std::pair{last, &entry.Range4.Last}}) {
            if (const TDottedRefusal refusal = ReadDottedQuad(address, *value))
                RefuseRange(text, fmt::format(FMT_COMPILE("má neplatnou {}."),
                                              AddressFaultText("adresu", address, refusal)));
        }
    }
    const bool reversed = entry.Kind == TEntryKind::Ip6Range
                              ? entry.Range6.Last < entry.Range6.First
                              : entry.Range4.Last < entry.Range4.First;
    if (reversed)
        RefuseRange(text, "končí před svým začátkem.");
}

} // namespace

void ReadAddressText(std::string_view text, const TTextPlace& place, TAddressEntry& entry) {
    if (ReadPlainIp4Network(text, entry.Ip4)) {
        entry.Kind = TEntryKind::Ip4Network;
        return;
    }
    text = TrimLineBlanks(text);
    if (text.empty())
        throw Exception("Očekávána síť ve tvaru ADRESA/MASKA nebo ADRESA MASKA, ne prázdný text.");
    TNetworkParts parts;
    const TFormFault formFault = SplitNetwork(text, parts);
    const bool form = formFault == TFormFault::None;
    // No IPv4 address holds a ':': the IPv4 network, the usual text, is tried first.
    TIp4Refusal ip4;
    if (form) {
        ip4 = ReadIp4Network(parts, entry.Ip4);
        if (ip4.Fault == TIp4Fault::None) {
            entry.Kind = TEntryKind::Ip4Network;
            return;
        }
    }
    const bool ip6 = form && IsIp6Text(parts.Address);
    const std::size_t dash = RangeDash(text);
    if (!place.Ranges && dash != std::string_view::npos) {
        throw Exception(
            fmt::format(FMT_COMPILE("Očekávána jedna síť, ne rozsah PRVNÍ-POSLEDNÍ: „{}“."), text));
    }
    // No IPv6 address holds a '-': with one, the text is a range.
    if (ip6 && dash == std::string_view::npos) {
        entry.Kind = TEntryKind::Ip6Network;
        entry.Ip6 = Ip6Network(parts);
        return;
    }
    // Not a network: a range where ranges are read and the text has its '-'.
    if (dash != std::string_view::npos) {
        ReadRange(text, dash, entry);
        return;
    }
    if (!form)
        RefuseForm(text, parts, formFault);
    throw Exception(Ip4RefusalMessage(parts, ip4));
}

void ReadAddressText(std::string_view address, std::string_view mask, TAddressEntry& entry) {
    // Each operand is its part as given, never joined with the other and read again: only the
    // blanks around it go, and a '/' before MASK ("10.0.0.0 /8"). No range is read here.
    TNetworkParts parts;
    parts.Address = TrimLineBlanks(address);
    parts.Mask = TrimLineBlanks(mask);
    if (parts.Mask.starts_with('/')) {
        parts.Slash = true;
        parts.Mask = TrimBlanks(parts.Mask.substr(1));
    }
    parts.Dotted = parts.Mask.find('.') != std::string_view::npos;
    if (parts.Address.empty())
        throw Exception("ADRESA je prázdná: očekávána adresa a za ní MASKA.");
    if (parts.Mask.empty()) {
        throw Exception(
            fmt::format(FMT_COMPILE("MASKA za adresou „{}“ je prázdná: očekávána maska s tečkami "
                                    "nebo délka prefixu."),
                        parts.Address));
    }
    if (parts.Address.find('/') != std::string_view::npos) {
        throw Exception(fmt::format(FMT_COMPILE("ADRESA „{}“ už masku má, MASKA „{}“ je navíc."),
                                    parts.Address, TrimLineBlanks(mask)));
    }
    if (parts.Mask.find('/') != std::string_view::npos) {
        throw Exception(fmt::format(FMT_COMPILE("MASKA „{}“ má druhé '/'; síť má jen jednu masku."),
                                    TrimLineBlanks(mask)));
    }
    if (IsIp6Text(parts.Address)) {
        entry.Kind = TEntryKind::Ip6Network;
        entry.Ip6 = Ip6Network(parts);
        return;
    }
    const TIp4Refusal ip4 = ReadIp4Network(parts, entry.Ip4);
    if (ip4.Fault != TIp4Fault::None)
        throw Exception(Ip4RefusalMessage(parts, ip4));
    entry.Kind = TEntryKind::Ip4Network;
}
