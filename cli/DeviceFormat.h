// A result's networks in the configuration syntax of a firewall or a router (--format):
// nftables sets, ipset restore input, Cisco IOS prefix lists and extended access lists,
// Junos prefix lists and RouterOS address lists; or, for --diff, the commands that change a
// device holding the old list into one holding the new. The only texts of the user that
// reach the output are the names given, and only names every device takes as they are.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "Ip6Address.h"
#include "NetworkChange.h"
#include "Output.h"
#include "SubnetComputation.h"

/// The formats of --format, in the order of DeviceNames.
enum class TDevice { Nft, Ipset, Ios, IosAcl, Junos, RouterOs };

/// What --format and its options ask for.
struct TDeviceCommand {
    std::optional<TDevice> Device;
    std::string_view Name;    ///< --name: the set's, list's or access list's name
    std::string_view Table;   ///< --table: the nftables table (inet family)
    bool Destination = false; ///< --destination: the access list matches destinations
    bool Deny = false;        ///< --deny: Cisco entries deny instead of permit
};

/// The format of a --format value, or nullopt for an unknown one.
std::optional<TDevice> DeviceOf(std::string_view name) noexcept;

/// The names --format takes, for messages and help: "nft, ipset, ios, ios-acl, junos, routeros".
std::string DeviceNameList();

/// Why command cannot be written (a usage error's reason, Czech), or empty: a name missing
/// or one the device would refuse or read otherwise, an option the format does not take.
std::string DeviceCommandProblem(const TDeviceCommand& command);

/// Writes networks as a device's configuration: IPv4 networks first, then IPv6 ones, each
/// family in address order; End closes what is open. nftables and ipset get a set of each
/// family even when it stays empty, so that later changes and rules always find both.
class TDeviceWriter {
public:
    TDeviceWriter(TOutput& out, const TDeviceCommand& command);
    TDeviceWriter(const TDeviceWriter&) = delete;
    TDeviceWriter& operator=(const TDeviceWriter&) = delete;

    void Add(std::uint32_t network, std::uint32_t length);
    void Add(const TIp6Address& network, std::uint32_t length);
    /// A subnet of a split or a plan.
    void Add(const TIp4Network& subnet) { Add(subnet.Network(), subnet.Length); }
    void Add(const TIp6Network& subnet) { Add(subnet.Network(), subnet.Length); }
    /// Closes the sets and lists. Raises Exception when IOS sequence numbers ran out.
    void End();

private:
    template <class TAddress> void AddOf(int family, const TAddress& network, std::uint32_t length);
    /// Opens family's section (4 or 6) unless open: closes the IPv4 one first, and writes an
    /// empty IPv4 set before the IPv6 one where the format keeps both.
    void Open(int family);
    void Close();
    std::uint64_t NextSequence();

    TOutput& FOut;
    const TDeviceCommand& FCommand;
    bool FBothSets;         ///< nftables and ipset: a set of each family, always
    int FFamily = 0;        ///< the family open: 0 none yet, 4 or 6
    bool FElements = false; ///< nftables: the open set has its elements = { begun
    std::uint64_t FSequence = 0;
};

/// Writes the commands that change a device holding the networks of change.Removed (and
/// those before and after that stay) into one holding change.Added's: removals first, so an
/// interval set never holds two overlapping elements, IPv4 then IPv6.
void WriteDeviceChange(TOutput& out, const TDeviceCommand& command,
                       const TNetworkChange<std::uint32_t>& change4,
                       const TNetworkChange<TIp6Address>& change6);
