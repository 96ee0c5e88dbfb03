#include "PlanExport.h"

#include <unistd.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LineReader.h"
#include "PlanFile.h"
#include "PlanImport.h"
#include "PlanNetworkText.h"

namespace {

// A small plan with every kind of note a spreadsheet or a list could mistake.
constexpr std::string_view Sample = R"json({"format":"sitomer-plan","version":1,"roots":[
{"network":"10.0.0.0/30","note":"Praha; \"sál\"","colour":"#3465a4","children":[
  {"network":"10.0.0.0/31","note":"=HYPERLINK(\"x\")","used":true},
  {"network":"10.0.0.2/32","note":"dva\nřádky \\ # ; 10.9.9.9/32"},
  {"network":"10.0.0.3/32","note":"<b>&'"}]},
{"network":"2001:db8::/127"}]})json";

std::unique_ptr<TPlanDocument> Read(std::string_view text) {
    TPlanRead read = ReadPlanText(text, "sample");
    EXPECT_TRUE(read.Plan) << read.Message;
    return std::move(read.Plan);
}

TEST(PlanExport, CsvForCzechSpreadsheets) {
    const auto plan = Read(Sample);
    std::string csv;
    WritePlanExport(*plan, TPlanExport::Csv, csv);
    EXPECT_EQ(csv,
              "\xEF\xBB\xBF"
              "síť;první adresa;poslední adresa;hostitelů;adres;poznámka;barva;přidělená;úroveň;"
              "nadřazená síť\r\n"
              "10.0.0.0/30;10.0.0.0;10.0.0.3;2;4;\"Praha; \"\"sál\"\"\";#3465a4;;0;\r\n"
              "10.0.0.0/31;10.0.0.0;10.0.0.1;2;2;\"'=HYPERLINK(\"\"x\"\")\";;ano;1;10.0.0.0/30\r\n"
              "10.0.0.2/32;10.0.0.2;10.0.0.2;1;1;\"dva\nřádky \\ # ; 10.9.9.9/32\";;;1;"
              "10.0.0.0/30\r\n"
              "10.0.0.3/32;10.0.0.3;10.0.0.3;1;1;<b>&';;;1;10.0.0.0/30\r\n"
              "2001:db8::/127;2001:db8::;2001:db8::1;;2;;;;0;\r\n");
}

TEST(PlanExport, ListOfLeavesWithDividedNetworksAsComments) {
    const auto plan = Read(Sample);
    std::string list;
    WritePlanExport(*plan, TPlanExport::List, list);
    EXPECT_EQ(list, "# 10.0.0.0/30: Praha; \"sál\"\n"
                    "  10.0.0.0/31 # =HYPERLINK(\"x\")\n"
                    "  10.0.0.2/32 # dva\\nřádky \\\\ # ; 10.9.9.9/32\n"
                    "  10.0.0.3/32 # <b>&'\n"
                    "2001:db8::/127\n");
}

TEST(PlanExport, ListNoteTooLongForAnEntryLineGoesAbove) {
    // The longest note that fits on the entry's line, and one byte more.
    const std::string network = "10.0.0.0/8";
    const std::size_t fits = LongestLine - network.size() - 3;
    for (const std::size_t size : {fits, fits + 1}) {
        SCOPED_TRACE(size);
        const std::string note(size, 'n');
        const auto plan = Read(
            R"({"format":"sitomer-plan","version":1,"roots":[{"network":"10.0.0.0/8","note":")" +
            note + "\"}]}");
        std::string list;
        WritePlanExport(*plan, TPlanExport::List, list);
        EXPECT_EQ(list, size == fits ? network + " # " + note + "\n"
                                     : "# " + network + ": " + note + "\n" + network + "\n");
    }
}

// Each leaf of the plan, in order: its network and note.
std::vector<std::string> LeavesOf(const TPlanDocument& plan) {
    std::vector<std::string> leaves;
    const auto walk = [&leaves](const auto& self, const auto& nodes) -> void {
        for (const auto& node : nodes) {
            if (node->Children.empty())
                leaves.push_back(std::string(PlanNetworkText(node->Network).View()) + " " +
                                 node->Note);
            self(self, node->Children);
        }
    };
    walk(walk, plan.Roots);
    return leaves;
}

TEST(PlanExport, ListImportsBackToTheSameSpace) {
    // The list of a plan's leaves, imported into an empty plan: the same leaves with their
    // notes (a note's line break as the list writes it).
    const auto plan = Read(Sample);
    std::string list;
    WritePlanExport(*plan, TPlanExport::List, list);
    int pipe[2];
    ASSERT_EQ(::pipe(pipe), 0);
    ASSERT_EQ(::write(pipe[1], list.data(), list.size()), static_cast<ssize_t>(list.size()));
    ::close(pipe[1]);
    TPlanDocument imported;
    TEditResult edit = ImportList(imported, pipe[0], "list");
    ::close(pipe[0]);
    ASSERT_TRUE(edit) << edit.Refusal;
    edit.Edit->Apply(imported);
    EXPECT_EQ(LeavesOf(imported),
              (std::vector<std::string>{"10.0.0.0/31 =HYPERLINK(\"x\")",
                                        "10.0.0.2/32 dva\\nřádky \\\\ # ; 10.9.9.9/32",
                                        "10.0.0.3/32 <b>&'", "2001:db8::/127 "}));
}

TEST(PlanExport, CsvHostsByThePlansRule) {
    // A /24's usable hosts under each rule: the addresses each provider keeps.
    for (const auto& [rule, hosts] :
         {std::pair{"standard", "254"}, std::pair{"aws", "251"}, std::pair{"azure", "251"},
          std::pair{"gcp", "252"}, std::pair{"oci", "253"}}) {
        SCOPED_TRACE(rule);
        const auto plan = Read(std::string(R"({"format":"sitomer-plan","version":1,"reserve":")") +
                               rule + R"(","roots":[{"network":"192.0.2.0/24"}]})");
        std::string csv;
        WritePlanExport(*plan, TPlanExport::Csv, csv);
        EXPECT_NE(
            csv.find("\r\n192.0.2.0/24;192.0.2.0;192.0.2.255;" + std::string(hosts) + ";256;"),
            std::string::npos)
            << csv;
    }
}

TEST(PlanExport, JsonIsThePlanFile) {
    const auto plan = Read(Sample);
    std::string json;
    WritePlanExport(*plan, TPlanExport::Json, json);
    EXPECT_EQ(json, PlanText(*plan));
}

TEST(PlanExport, CopiedRows) {
    const auto plan = Read(Sample);
    const std::vector<const TPlanNode*> rows = {
        plan->Roots[0]->Children[1].get(), plan->Roots[0]->Children[2].get(), plan->Roots[1].get()};
    EXPECT_EQ(PlanRowsText(*plan, rows),
              "Síť\tPrvní adresa\tPoslední adresa\tVelikost\tPoznámka\tBarva\n"
              "10.0.0.2/32\t10.0.0.2\t10.0.0.2\t1 hostitel\tdva řádky \\ # ; 10.9.9.9/32\t\n"
              "10.0.0.3/32\t10.0.0.3\t10.0.0.3\t1 hostitel\t<b>&'\t\n"
              "2001:db8::/127\t2001:db8::\t2001:db8::1\t2 adresy\t\t\n");
    EXPECT_EQ(PlanRowsHtml(*plan, rows),
              "<table>\n<tr><th>Síť</th><th>První adresa</th><th>Poslední adresa</th>"
              "<th>Velikost</th><th>Poznámka</th><th>Barva</th></tr>\n"
              "<tr><td>10.0.0.2/32</td><td>10.0.0.2</td><td>10.0.0.2</td><td>1 hostitel</td>"
              "<td>dva<br>řádky \\ # ; 10.9.9.9/32</td><td></td></tr>\n"
              "<tr><td>10.0.0.3/32</td><td>10.0.0.3</td><td>10.0.0.3</td><td>1 hostitel</td>"
              "<td>&lt;b&gt;&amp;&#39;</td><td></td></tr>\n"
              "<tr><td>2001:db8::/127</td><td>2001:db8::</td><td>2001:db8::1</td><td>2 adresy</td>"
              "<td></td><td></td></tr>\n</table>\n");
}

} // namespace
