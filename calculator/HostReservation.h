// The rules by which a network's addresses are usable by hosts: the command line's own
// (RFC 3021 for /31 and /32) and those of the big cloud providers' virtual networks, which
// keep more addresses of every subnet for themselves. One place for the command line and
// the planner alike.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

enum class THostReservation : std::uint8_t { Standard, Aws, Azure, Gcp, Oci };

/// Each rule's name, as the plan file and the command line write it, in the enum's order.
inline constexpr std::array<std::string_view, 5> HostReservationNames = {"standard", "aws", "azure",
                                                                         "gcp", "oci"};

/// The rule's name: "standard", "aws", "azure", "gcp" or "oci".
constexpr std::string_view HostReservationName(THostReservation rule) noexcept {
    return HostReservationNames[static_cast<std::size_t>(rule)];
}

/// The rule of that name (exactly as HostReservationName writes it); nullopt for any other.
constexpr std::optional<THostReservation> HostReservationOfName(std::string_view name) noexcept {
    for (std::size_t i = 0; i < HostReservationNames.size(); ++i)
        if (HostReservationNames[i] == name)
            return static_cast<THostReservation>(i);
    return std::nullopt;
}
