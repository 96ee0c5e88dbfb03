// The address fields of log lines: a table of the cases a log holds, each also against the
// slow reference, and the same fields whether a text comes whole or in pieces of any size.
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "Reference.h"
#include "ScannedFields.h"

namespace {

std::vector<std::string> Texts(std::string_view text, const std::vector<TReferenceField>& fields) {
    std::vector<std::string> texts;
    for (const TReferenceField& f : fields)
        texts.emplace_back(text.substr(f.Begin, f.End - f.Begin));
    return texts;
}

struct TFieldCase {
    const char* Name;
    std::string_view Line;
    std::vector<std::string> Fields;
};

const TFieldCase FieldCases[] = {
    {"client_first", "192.0.2.1 - - [19/Dec/2026:18:01:30 +0000] \"GET /\"", {"192.0.2.1"}},
    {"port_after_colon", "1.2.3.4:80", {"1.2.3.4"}},
    {"ipv6_in_brackets_with_port", "[2001:db8::1]:443", {"2001:db8::1"}},
    {"prefix_length_after", "2001:db8::1/64 and 10.0.0.1/24", {"2001:db8::1", "10.0.0.1"}},
    {"after_equals_and_comma", "client=198.51.100.7,x", {"198.51.100.7"}},
    {"zone_after_percent", "fe80::1%eth0", {"fe80::1"}},
    {"mapped_tail_is_ipv6", "::ffff:192.0.2.1", {"::ffff:192.0.2.1"}},
    {"tail_of_a_run_not_ipv6", "x:192.0.2.1", {"192.0.2.1"}},
    {"two_ipv4_between_colons", "1.2.3.4:5.6.7.8", {"1.2.3.4", "5.6.7.8"}},
    {"ipv6_after_ipv4_and_colon", "1.2.3.4:2001:db8::1", {"1.2.3.4"}},
    {"upper_case_ipv6", "2001:DB8::A", {"2001:DB8::A"}},
    {"letter_before", "host1.2.3.4 a2001:db8::1", {}},
    {"letter_after", "1.2.3.4x 2001:db8::1g", {}},
    {"dot_around", ".1.2.3.4 1.2.3.4. 1.2.3.4.5", {}},
    {"colon_around_ipv6", ":2001:db8::1 2001:db8::1:", {}},
    {"leading_zeros", "01.2.3.4 1.2.3.04 00.0.0.0", {}},
    {"out_of_range", "256.1.1.1 1.2.3 1.2.3.4444", {}},
    {"zero_octets", "0.0.0.0 255.255.255.255", {"0.0.0.0", "255.255.255.255"}},
    {"times_and_versions", "18:01:30 5.15.0-91 v1.2.3.4 ab:cd", {}},
    {"bytes_around",
     std::string_view("\xff"
                      "1.2.3.4\0::1\xc3\xa9",
                      15),
     {"1.2.3.4", "::1"}},
    {"underscore_stands_between", "host_1.2.3.4", {"1.2.3.4"}},
    {"longest_ipv6_text",
     "0000:0000:0000:0000:0000:ffff:255.255.255.255",
     {"0000:0000:0000:0000:0000:ffff:255.255.255.255"}},
    {"nine_groups", "1:2:3:4:5:6:7:8:9", {}},
    // Every part of a run that is no IPv6 text, each once.
    {"colon_joined_ipv4",
     "192.0.2.1:192.0.2.2:80:192.0.2.1",
     {"192.0.2.1", "192.0.2.2", "192.0.2.1"}},
    {"colon_joined_mixed", "a:1.2.3.4::5.6.7.8:x 10.0.0.1:", {"1.2.3.4", "5.6.7.8", "10.0.0.1"}},
    // A cut within a digit run longer than the scanner keeps leaves the run one part: its
    // tail is no address of its own.
    {"long_digit_run",
     "11111111111111111111111111111111111111111111111111111111111111111111"
     "1.2.3.4 5.6.7.8",
     {"5.6.7.8"}},
};

void PrintTo(const TFieldCase& c, std::ostream* os) {
    *os << c.Name;
}

class AddressFields : public testing::TestWithParam<TFieldCase> {};

TEST_P(AddressFields, AreThoseOfTheRuleAndTheReference) {
    const TFieldCase& c = GetParam();
    const std::vector<TReferenceField> whole = ScannedFields(c.Line);
    EXPECT_EQ(Texts(c.Line, whole), c.Fields);
    EXPECT_EQ(whole, ReferenceAddressFields(c.Line));
    // Cut at every place, and stopped at each field: the same fields.
    EXPECT_EQ(ScannedFields(c.Line, {}, true), whole);
    for (std::size_t cut = 0; cut <= c.Line.size(); ++cut) {
        EXPECT_EQ(ScannedFields(c.Line, {cut}), whole) << "cut at " << cut;
        EXPECT_EQ(ScannedFields(c.Line, {cut}, true), whole) << "stopping, cut at " << cut;
    }
}

INSTANTIATE_TEST_SUITE_P(Lines, AddressFields, testing::ValuesIn(FieldCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// Runs far longer than the scanner keeps: judged up to their last colon, then the rest.
TEST(AddressFieldsLongRuns, AreFoundInPiecesAsWhole) {
    const std::string texts[] = {
        std::string(100, 'a') + ":1.2.3.4:" + std::string(80, 'b') + ":5.6.7.8 9.9.9.9",
        std::string(70, '1') + ".1.1.1:" + std::string(70, '.') + ":10.0.0.1",
        "x" + std::string(200, ':') + "1.2.3.4 ::1",
        std::string(300, 'f') + " 2001:db8::1",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        const std::vector<TReferenceField> whole = ScannedFields(text);
        EXPECT_EQ(whole, ReferenceAddressFields(text));
        EXPECT_FALSE(whole.empty());
        for (std::size_t step : {1u, 7u, 63u, 64u, 65u}) {
            std::vector<std::size_t> cuts;
            for (std::size_t at = step; at < text.size(); at += step)
                cuts.push_back(at);
            EXPECT_EQ(ScannedFields(text, cuts), whole) << "pieces of " << step;
            EXPECT_EQ(ScannedFields(text, cuts, true), whole) << "stopping, pieces of " << step;
        }
    }
}

} // namespace
