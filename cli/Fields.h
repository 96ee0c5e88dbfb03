// Chosen fields of the JSON objects, for scripts that want values and no JSON parser: the
// values of the named keys, bare, separated by tabs, one line an object.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Output.h"

/// The keys named by --fields, in the order given.
struct TFieldList {
    std::vector<std::string_view> Keys;
};

/// Reads "KEY,KEY,..." (blanks around a key allowed): each a key some JSON object of the
/// program has. Returns the first name that is no such key (or is empty) in unknown, and
/// nullopt, for a list it refuses.
std::optional<TFieldList> ReadFieldList(std::string_view text, std::string& unknown);

/// Writes a line of fields for each JSON line of objects (one flat object a line, as the
/// program writes them): each chosen key's value, a string without its quotes and escaped
/// for a terminal, a number, true or false as written, null and a key the object lacks as
/// an empty field; tabs between them. rawInput and rawError, when given, are the texts of the
/// "input" and "error" keys as they were before JSON escaped them (bytes that are not UTF-8
/// are shown as a terminal's escapes show them, not as JSON's replacement character).
void WriteFields(TOutput& out, const TFieldList& fields, std::string_view objects,
                 const std::string_view* rawInput = nullptr,
                 const std::string_view* rawError = nullptr);
