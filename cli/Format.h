// The command line's output forms: the table of one computation under the window's captions,
// compact rows under Czech column captions, and JSON with English keys (one object a line).
#pragma once

#include <cstdint>
#include <string>

#include "Output.h"
#include "SubnetComputation.h"
#include "SubnetOperations.h"

/// The window's rows in its order and with its captions, then the address facts of address.
std::string FormatTable(const TSubnetResults& r, std::uint32_t address);
/// A subnet as one line of JSON: its addresses dotted and in binary, "prefix" and "hosts" as
/// numbers, then the facts of its address.
void WriteSubnetJson(TOutput& out, const TSubnetValues& subnet);

void WriteSplitHeader(TOutput& out);
/// "10.0.0.0/26  10.0.0.63  10.0.0.1  10.0.0.62  62" in the header's columns.
void WriteSplitRow(TOutput& out, const TSubnetValues& subnet);

void WritePlanHeader(TOutput& out);
void WritePlanRow(TOutput& out, const TPlanEntry& entry);
/// {"request":1,"requested_hosts":100,...} or {"free":true,...} and the subnet's keys.
void WritePlanJson(TOutput& out, const TPlanEntry& entry);

/// The input (escaped), then the network's row or the refusal's message (escaped).
void WriteStreamRow(TOutput& out, const TStreamLine& line);
/// {"input":"...",...the subnet's keys} or {"input":"...","error":"..."}.
void WriteStreamJson(TOutput& out, const TStreamLine& line);
