#include <gtest/gtest.h>

#include <string>

#include "HostReservation.h"
#include "SubnetOperations.h"

namespace {

// The hosts of every rule at every prefix length, against the rules as the providers state
// them: a count of addresses less those kept at either end.
TEST(HostReservation, EveryRuleAtEveryPrefixLength) {
    struct TKept {
        THostReservation Reserve;
        std::uint32_t First, Last, Shortest, Longest;
    };
    const TKept kept[] = {
        {THostReservation::Aws, 4, 1, 16, 28},
        {THostReservation::Azure, 4, 1, 2, 29},
        {THostReservation::Gcp, 2, 2, 8, 29},
        {THostReservation::Oci, 2, 1, 16, 30},
    };
    const std::uint32_t network = 0xC0A80000; // 192.168.0.0, as far as the length allows
    for (std::uint32_t length = 0; length <= 32; ++length) {
        const TIp4Network s = SubnetOf(network & MaskOfLength(length), length);
        const std::uint64_t size = std::uint64_t{1} << (32 - length);
        SCOPED_TRACE("/" + std::to_string(length));
        // Standard is the command line's rule, RFC 3021 at /31 and /32.
        EXPECT_EQ(HostsOf(s, THostReservation::Standard), HostsOf(s));
        EXPECT_EQ(HostsOf(s).Count, length == 32 ? 1 : length == 31 ? 2 : size - 2);
        EXPECT_TRUE(AllowsLength(THostReservation::Standard, length));
        for (const TKept& rule : kept) {
            SCOPED_TRACE(std::string(RuleOf(rule.Reserve).Name));
            const TNetworkHosts hosts = HostsOf(s, rule.Reserve);
            if (size > rule.First + rule.Last) {
                EXPECT_EQ(hosts.Count, size - rule.First - rule.Last);
                EXPECT_EQ(hosts.First, s.Network() + rule.First);
                EXPECT_EQ(hosts.Last, s.Broadcast() - rule.Last);
            } else {
                EXPECT_EQ(hosts.Count, 0u);
            }
            EXPECT_EQ(AllowsLength(rule.Reserve, length),
                      length >= rule.Shortest && length <= rule.Longest);
        }
    }
}

TEST(HostReservation, HostsAskForTheSmallestSubnetTheRuleGives) {
    const struct {
        THostReservation Reserve;
        std::uint64_t Hosts;
        int Length;
    } rows[] = {
        {THostReservation::Standard, 1, 30},
        {THostReservation::Standard, 2, 30},
        {THostReservation::Standard, 3, 29},
        {THostReservation::Standard, 254, 24},
        {THostReservation::Standard, 255, 23},
        {THostReservation::Standard, 2147483646, 1},
        {THostReservation::Standard, 2147483647, -1},
        {THostReservation::Aws, 1, 28},
        {THostReservation::Aws, 11, 28},
        {THostReservation::Aws, 12, 27},
        {THostReservation::Aws, 65531, 16},
        {THostReservation::Aws, 65532, -1},
        {THostReservation::Azure, 3, 29},
        {THostReservation::Azure, 4, 28},
        {THostReservation::Azure, 50, 26},
        {THostReservation::Gcp, 4, 29},
        {THostReservation::Gcp, 5, 28},
        {THostReservation::Oci, 1, 30},
        {THostReservation::Oci, 2, 29},
        {THostReservation::Oci, 65533, 16},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(RuleOf(row.Reserve).Name) + " " + std::to_string(row.Hosts));
        EXPECT_EQ(LengthForHosts(row.Hosts, row.Reserve), row.Length);
    }
}

TEST(HostReservation, NamesReadBackAndOthersAreRefused) {
    for (const TReservationRule& rule : ReservationRules()) {
        EXPECT_EQ(ReservationOfName(rule.Name), rule.Reservation);
        EXPECT_NE(ReservationNames().find(rule.Name), std::string_view::npos);
    }
    EXPECT_EQ(ReservationNames(), "standard, aws, azure, gcp, oci");
    EXPECT_FALSE(ReservationOfName("AWS"));
    EXPECT_FALSE(ReservationOfName(""));
    EXPECT_EQ(ReservationLengthMessage(THostReservation::Oci, 31),
              "Oracle Cloud dává podsítě /16 až /30, ne /31.");
}

} // namespace
