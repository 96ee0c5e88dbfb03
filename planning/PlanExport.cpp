#include "PlanExport.h"

#include <cstdint>
#include <iterator>

#include <fmt/compile.h>
#include <fmt/format.h>

#include "Ip6Address.h"
#include "LineReader.h"
#include "PlanFile.h"
#include "PlanNetworkText.h"
#include "PlanText.h"

namespace {

// The number of the network's addresses, in decimal.
std::string AddressCount(const TPlanNetwork& network) {
    return std::string(PowerOfTwoText(network.MaxLength() - network.Length));
}

// The IPv4 network's usable hosts by the plan's rule; nothing for IPv6, which has no such
// count.
std::string HostCount(const TPlanNetwork& network, THostReservation reserve) {
    if (network.Family != TFamily::Ip4)
        return {};
    return fmt::format(FMT_COMPILE("{}"), HostsOf(Ip4ValuesOf(network), reserve).Count);
}

std::string ColourText(const TPlanNode& node) {
    return node.Colour ? fmt::format(FMT_COMPILE("#{:06x}"), *node.Colour & 0xFFFFFF)
                       : std::string();
}

// Each node, each before its children, with its depth.
template <typename Visit>
void Walk(const std::vector<std::unique_ptr<TPlanNode>>& nodes, std::size_t depth, Visit& visit) {
    for (const auto& node : nodes) {
        visit(*node, depth);
        Walk(node->Children, depth + 1, visit);
    }
}

// One CSV field: quoted when it holds the separator, a comma, a quote or a line break,
// its quotes doubled.
void AppendCsvField(std::string_view field, std::string& out) {
    if (field.find_first_of(";,\"\r\n") == std::string_view::npos) {
        out += field;
        return;
    }
    out += '"';
    for (const char c : field) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

// A spreadsheet reads a cell that begins with these as a formula.
bool LooksLikeFormula(std::string_view text) noexcept {
    return !text.empty() && (text[0] == '=' || text[0] == '+' || text[0] == '-' || text[0] == '@' ||
                             text[0] == '\t' || text[0] == '\r');
}

void WriteCsv(const TPlanDocument& plan, std::string& out) {
    out += "\xEF\xBB\xBF";
    out += "síť;první adresa;poslední adresa;hostitelů;adres;poznámka;barva;přidělená;úroveň;"
           "nadřazená síť\r\n";
    auto row = [&](const TPlanNode& node, std::size_t depth) {
        const TPlanNetwork& network = node.Network;
        out += PlanNetworkText(network).View();
        out += ';';
        out += PlanAddressText(network.Family, network.Address).View();
        out += ';';
        out += PlanAddressText(network.Family, network.Last()).View();
        out += ';';
        out += HostCount(network, plan.Reserve);
        out += ';';
        out += AddressCount(network);
        out += ';';
        if (LooksLikeFormula(node.Note))
            AppendCsvField("'" + node.Note, out);
        else
            AppendCsvField(node.Note, out);
        out += ';';
        out += ColourText(node);
        out += ';';
        out += node.Used ? "ano" : "";
        fmt::format_to(std::back_inserter(out), FMT_COMPILE(";{};"), depth);
        if (node.Parent)
            out += PlanNetworkText(node.Parent->Network).View();
        out += "\r\n";
    };
    Walk(plan.Roots, 0, row);
}

// A note in a list's comment: a line break or a backslash escaped, so that the note stays
// on its line and can never make an entry of its own.
void AppendListNote(std::string_view note, std::string& out) {
    for (const char c : note) {
        if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (c == '\\')
            out += "\\\\";
        else
            out += c;
    }
}

// A network on a comment line: "# 10.0.0.0/16" or "# 10.0.0.0/16: note".
void AppendListComment(const TPlanNode& node, std::size_t indent, std::string& out) {
    out.append(indent, ' ');
    out += "# ";
    out += PlanNetworkText(node.Network).View();
    if (!node.Note.empty()) {
        out += ": ";
        AppendListNote(node.Note, out);
    }
    out += '\n';
}

void WriteList(const TPlanDocument& plan, std::string& out) {
    auto line = [&out](const TPlanNode& node, std::size_t depth) {
        const std::size_t indent = 2 * depth;
        if (!node.Children.empty())
            return AppendListComment(node, indent, out);
        const std::size_t start = out.size();
        out.append(indent, ' ');
        out += PlanNetworkText(node.Network).View();
        if (!node.Note.empty()) {
            out += " # ";
            AppendListNote(node.Note, out);
            if (out.size() - start > LongestLine) {
                // Too long for an entry's line: the note goes on a comment line of its own,
                // which the list reader passes over whatever its length.
                out.resize(start);
                AppendListComment(node, indent, out);
                out.append(indent, ' ');
                out += PlanNetworkText(node.Network).View();
            }
        }
        out += '\n';
    };
    Walk(plan.Roots, 0, line);
}

// The cells of one copied row.
struct TRowCells {
    std::string Cells[6];
};

constexpr std::string_view RowHeader[6] = {"Síť",      "První adresa", "Poslední adresa",
                                           "Velikost", "Poznámka",     "Barva"};

// The row as the window shows it: IPv4's first and last usable host under the plan's rule.
TRowCells CellsOf(const TPlanDocument& plan, const TPlanNode& node) {
    const TPlanNetwork& network = node.Network;
    TNetworkBounds bounds = BoundsText(network, plan.Reserve);
    return {{std::string(PlanNetworkText(network).View()), std::move(bounds.First),
             std::move(bounds.Last), SizeText(network, plan.Reserve), node.Note, ColourText(node)}};
}

void AppendHtml(std::string_view text, std::string& out) {
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        case '\n':
            out += "<br>";
            break;
        default:
            out += c;
        }
    }
}

} // namespace

std::optional<TPlanExport> PlanExportOfName(std::string_view name) noexcept {
    if (name == "csv")
        return TPlanExport::Csv;
    if (name == "list")
        return TPlanExport::List;
    if (name == "json")
        return TPlanExport::Json;
    return std::nullopt;
}

void WritePlanExport(const TPlanDocument& plan, TPlanExport form, std::string& out) {
    switch (form) {
    case TPlanExport::Csv:
        return WriteCsv(plan, out);
    case TPlanExport::List:
        return WriteList(plan, out);
    case TPlanExport::Json:
        return WritePlanText(plan, out);
    }
}

std::string PlanRowsText(const TPlanDocument& plan, std::span<const TPlanNode* const> rows) {
    std::string out;
    const auto appendRow = [&out](const auto& cells) {
        for (std::size_t i = 0; i < 6; ++i) {
            if (i > 0)
                out += '\t';
            for (const char c : std::string_view(cells[i]))
                out += c == '\t' || c == '\n' || c == '\r' ? ' ' : c;
        }
        out += '\n';
    };
    appendRow(RowHeader);
    for (const TPlanNode* node : rows)
        appendRow(CellsOf(plan, *node).Cells);
    return out;
}

std::string PlanRowsHtml(const TPlanDocument& plan, std::span<const TPlanNode* const> rows) {
    std::string out = "<table>\n<tr>";
    for (const std::string_view cell : RowHeader) {
        out += "<th>";
        AppendHtml(cell, out);
        out += "</th>";
    }
    out += "</tr>\n";
    for (const TPlanNode* node : rows) {
        const TRowCells row = CellsOf(plan, *node);
        out += "<tr>";
        for (const std::string& cell : row.Cells) {
            out += "<td>";
            AppendHtml(cell, out);
            out += "</td>";
        }
        out += "</tr>\n";
    }
    out += "</table>\n";
    return out;
}
