#include "PlanNetworkText.h"

#include <cstring>

#include "AddressText.h"

TShortText<Ip6TextCapacity> PlanAddressText(TFamily family, const TIp6Address& address) noexcept {
    if (family == TFamily::Ip6)
        return Ip6Text(address);
    const TShortText<15> dotted = DottedText(static_cast<std::uint32_t>(address.Low));
    TShortText<Ip6TextCapacity> text;
    std::memcpy(text.Text, dotted.Text, dotted.Size);
    text.Size = dotted.Size;
    return text;
}

TShortText<PlanNetworkTextCapacity> PlanNetworkText(const TPlanNetwork& network) noexcept {
    const TShortText<Ip6TextCapacity> address = PlanAddressText(network.Family, network.Address);
    TShortText<PlanNetworkTextCapacity> text;
    std::memcpy(text.Text, address.Text, address.Size);
    char* out = text.Text + address.Size;
    *out++ = '/';
    const unsigned length = network.Length;
    if (length >= 100)
        *out++ = static_cast<char>('0' + length / 100);
    if (length >= 10)
        *out++ = static_cast<char>('0' + length / 10 % 10);
    *out++ = static_cast<char>('0' + length % 10);
    text.Size = static_cast<std::size_t>(out - text.Text);
    return text;
}

namespace {

// Four decimal octets 0..255 without leading zeros, dot-separated.
std::optional<std::uint32_t> ReadDotted(std::string_view text) noexcept {
    std::uint32_t address = 0;
    std::size_t i = 0;
    for (int octet = 0; octet < 4; ++octet) {
        if (octet > 0) {
            if (i >= text.size() || text[i] != '.')
                return std::nullopt;
            ++i;
        }
        const std::size_t first = i;
        unsigned value = 0;
        while (i < text.size() && i - first < 4 && text[i] >= '0' && text[i] <= '9')
            value = value * 10 + static_cast<unsigned>(text[i++] - '0');
        const std::size_t digits = i - first;
        if (digits == 0 || digits > 3 || value > 255 || (digits > 1 && text[first] == '0'))
            return std::nullopt;
        address = address << 8 | value;
    }
    if (i != text.size())
        return std::nullopt;
    return address;
}

} // namespace

std::optional<TPlanNetwork> ReadPlanNetwork(std::string_view text) noexcept {
    const std::size_t slash = text.rfind('/');
    if (slash == std::string_view::npos)
        return std::nullopt;
    const std::string_view address = text.substr(0, slash);
    const std::string_view length = text.substr(slash + 1);
    // A length of digits only, without leading zeros, as the file writes it.
    if (length.empty() || length.size() > 3 || (length.size() > 1 && length[0] == '0'))
        return std::nullopt;
    TPlanNetwork network;
    std::uint32_t prefix = 0;
    if (IsIp6Text(address)) {
        const std::optional<TIp6Address> value = ReadIp6Address(address);
        if (!value || !ReadPrefixLength(length, 0, 128, prefix))
            return std::nullopt;
        network.Family = TFamily::Ip6;
        network.Address = *value;
    } else {
        const std::optional<std::uint32_t> value = ReadDotted(address);
        if (!value || !ReadPrefixLength(length, 0, 32, prefix))
            return std::nullopt;
        network.Address = {0, *value};
    }
    network.Length = static_cast<std::uint8_t>(prefix);
    return network;
}
