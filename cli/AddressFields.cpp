#include "AddressFields.h"

std::optional<std::uint32_t> ReadDottedDecimal(std::string_view text) noexcept {
    std::uint32_t address = 0;
    const char* p = text.data();
    const char* const end = p + text.size();
    for (int part = 0; part < 4; ++part) {
        if (part > 0) {
            if (p == end || *p != '.')
                return std::nullopt;
            ++p;
        }
        const char* const begin = p;
        std::uint32_t value = 0;
        while (p < end && *p >= '0' && *p <= '9' && p - begin < 3)
            value = value * 10 + static_cast<std::uint32_t>(*p++ - '0');
        if (p == begin || value > 255 || (*begin == '0' && p - begin > 1))
            return std::nullopt;
        address = address << 8 | value;
    }
    if (p != end)
        return std::nullopt;
    return address;
}
