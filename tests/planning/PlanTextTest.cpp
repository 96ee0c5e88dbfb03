#include <gtest/gtest.h>

#include "PlanText.h"

namespace {

TPlanNetwork Ip4(std::uint32_t address, std::uint8_t length) {
    return {TFamily::Ip4, {0, address}, length};
}
TPlanNetwork Ip6(std::uint64_t high, std::uint8_t length) {
    return {TFamily::Ip6, {high, 0}, length};
}

TEST(PlanText, SizesInReadableCzech) {
    const struct {
        TPlanNetwork Network;
        THostReservation Reserve;
        const char* Size;
        const char* First;
        const char* Last;
    } rows[] = {
        {Ip4(0x0A000000, 24), THostReservation::Standard, "254 hostitelů", "10.0.0.1",
         "10.0.0.254"},
        {Ip4(0x0A000000, 30), THostReservation::Standard, "2 hostitelé", "10.0.0.1", "10.0.0.2"},
        {Ip4(0x0A000000, 31), THostReservation::Standard, "2 hostitelé", "10.0.0.0", "10.0.0.1"},
        {Ip4(0x0A000000, 32), THostReservation::Standard, "1 hostitel", "10.0.0.0", "10.0.0.0"},
        {Ip4(0, 0), THostReservation::Standard, "4 294 967 294 hostitelů", "0.0.0.1",
         "255.255.255.254"},
        {Ip4(0x0A000000, 24), THostReservation::Aws, "251 hostitelů", "10.0.0.4", "10.0.0.254"},
        {Ip4(0x0A000000, 24), THostReservation::Gcp, "252 hostitelů", "10.0.0.2", "10.0.0.253"},
        {Ip4(0x0A000000, 24), THostReservation::Oci, "253 hostitelů", "10.0.0.2", "10.0.0.254"},
        {Ip4(0x0A000000, 8), THostReservation::Aws,
         "16 777 211 hostitelů (Amazon VPC dává podsítě /16 až /28)", "10.0.0.4", "10.255.255.254"},
        {Ip4(0x0A000000, 30), THostReservation::Azure, "0 hostitelů (Azure dává podsítě /2 až /29)",
         "", ""},
        {Ip6(0x20010db800000000, 48), THostReservation::Standard, "2^80 adres = 65 536 sítí /64",
         "2001:db8::", "2001:db8:0:ffff:ffff:ffff:ffff:ffff"},
        {Ip6(0x20010db800000000, 32), THostReservation::Aws,
         "2^96 adres = 2^32 sítí /64 = 65 536 sítí /48",
         "2001:db8::", "2001:db8:ffff:ffff:ffff:ffff:ffff:ffff"},
        {Ip6(0x20010db800000000, 64), THostReservation::Standard, "2^64 adres",
         "2001:db8::", "2001:db8::ffff:ffff:ffff:ffff"},
        {Ip6(0x20010db800000000, 62), THostReservation::Standard, "2^66 adres = 4 sítě /64",
         "2001:db8::", "2001:db8:0:3:ffff:ffff:ffff:ffff"},
        {Ip6(0x20010db800000000, 120), THostReservation::Standard, "256 adres",
         "2001:db8::", "2001:db8::ff"},
        {Ip6(0x20010db800000000, 128), THostReservation::Standard, "1 adresa",
         "2001:db8::", "2001:db8::"},
        {Ip6(0x20010db800000000, 127), THostReservation::Standard, "2 adresy",
         "2001:db8::", "2001:db8::1"},
        {Ip6(0, 0), THostReservation::Standard, "2^128 adres = 2^64 sítí /64 = 2^48 sítí /48",
         "::", "ffff:ffff:ffff:ffff:ffff:ffff:ffff:ffff"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(NetworkText(row.Network) + " " + std::string(RuleOf(row.Reserve).Name));
        EXPECT_EQ(SizeText(row.Network, row.Reserve), row.Size);
        const TNetworkBounds bounds = BoundsText(row.Network, row.Reserve);
        EXPECT_EQ(bounds.First, row.First);
        EXPECT_EQ(bounds.Last, row.Last);
        EXPECT_EQ(bounds.Any, *row.First != '\0');
    }
}

TEST(PlanText, GroupsDigitsByThrees) {
    EXPECT_EQ(GroupedNumber(0), "0");
    EXPECT_EQ(GroupedNumber(999), "999");
    EXPECT_EQ(GroupedNumber(1000), "1 000");
    EXPECT_EQ(GroupedNumber(18446744073709551615u), "18 446 744 073 709 551 615");
}

} // namespace
