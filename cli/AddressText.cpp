#include "AddressText.h"

#include <fmt/compile.h>
#include <fmt/format.h>

#include "AddressBits.h"
#include "IdNetworkCalculator.h"
#include "SysUtils.h"

namespace {

[[noreturn]] void Refuse(std::string_view reason, std::string_view text) {
    throw Exception(fmt::format(FMT_COMPILE("{}: „{}“."), reason, text));
}

} // namespace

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

TNetworkText NetworkOperands(std::string_view address, std::string_view mask) noexcept {
    if (mask.starts_with('/'))
        return {address, false, mask.substr(1)};
    return {address, true, mask};
}

std::optional<TNetworkText> NetworkOperand(std::string_view operand) noexcept {
    const std::size_t slash = operand.find('/');
    if (slash == std::string_view::npos)
        return std::nullopt;
    const std::string_view mask = operand.substr(slash + 1);
    return TNetworkText{operand.substr(0, slash), mask.find('.') != std::string_view::npos, mask};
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

bool IsIp6Network(const TNetworkText& text) noexcept {
    return IsIp6Text(text.Address);
}

bool ReadIp6Network(const TNetworkText& text, TIp6Network& network, std::string& refusal) {
    const std::optional<TIp6Address> address = ReadIp6Address(text.Address);
    if (!address) {
        refusal = Ip6AddressMessage(text.Address);
        return false;
    }
    // A dotted mask, or one written as an IPv6 address, is no prefix length.
    if (text.DottedMaskMode || text.Mask.find(':') != std::string_view::npos) {
        refusal = fmt::format(FMT_COMPILE("Síť IPv6 se zadává jen délkou prefixu /N, ne maskou "
                                          "„{}“. Možný rozsah je 0-128."),
                              text.Mask);
        return false;
    }
    if (!ReadPrefixLength(text.Mask, 0, LongestIp6PrefixLength, network.Length)) {
        refusal = fmt::format(
            FMT_COMPILE("Neplatná délka prefixu IPv6: „{}“. Možný rozsah je 0-128."), text.Mask);
        return false;
    }
    network.Address = *address;
    return true;
}

TRangeFamily ReadRange(std::string_view text, TIp4Range& range4, TIp6Range& range6) {
    const std::size_t dash = text.find('-');
    const std::string_view first = TrimBlanks(text.substr(0, dash));
    const std::string_view last =
        TrimBlanks(dash == std::string_view::npos ? std::string_view() : text.substr(dash + 1));
    if (IsIp6Text(first) != IsIp6Text(last))
        Refuse("Rozsah spojuje adresy IPv4 a IPv6", text);
    if (IsIp6Text(first)) {
        range6 = {Ip6AddressOf(first), Ip6AddressOf(last)};
        if (range6.Last < range6.First)
            Refuse("Rozsah končí před svým začátkem", text);
        return TRangeFamily::Ipv6;
    }
    range4 = {ParseDottedQuad(first), ParseDottedQuad(last)};
    if (range4.Last < range4.First)
        Refuse("Rozsah končí před svým začátkem", text);
    return TRangeFamily::Ipv4;
}
