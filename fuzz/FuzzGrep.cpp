// Fuzz target of the address fields of --grep: the fields the scanner finds in a text, whole
// and in pieces cut where the input's first bytes say, must be those of the slow reference
// (every piece of the text tried with inet_pton).
#include <cstdint>
#include <string_view>
#include <vector>

#include "FuzzCheck.h"
#include "Reference.h"
#include "ScannedFields.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2)
        return 0;
    // The first byte: how many of the next bytes are cut points (each a step from the last).
    const std::size_t steps = std::min<std::size_t>(data[0] % 8, size - 1);
    const std::string_view text(reinterpret_cast<const char*>(data) + 1 + steps, size - 1 - steps);
    std::vector<std::size_t> cuts;
    std::size_t at = 0;
    for (std::size_t i = 0; i < steps; ++i) {
        at += data[1 + i];
        if (at < text.size())
            cuts.push_back(at);
    }
    const std::vector<TReferenceField> expected = ReferenceAddressFields(text);
    Check(ScannedFields(text) == expected, "the fields of a whole text", text);
    Check(ScannedFields(text, cuts) == expected, "the fields of a text in pieces", text);
    Check(ScannedFields(text, cuts, true) == expected, "the fields of a text in pieces, stopping",
          text);
    return 0;
}
