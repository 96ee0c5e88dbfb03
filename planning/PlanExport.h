// A plan written out for other programs: a spreadsheet (CSV), sitomer-cli's list format, the
// plan file's JSON, and the rows the window copies (plain text and an HTML table).
//
// CSV as Czech spreadsheets open it: a UTF-8 byte order mark (Excel takes a file without one
// for the legacy code page, LibreOffice Calc passes over it), fields separated by ';' (Excel
// with Czech settings splits a CSV by the regional list separator, ';', where the decimal
// separator is a comma; Calc's import offers it), CRLF line ends and RFC 4180's quoting. A
// note that a spreadsheet would take for a formula (beginning with =, +, -, @, a tab or a
// CR) is written after an apostrophe, so opening the file never runs what a note holds.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "PlanTree.h"

enum class TPlanExport { Csv, List, Json };

/// "csv", "list" or "json"; nullopt for any other.
std::optional<TPlanExport> PlanExportOfName(std::string_view name) noexcept;

/// Appends the whole plan to out in the form:
///   Csv   a header and a row a network, in the tree's order (each network before its
///         children): síť;první adresa;poslední adresa;hostitelů;adres;poznámka;barva;
///         přidělená;úroveň;nadřazená síť. The addresses are the network's own first and
///         last, "hostitelů" the IPv4 hosts usable by the plan's rule (empty for IPv6),
///         "adres" the exact number of addresses, "přidělená" "ano" for a used network,
///         "úroveň" 0 for a root
///   List  the plan's leaves as entries, a network a line, its note after " # " (line breaks
///         and backslashes escaped as \n, \r and \\), so that the list is the plan's space
///         without an overlap (as --merge, --diff, --overlaps and an import take it); each
///         divided network on a comment line before its children, "# 10.0.0.0/16: note";
///         indented two blanks a level, in the tree's order. A leaf whose note would make its
///         line longer than the list reader's bound has the note on a comment line of the
///         same form before it
///   Json  the plan file's text
void WritePlanExport(const TPlanDocument& plan, TPlanExport form, std::string& out);

/// The rows as text: a header, then a network a line, its cells separated by tabs (tabs and
/// line breaks of a note written as blanks), as a spreadsheet takes a paste.
std::string PlanRowsText(const TPlanDocument& plan, std::span<const TPlanNode* const> rows);

/// The same rows as an HTML table, every cell's text escaped.
std::string PlanRowsHtml(const TPlanDocument& plan, std::span<const TPlanNode* const> rows);
