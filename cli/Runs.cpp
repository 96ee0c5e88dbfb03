#include "Runs.h"

TAddressEntry EntryOf(const std::vector<std::string_view>& operands, const TTextPlace& place) {
    TAddressEntry entry;
    if (operands.size() == 2)
        ReadAddressText(operands[0], operands[1], entry);
    else
        ReadAddressText(operands[0], place, entry);
    return entry;
}
