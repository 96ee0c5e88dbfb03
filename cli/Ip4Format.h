// IPv4's output forms: the window's table of one computation, the split and plan tables'
// rows, the records, the words for an address's kind and its reverse-DNS name.
#pragma once

#include <cstdint>
#include <string_view>

#include "AddressBits.h"
#include "HostReservation.h"
#include "Ip4Facts.h"
#include "Output.h"
#include "Record.h"
#include "SubnetComputation.h"
#include "SubnetOperations.h"

/// "0x" and eight upper-case hexadecimal digits: "0xC0A80001". Written from a table of
/// digits: {fmt}'s "0x{:08X}" costs four times the instructions on every line of a JSON
/// stream, and its formatting of that field brings the C++ library's locale support along.
TShortText<10> HexText(std::uint32_t address);

/// The reverse-DNS name, the octets in reverse order: "1.0.168.192.in-addr.arpa".
TShortText<28> ReverseName(std::uint32_t address);

/// The value of a kind in JSON: "private-use", "limited-broadcast", "public", ...
std::string_view KindKey(TIp4AddressKind kind) noexcept;

/// The Czech caption of a kind in the table: "privátní (RFC 1918)", "veřejná", ...
std::string_view KindCaption(TIp4AddressKind kind) noexcept;

/// The window's rows of a network in its order and with its captions, the wildcard (inverse)
/// mask after the mask's row, then the facts of its address. The hosts of a /31 and a /32
/// as RFC 3021 counts them (HostsOf), every other value the window's; the first and last IP
/// and the count of IP by reserve where it is a provider's rule.
void WriteTable(TOutput& out, const TIp4Network& subnet,
                THostReservation reserve = THostReservation::Standard);

/// A subnet: "version":4, its addresses dotted and in binary, the "wildcard" mask (dotted)
/// after the mask's, "prefix" and "hosts" as numbers (first, last and hosts of a /31 and a
/// /32 as RFC 3021 counts them), then the facts of its address.
void WriteSubnetRecord(TOutput& out, const TIp4Network& subnet, TFieldList* fields = nullptr,
                       THostReservation reserve = THostReservation::Standard);
/// The keys of that record, into a record that has keys of its own before them.
void PutNetworkKeys(TRecord& record, const TIp4Network& subnet);

void WriteSplitHeader(TOutput& out);
/// "10.0.0.0/26  10.0.0.63  10.0.0.1  10.0.0.62  62" in the header's columns.
void WriteSplitRow(TOutput& out, const TIp4Network& subnet);

/// The plan table: the request's number ("volné" for free space), its name when a request
/// has one, the host count asked for ("/N" for a prefix length), then the subnet's columns
/// with the hosts by the reservation rule. nameWidth is PlanNameWidth's: 0 for a table
/// without names.
void WritePlanHeader(TOutput& out, std::size_t nameWidth = 0);
void WritePlanRow(TOutput& out, const TPlanEntry& entry, std::string_view name = {},
                  std::size_t nameWidth = 0, THostReservation reserve = THostReservation::Standard);
/// {"request":1,"requested_hosts":100,...}, {"request":1,"requested_prefix":26,...} or
/// {"free":true,...} and the subnet's keys; "name" after "request" when the request has one.
void WritePlanRecord(TOutput& out, const TPlanEntry& entry, TFieldList* fields = nullptr,
                     std::string_view name = {},
                     THostReservation reserve = THostReservation::Standard);

/// "10.0.0.0/8": one network of an address set or a range, a line.
void WriteNetworkLine(TOutput& out, std::uint32_t network, std::uint32_t length);
