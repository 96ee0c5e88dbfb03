#include "PlanRequest.h"

#include <cstdint>

#include <fmt/compile.h>
#include <fmt/format.h>

#include "AddressText.h"
#include "Ip6Address.h"
#include "SysUtils.h"

std::uint32_t ReadTypedPrefixLength(std::string_view text, bool ip6, std::string_view refused) {
    std::uint32_t length = 0;
    const bool read = ip6 ? ReadPrefixLength(text.substr(1), 0, LongestIp6PrefixLength, length)
                          : ReadIp4PrefixLength(text.substr(1), length);
    if (!read)
        throw Exception(PrefixLengthMessage(refused, text, ip6 ? LongestIp6PrefixLength : 32));
    return length;
}

TPlanRequest ReadPlanRequest(std::string_view item, bool ip6) {
    if (item.starts_with('/'))
        return {0, ReadTypedPrefixLength(item, ip6, PlanLengthRefused)};
    if (ip6) {
        throw Exception(fmt::format(
            FMT_COMPILE("V plánu sítě IPv6 se požadavek zadává délkou prefixu /N, ne „{}“."),
            item));
    }
    std::uint64_t count = 0;
    if (!ParseDecimal(item, count) || count == 0) {
        throw Exception(fmt::format(
            FMT_COMPILE("Neplatný počet hostitelů: „{}“. Počet musí být celé číslo od 1."), item));
    }
    // Saturated: the message could not quote the count as typed, and no network holds it.
    if (count == UINT64_MAX)
        throw Exception(fmt::format(FMT_COMPILE("Počet hostitelů „{}“ je příliš velký."), item));
    return {count, 0};
}
