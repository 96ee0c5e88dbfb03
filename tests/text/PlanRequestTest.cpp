// A plan's request as typed, the one reading of the command line's --plan and the planner's
// place dialog.
#include <string>

#include <gtest/gtest.h>

#include "PlanRequest.h"
#include "SysUtils.h"

namespace {

std::string Read(std::string_view item, bool ip6) {
    try {
        const TPlanRequest request = ReadPlanRequest(item, ip6);
        return request.Hosts ? std::to_string(request.Hosts) + " hosts"
                             : "/" + std::to_string(request.Length);
    } catch (const Exception& e) {
        return e.Message();
    }
}

TEST(ReadPlanRequest, TakesACountOrALengthOfTheNetworksFamily) {
    const struct {
        const char* item;
        bool ip6;
        std::string result;
    } cases[] = {
        {"50", false, "50 hosts"},
        {"/26", false, "/26"},
        {"/0", false, "/0"},
        {"/64", true, "/64"},
        {"/128", true, "/128"},
        {"/33", true, "/33"},
        {"0", false, "Neplatný počet hostitelů: „0“. Počet musí být celé číslo od 1."},
        {"5O", false, "Neplatný počet hostitelů: „5O“. Počet musí být celé číslo od 1."},
        {"99999999999999999999", false, "Počet hostitelů „99999999999999999999“ je příliš velký."},
        {"50", true, "V plánu sítě IPv6 se požadavek zadává délkou prefixu /N, ne „50“."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        EXPECT_EQ(Read(c.item, c.ip6), c.result);
    }
    // A length beyond the family's longest is refused with the shared prefix-length message.
    EXPECT_NE(Read("/33", false).find("/33"), std::string::npos);
    EXPECT_NE(Read("/129", true).find("/129"), std::string::npos);
}

} // namespace
