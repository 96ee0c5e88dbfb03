// The command line's output forms: the table of one computation under the window's captions,
// compact rows under Czech column captions, and JSON with English keys (one object a line);
// the text forms of an address's facts and the words for its kind.
#pragma once

#include <cstdint>
#include <string_view>

#include "AddressBits.h"
#include "AddressFacts.h"
#include "Operands.h"
#include "Output.h"
#include "SubnetComputation.h"
#include "SubnetOperations.h"

/// "0x" and eight upper-case hexadecimal digits: "0xC0A80001". Written from a table of
/// digits: {fmt}'s "0x{:08X}" costs four times the instructions on every line of a JSON
/// stream, and its formatting of that field brings the C++ library's locale support along.
TShortText<10> HexText(std::uint32_t address);

/// The reverse-DNS name, the octets in reverse order: "1.0.168.192.in-addr.arpa".
TShortText<28> ReverseName(std::uint32_t address);

/// The value of a kind in JSON: "private-use", "limited-broadcast", "public", ...
std::string_view KindKey(TAddressKind kind) noexcept;

/// The Czech caption of a kind in the table: "privátní (RFC 1918)", "veřejná", ...
std::string_view KindCaption(TAddressKind kind) noexcept;

/// The window's rows in its order and with its captions, then the address facts of address.
void WriteTable(TOutput& out, const TSubnetResults& r, std::uint32_t address);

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
