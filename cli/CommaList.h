// The one reader of the command line's comma-separated lists: --fields, the requests of --plan
// and the lines of a plan file.
#pragma once

#include <algorithm>
#include <string_view>
#include <type_traits>

#include "AddressText.h"

/// Gives each item of the comma-separated list text to take, in order, the blanks around it
/// removed: "a, b,,c" gives "a", "b", "" and "c"; an empty text is one empty item. A take
/// that returns bool stops the list by returning false, and ReadCommaList returns false then.
template <class TTake> bool ReadCommaList(std::string_view text, TTake&& take) {
    for (std::size_t start = 0;;) {
        const std::size_t comma = std::min(text.find(',', start), text.size());
        const std::string_view item = TrimBlanks(text.substr(start, comma - start));
        if constexpr (std::is_same_v<std::invoke_result_t<TTake&, std::string_view>, bool>) {
            if (!take(item))
                return false;
        } else {
            take(item);
        }
        if (comma == text.size())
            return true;
        start = comma + 1;
    }
}
