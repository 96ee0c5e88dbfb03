// IPv6's output forms beside IPv4's: no binary digits (128 of them help nobody), no broadcast
// and no first and last host, which IPv6 does not have; the exact count of addresses instead.
// The table of one network, the split and plan tables' rows, the records, the words for an
// address's kind and its reverse-DNS name.
#pragma once

#include <cstdint>
#include <string_view>

#include "AddressBits.h"
#include "Ip6Address.h"
#include "Ip6Facts.h"
#include "Output.h"
#include "Record.h"
#include "SubnetOperations.h"

/// The reverse-DNS name of an IPv6 address, its 32 hexadecimal digits in reverse order:
/// "1.0.0.0.[...].8.b.d.0.1.0.0.2.ip6.arpa".
TShortText<72> Ip6ReverseName(const TIp6Address& address) noexcept;

/// The value of a kind in JSON: "unique-local", "documentation", ...
std::string_view KindKey(TIp6AddressKind kind) noexcept;
/// Its Czech caption in the table: "unikátní lokální (RFC 4193)", ...
std::string_view KindCaption(TIp6AddressKind kind) noexcept;

/// An IPv6 network's rows: the address in both forms, the prefix length, the network, its
/// last address and exact count of addresses, then the facts of the address (the IPv4 address
/// it carries only when it carries one).
void WriteTable(TOutput& out, const TIp6Network& network);

/// An IPv6 network: "version":6, "address", "address_full", "prefix", "network",
/// "last_address", "addresses" (the exact count, every digit), "kind", "reverse_dns", "ipv4"
/// (null when the address carries none).
void WriteSubnetRecord(TOutput& out, const TIp6Network& network, TFieldList* fields = nullptr);
/// The keys of that record, into a record that has keys of its own before them.
void PutNetworkKeys(TRecord& record, const TIp6Network& network);

/// The IPv6 split table: "2001:db8::/64  2001:db8::ffff:ffff:ffff:ffff  18446744073709551616".
void WriteIp6SplitHeader(TOutput& out);
void WriteSplitRow(TOutput& out, const TIp6Network& subnet);

/// The IPv6 plan table: the request's columns as IPv4's, then the network's.
void WriteIp6PlanHeader(TOutput& out, std::size_t nameWidth = 0);
void WritePlanRow(TOutput& out, const TIp6PlanEntry& entry, std::string_view name = {},
                  std::size_t nameWidth = 0);
/// {"request":1,"requested_prefix":64,...} or {"free":true,...} and the network's keys.
void WritePlanRecord(TOutput& out, const TIp6PlanEntry& entry, TFieldList* fields = nullptr,
                     std::string_view name = {});

/// "2001:db8::/32": one network of an address set or a range, a line.
void WriteNetworkLine(TOutput& out, const TIp6Address& network, std::uint32_t length);
