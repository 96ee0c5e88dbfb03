// The command line's output forms: the table of one computation under the window's captions,
// compact rows under Czech column captions, and JSON with English keys (one object a line).
// Each family's forms are in its own file (Ip4Format.h, Ip6Format.h); here what both share:
// captioned rows, the plan table's name column and the stream's lines, of either family.
#pragma once

#include <span>
#include <string_view>

#include "Ip4Format.h"
#include "Ip6Format.h"
#include "Operands.h"
#include "Output.h"
#include "Record.h"

/// Rows of a caption and a value, the values in one column after the longest caption; a row
/// with an empty value is left out.
struct TCaptionedRow {
    std::string_view Caption, Value;
};
void WriteCaptionedRows(TOutput& out, std::span<const TCaptionedRow> rows);

/// The width of the plan table's name column (WritePlanHeader, WritePlanRow): 0 when no
/// request has a name.
std::size_t PlanNameWidth(const TRequestNames& names);

/// The input (escaped), then the network's row or the refusal's message (escaped); a range
/// gives a row for each of the fewest networks that cover it, each beginning with the input.
void WriteStreamRow(TOutput& out, const TStreamLine& line);
/// {"input":"...",...the subnet's keys} or {"input":"...","error":"..."}; a range gives a
/// record for each of its networks.
void WriteStreamRecords(TOutput& out, const TStreamLine& line, TFieldList* fields = nullptr);
