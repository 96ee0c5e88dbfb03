// Reverse DNS: the zones that cover a result (--reverse-zones), and a zone file's PTR records
// for the addresses of networks, each name made from a template (--ptr).
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Output.h"
#include "SetOperation.h"

class TResults;

/// Writes the zones that cover the fewest networks of sets, IPv4 then IPv6, one name a line;
/// as records one a zone: {"version","network","zone"}, and for a classless zone its
/// "parent" and the parent's CNAME "records", one zone-file line each.
void WriteReverseZones(TResults& results, const TFamilyRanges& sets);

/// The name of a PTR record made from a template: literal text and the parts of an address,
/// {ip} (the address with '-' between its parts: 192-0-2-1, IPv6 in its full form
/// 2001-0db8-0000-...) and {1}..{4} (IPv4's octets) or {1}..{8} (IPv6's groups, four hex
/// digits each). The name is absolute: a final '.' is added when the template lacks it.
class TPtrTemplate {
public:
    /// Reads text; returns the reason it is refused (Czech), or empty. A name must be a host
    /// name for every address of the families it is used for: labels of ASCII letters,
    /// digits and '-' (not first or last), 63 bytes at most, 253 in all.
    std::string Read(std::string_view text);
    /// The reason the template cannot name addresses of family (4 or 6), or empty.
    std::string ProblemFor(int family) const;

    std::string NameOf(std::uint32_t address) const;
    std::string NameOf(const TIp6Address& address) const;

private:
    struct TPart {
        std::string Text; ///< literal text, when Field is 0
        int Field = 0;    ///< 0 literal, -1 {ip}, 1..8 {N}
    };
    std::vector<TPart> FParts;
    bool FDotted = false; ///< the template ends with '.'
};

/// --ptr: for each operand (an IPv4 network: every address its hosts are; an IPv6 ADDRESS or
/// ADDRESS/N: that address, in the zone of its /N, /64 for a lone address), "$ORIGIN ZONE."
/// where the zone changes and "OWNER PTR NAME." a line; the zones are those
/// --reverse-zones gives. A refused operand or a template that cannot name its family
/// raises Exception before anything is written; check writes nothing.
void WritePtrRecords(TOutput& out, const TPtrTemplate& names,
                     std::span<const std::string_view> operands, bool check);
