// Unique local IPv6 prefixes (fd00::/8) made by the algorithm of RFC 4193 section 3.2.2: the
// time in NTP's 64-bit format and an EUI-64 identifier, hashed by SHA-1 (which the program
// takes from its cryptographic library), the low 40 bits of the digest as the global ID.
// Nothing is asked of the network.
#pragma once

#include <array>
#include <cstdint>

#include "Ip6Address.h"

/// Seconds from NTP's era (1900-01-01) to the Unix epoch (1970-01-01).
inline constexpr std::uint64_t NtpUnixOffset = 2208988800;

/// Unix time (seconds and nanoseconds since 1970) in NTP's
/// 64-bit format: 32 bits of seconds since 1900 (from 2036 on, of the next era: the seconds
/// wrap, as NTP's do), 32 bits of fraction.
constexpr std::uint64_t NtpTime(std::uint64_t seconds, std::uint32_t nanoseconds) noexcept {
    return (seconds + NtpUnixOffset) << 32 | (std::uint64_t{nanoseconds} << 32) / 1000000000;
}

/// What SHA-1 hashes: the time, then the identifier, each 8 bytes, the first byte first.
constexpr std::array<std::uint8_t, 16> UniqueLocalKey(std::uint64_t ntpTime,
                                                      std::uint64_t eui64) noexcept {
    std::array<std::uint8_t, 16> key{};
    for (int i = 0; i < 8; ++i) {
        key[i] = static_cast<std::uint8_t>(ntpTime >> (56 - 8 * i));
        key[8 + i] = static_cast<std::uint8_t>(eui64 >> (56 - 8 * i));
    }
    return key;
}

/// The global ID: the low 40 bits of the key's SHA-1 digest.
constexpr std::uint64_t UniqueLocalGlobalId(const std::array<std::uint8_t, 20>& digest) noexcept {
    std::uint64_t id = 0;
    for (std::size_t i = digest.size() - 5; i < digest.size(); ++i)
        id = id << 8 | digest[i];
    return id;
}

/// The /48 fd00::/8 + globalId (40 bits).
constexpr TIp6Network UniqueLocalPrefix(std::uint64_t globalId) noexcept {
    return {{0xFD00000000000000 | (globalId & 0xFFFFFFFFFF) << 16, 0}, 48};
}
