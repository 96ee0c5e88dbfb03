#include "AddressText.h"

#include <string>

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

bool ReadIp4PrefixLength(std::string_view text, std::uint32_t& length) noexcept {
    std::int32_t number = 0;
    if (!TryStrToInt(text, number) || number < 0 || number > 32)
        return false;
    length = static_cast<std::uint32_t>(number);
    return true;
}

std::string NetworkFormMessage(std::string_view text) {
    return fmt::format(
        FMT_COMPILE("Očekávána síť ve tvaru ADRESA/MASKA nebo ADRESA MASKA, ne „{}“."), text);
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

// Blanks and a final CR: what is ignored around a text.
std::string_view TrimText(std::string_view text) noexcept {
    text = TrimBlanks(text);
    if (text.ends_with('\r'))
        text = TrimBlanks(text.substr(0, text.size() - 1));
    return text;
}

// A network's text in its parts: Mask empty for a lone address.
struct TNetworkParts {
    std::string_view Address;
    std::string_view Mask;
    bool Dotted = false; ///< Mask is a dotted mask, else a prefix length
    bool Slash = false;  ///< the text holds a '/'
};

// The parts of text (trimmed, not empty); false when it has no network's form: more than two
// parts, a second '/', a part missing beside the '/'.
bool SplitNetwork(std::string_view text, TNetworkParts& parts) noexcept {
    const std::size_t slash = text.find('/');
    parts.Slash = slash != std::string_view::npos;
    if (parts.Slash) {
        parts.Address = TrimBlanks(text.substr(0, slash));
        parts.Mask = TrimBlanks(text.substr(slash + 1));
        if (parts.Address.empty() || parts.Mask.empty())
            return false;
    } else {
        const std::size_t blank = FindBlank(text);
        parts.Address = text.substr(0, blank);
        parts.Mask = TrimBlanks(text.substr(blank));
    }
    // Without a '/' the address holds no blank, and neither part a '/'.
    if ((parts.Slash && (FindBlank(parts.Address) < parts.Address.size() ||
                         parts.Mask.find('/') != std::string_view::npos)) ||
        FindBlank(parts.Mask) < parts.Mask.size())
        return false;
    parts.Dotted = parts.Mask.find('.') != std::string_view::npos;
    return true;
}

[[noreturn]] void RefuseForm(std::string_view text) {
    if (text.empty())
        throw Exception("Očekávána síť ve tvaru ADRESA/MASKA nebo ADRESA MASKA, ne prázdný text.");
    throw Exception(NetworkFormMessage(text));
}

// The IPv4 network of parts by the window's rules, without raising; false for anything they
// refuse.
bool TryIp4Network(const TNetworkParts& parts, TSubnetValues& network) noexcept {
    std::uint32_t mask = 0xFFFFFFFFu, length = 32;
    if (parts.Dotted) {
        const int ones = TryParseDottedQuad(parts.Mask, mask) ? ContiguousMaskLength(mask) : -1;
        if (ones < 0)
            return false;
        length = static_cast<std::uint32_t>(ones);
    } else if (!parts.Mask.empty()) {
        if (!ReadIp4PrefixLength(parts.Mask, length))
            return false;
        mask = MaskOfLength(length);
    }
    std::uint32_t address = 0;
    if (!TryParseDottedQuad(parts.Address, address))
        return false;
    network = {address, mask, length};
    return true;
}

// Why TryIp4Network refused parts: the window's message for the first fault in its order,
// the mask before the address.
[[noreturn]] void RefuseIp4Network(const TNetworkParts& parts) {
    try {
        if (parts.Dotted) {
            if (ContiguousMaskLength(ParseDottedQuad(parts.Mask)) < 0)
                RaiseInvalidNetworkMask();
        } else if (!parts.Mask.empty()) {
            const std::int32_t number = StrToInt(parts.Mask);
            if (number < 0 || number > 32) {
                throw Exception(fmt::format(
                    FMT_COMPILE("Neplatná délka prefixu IPv4: „{}“. Možný rozsah je 0-32."),
                    parts.Mask));
            }
        }
        ParseDottedQuad(parts.Address);
    } catch (const Exception& e) {
        throw Exception(ErrorBoxText(e.Message()));
    }
    throw Exception(NetworkFormMessage(parts.Address)); // not reached: TryIp4Network agrees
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
        throw Exception(fmt::format(
            FMT_COMPILE("Neplatná délka prefixu IPv6: „{}“. Možný rozsah je 0-128."), parts.Mask));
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
    try {
        if (IsIp6Text(first)) {
            entry.Kind = TEntryKind::Ip6Range;
            entry.Range6 = {Ip6AddressOf(first), Ip6AddressOf(last)};
        } else {
            entry.Kind = TEntryKind::Ip4Range;
            entry.Range4 = {ParseDottedQuad(first), ParseDottedQuad(last)};
        }
    } catch (const Exception& e) {
        RefuseRange(text, "má neplatnou adresu: " + ErrorBoxText(e.Message()));
    }
    const bool reversed = entry.Kind == TEntryKind::Ip6Range
                              ? entry.Range6.Last < entry.Range6.First
                              : entry.Range4.Last < entry.Range4.First;
    if (reversed)
        RefuseRange(text, "končí před svým začátkem.");
}

} // namespace

void ReadAddressText(std::string_view text, const TTextPlace& place, TAddressEntry& entry) {
    text = TrimText(text);
    TNetworkParts parts;
    const bool form = !text.empty() && SplitNetwork(text, parts);
    // No IPv4 address holds a ':': the IPv4 network, the usual text, is tried first.
    if (form && TryIp4Network(parts, entry.Ip4)) {
        entry.Kind = TEntryKind::Ip4Network;
        return;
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
        RefuseForm(text);
    if (ip6)
        entry.Ip6 = Ip6Network(parts);
    RefuseIp4Network(parts);
}

void ReadAddressText(std::string_view address, std::string_view mask, const TTextPlace& place,
                     TAddressEntry& entry) {
    std::string text;
    text.reserve(address.size() + 1 + mask.size());
    text.append(TrimText(address)).append(" ").append(TrimText(mask));
    // Each operand holds its part: an empty one leaves no network.
    if (TrimText(address).empty() || TrimText(mask).empty())
        RefuseForm(text);
    ReadAddressText(text, place, entry);
}
