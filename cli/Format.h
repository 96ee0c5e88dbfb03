// The command line's output forms: the table of one computation under the window's captions,
// compact rows under Czech column captions, and JSON with English keys (one object a line);
// the text forms of an address's facts and the words for its kind. IPv6 networks have forms
// of their own beside the IPv4 ones: no binary digits (128 of them help nobody), no broadcast
// and no first and last host, which IPv6 does not have; the exact count of addresses instead.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "AddressBits.h"
#include "Ip4Facts.h"
#include "Ip6Address.h"
#include "Ip6Facts.h"
#include "Operands.h"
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

/// The reverse-DNS name of an IPv6 address, its 32 hexadecimal digits in reverse order:
/// "1.0.0.0.[...].8.b.d.0.1.0.0.2.ip6.arpa".
TShortText<72> Ip6ReverseName(const TIp6Address& address) noexcept;

/// The value of a kind in JSON: "private-use", "limited-broadcast", "public", ...
std::string_view KindKey(TIp4AddressKind kind) noexcept;

/// The Czech caption of a kind in the table: "privátní (RFC 1918)", "veřejná", ...
std::string_view KindCaption(TIp4AddressKind kind) noexcept;

/// The same for an IPv6 kind: "unique-local", "documentation", ...
std::string_view KindKey(TIp6AddressKind kind) noexcept;
/// "unikátní lokální (RFC 4193)", ...
std::string_view KindCaption(TIp6AddressKind kind) noexcept;

/// The window's rows of a network in its order and with its captions, the wildcard (inverse)
/// mask after the mask's row, then the facts of its address. The hosts of a /31 and a /32
/// as RFC 3021 counts them (HostsOf), every other value the window's; the first and last IP
/// and the count of IP by reserve where it is a provider's rule.
void WriteTable(TOutput& out, const TIp4Network& subnet,
                THostReservation reserve = THostReservation::Standard);

/// Rows of a caption and a value, the values in one column after the longest caption; a row
/// with an empty value is left out.
struct TCaptionedRow {
    std::string_view Caption, Value;
};
void WriteCaptionedRows(TOutput& out, std::span<const TCaptionedRow> rows);

/// An IPv6 network's rows: the address in both forms, the prefix length, the network, its
/// last address and exact count of addresses, then the facts of the address (the IPv4 address
/// it carries only when it carries one).
void WriteTable(TOutput& out, const TIp6Network& network);

// The records (Record.h): a line of JSON, or of the values of fields when it is not null.

/// A subnet: "version":4, its addresses dotted and in binary, the "wildcard" mask (dotted)
/// after the mask's, "prefix" and "hosts" as numbers (first, last and hosts of a /31 and a
/// /32 as RFC 3021 counts them), then the facts of its address.
void WriteSubnetRecord(TOutput& out, const TIp4Network& subnet, TFieldList* fields = nullptr,
                       THostReservation reserve = THostReservation::Standard);
/// An IPv6 network: "version":6, "address", "address_full", "prefix", "network",
/// "last_address", "addresses" (the exact count, every digit), "kind", "reverse_dns", "ipv4"
/// (null when the address carries none).
void WriteSubnetRecord(TOutput& out, const TIp6Network& network, TFieldList* fields = nullptr);
/// The keys of those records, into a record that has keys of its own before them.
void PutNetworkKeys(TRecord& record, const TIp4Network& subnet);
void PutNetworkKeys(TRecord& record, const TIp6Network& network);

void WriteSplitHeader(TOutput& out);
/// "10.0.0.0/26  10.0.0.63  10.0.0.1  10.0.0.62  62" in the header's columns.
void WriteSplitRow(TOutput& out, const TIp4Network& subnet);

/// The IPv6 split table: "2001:db8::/64  2001:db8::ffff:ffff:ffff:ffff  18446744073709551616".
void WriteIp6SplitHeader(TOutput& out);
void WriteSplitRow(TOutput& out, const TIp6Network& subnet);

/// The plan table: the request's number ("volné" for free space), its name when a request
/// has one, the host count asked for ("/N" for a prefix length), then the subnet's columns
/// with the hosts by the reservation rule. nameWidth is PlanNameWidth's: 0 for a table
/// without names.
std::size_t PlanNameWidth(const TRequestNames& names);
void WritePlanHeader(TOutput& out, std::size_t nameWidth = 0);
void WritePlanRow(TOutput& out, const TPlanEntry& entry, std::string_view name = {},
                  std::size_t nameWidth = 0, THostReservation reserve = THostReservation::Standard);
/// {"request":1,"requested_hosts":100,...}, {"request":1,"requested_prefix":26,...} or
/// {"free":true,...} and the subnet's keys; "name" after "request" when the request has one.
void WritePlanRecord(TOutput& out, const TPlanEntry& entry, TFieldList* fields = nullptr,
                     std::string_view name = {},
                     THostReservation reserve = THostReservation::Standard);

void WriteIp6PlanHeader(TOutput& out, std::size_t nameWidth = 0);
void WritePlanRow(TOutput& out, const TIp6PlanEntry& entry, std::string_view name = {},
                  std::size_t nameWidth = 0);
/// {"request":1,"requested_prefix":64,...} or {"free":true,...} and the network's keys.
void WritePlanRecord(TOutput& out, const TIp6PlanEntry& entry, TFieldList* fields = nullptr,
                     std::string_view name = {});

/// The input (escaped), then the network's row or the refusal's message (escaped); a range
/// gives a row for each of the fewest networks that cover it, each beginning with the input.
void WriteStreamRow(TOutput& out, const TStreamLine& line);
/// {"input":"...",...the subnet's keys} or {"input":"...","error":"..."}; a range gives a
/// record for each of its networks.
void WriteStreamRecords(TOutput& out, const TStreamLine& line, TFieldList* fields = nullptr);

/// "10.0.0.0/8", "2001:db8::/32": one network of an address set or a range, a line.
void WriteNetworkLine(TOutput& out, std::uint32_t network, std::uint32_t length);
void WriteNetworkLine(TOutput& out, const TIp6Address& network, std::uint32_t length);
