// Fuzz target of the IPv6 texts: each input, whole, goes to the reader, which must take and
// refuse what the C library's inet_pton(AF_INET6) takes and refuses, with the same address;
// the address read, and the first 16 bytes of the input as an address, go to both writers,
// whose texts must read back to it, and the RFC 5952 text must be inet_ntop's.
#include <arpa/inet.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "Ip6Address.h"

namespace {

TIp6Address FromBytes(const std::uint8_t* bytes) {
    TIp6Address a;
    for (int i = 0; i < 8; ++i) {
        a.High = a.High << 8 | bytes[i];
        a.Low = a.Low << 8 | bytes[8 + i];
    }
    return a;
}

std::string FullText(const TIp6Address& a) {
    return std::string(Ip6FullText(a).View());
}

void CheckWriters(const TIp6Address& a, std::string_view input) {
    const std::string text(Ip6Text(a).View());
    Check(ReadIp6Address(text) == a, "Ip6Text does not read back", input, text);
    in6_addr bytes;
    Check(inet_pton(AF_INET6, text.c_str(), &bytes) == 1 && FromBytes(bytes.s6_addr) == a,
          "inet_pton reads Ip6Text otherwise", input, text);
    // The C library writes the deprecated IPv4-compatible form (::/96 with group 6 nonzero)
    // with a dotted tail; RFC 5952 does not.
    const bool ipv4Compatible = a.High == 0 && (a.Low >> 32) == 0 && a.Group(6) != 0;
    if (!ipv4Compatible) {
        char theirs[INET6_ADDRSTRLEN];
        Check(inet_ntop(AF_INET6, &bytes, theirs, sizeof theirs) != nullptr && text == theirs,
              "Ip6Text differs from inet_ntop", input, text);
    } else {
        Check(text.find('.') == std::string::npos, "Ip6Text writes ::/96 dotted", input, text);
    }

    const std::string full = FullText(a);
    bool shape = full.size() == Ip6TextCapacity;
    for (std::size_t i = 0; shape && i < full.size(); ++i)
        shape = i % 5 == 4 ? full[i] == ':' : std::strchr("0123456789abcdef", full[i]) != nullptr;
    Check(shape, "Ip6FullText is not eight groups of four lower-case digits", input, full);
    Check(ReadIp6Address(full) == a, "Ip6FullText does not read back", input, full);
}

void CheckReader(std::string_view input) {
    const std::optional<TIp6Address> read = ReadIp6Address(input);
    if (input.find('\0') != std::string_view::npos) {
        // inet_pton would see the text up to the NUL only; the reader sees it all.
        Check(!read, "ReadIp6Address takes a NUL", input);
        return;
    }
    const std::string terminated(input);
    in6_addr bytes;
    const bool taken = inet_pton(AF_INET6, terminated.c_str(), &bytes) == 1;
    Check(read.has_value() == taken, "ReadIp6Address accepts differently from inet_pton", input,
          read ? FullText(*read) : "refused");
    if (!read)
        return;
    Check(*read == FromBytes(bytes.s6_addr), "ReadIp6Address reads another address", input,
          FullText(*read));
    CheckWriters(*read, input);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    CheckReader(input);
    if (size >= 16)
        CheckWriters(FromBytes(data), input);
    return 0;
}
