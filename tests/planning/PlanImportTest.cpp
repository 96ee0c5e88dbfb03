#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "PlanCheck.h"
#include "PlanImport.h"

namespace {

// The import of text as the list "seznam.txt".
TEditResult Import(const TPlanDocument& plan, const std::string& text) {
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::tmpfile(), &std::fclose);
    std::fputs(text.c_str(), file.get());
    std::fflush(file.get());
    std::rewind(file.get());
    return ImportList(plan, fileno(file.get()), "seznam.txt");
}

TPlanDocument PlanOf(std::initializer_list<std::string_view> roots) {
    TPlanDocument plan;
    for (const std::string_view root : roots) {
        TEditResult added = AddRoots(plan, root);
        if (added)
            added.Edit->Apply(plan);
    }
    return plan;
}

TEST(Import, EntriesBecomeUsedNetworksWithTheirCommentsAsNotes) {
    TPlanDocument plan = PlanOf({"10.0.0.0/16", "2001:db8::/32"});
    Do(plan, SetNote(plan, *plan.Roots.front(), "Praha"));
    TEditResult import = Import(plan, "# přidělené sítě\n"
                                      "10.0.1.0/24   # kancelář\r\n"
                                      "\n"
                                      "10.0.4.5 255.255.255.0 ; sklad\n"
                                      "10.0.8.1-10.0.8.6\n"
                                      "2001:db8:1::/48 # laboratoř ☢\n"
                                      "192.168.5.0/24 # pobočka bez kořene\n"
                                      "192.168.4.0/24\n"
                                      "203.0.113.7\n");
    ASSERT_TRUE(import) << import.Refusal;
    EXPECT_EQ(import.Edit->Text(), "Importovat seznam.txt (10 sítí)");
    ApplyRevertApply(plan, *import.Edit);
    EXPECT_EQ(PlanDump(plan), R"(standard
10.0.0.0/16 [Praha]
  10.0.0.0/24
  10.0.1.0/24 used [kancelář]
  10.0.2.0/23
  10.0.4.0/22
    10.0.4.0/24 used [sklad]
    10.0.5.0/24
    10.0.6.0/23
  10.0.8.0/21
    10.0.8.0/32
    10.0.8.1/32 used
    10.0.8.2/31 used
    10.0.8.4/30
      10.0.8.4/31 used
      10.0.8.6/31
        10.0.8.6/32 used
        10.0.8.7/32
    10.0.8.8/29
    10.0.8.16/28
    10.0.8.32/27
    10.0.8.64/26
    10.0.8.128/25
    10.0.9.0/24
    10.0.10.0/23
    10.0.12.0/22
  10.0.16.0/20
  10.0.32.0/19
  10.0.64.0/18
  10.0.128.0/17
192.168.4.0/23
  192.168.4.0/24 used
  192.168.5.0/24 used [pobočka bez kořene]
203.0.113.7/32 used
2001:db8::/32
  2001:db8::/48
  2001:db8:1::/48 used [laboratoř ☢]
  2001:db8:2::/47
  2001:db8:4::/46
  2001:db8:8::/45
  2001:db8:10::/44
  2001:db8:20::/43
  2001:db8:40::/42
  2001:db8:80::/41
  2001:db8:100::/40
  2001:db8:200::/39
  2001:db8:400::/38
  2001:db8:800::/37
  2001:db8:1000::/36
  2001:db8:2000::/35
  2001:db8:4000::/34
  2001:db8:8000::/33
)");
}

TEST(Import, OverlapsAreReportedWithTheirLinesAndNothingChanges) {
    TPlanDocument plan = PlanOf({"10.0.0.0/16", "172.16.0.0/24"});
    Do(plan, SplitToLength(plan, *plan.Roots.front(), 24));
    Do(plan, SetNote(plan, *FindNode(plan, "10.0.9.0/24"), "obsazeno"));
    Do(plan, Place(plan, *plan.Roots.back(), {0, 24}));
    const std::string before = PlanDump(plan);
    const struct {
        const char* List;
        const char* Refusal;
    } rows[] = {
        {"10.0.1.0/24\n10.0.0.0/23 # větší\n",
         "seznam.txt:2: 10.0.0.0/23 se překrývá s 10.0.1.0/24 (seznam.txt:1)."},
        {"10.0.1.0/24\n10.0.1.0/24\n",
         "seznam.txt:2: 10.0.1.0/24 se překrývá s 10.0.1.0/24 (seznam.txt:1)."},
        {"10.0.9.128/25\n", "seznam.txt:1: 10.0.9.128/25 se překrývá s použitou sítí 10.0.9.0/24."},
        {"10.0.0.0/8\n", "seznam.txt:1: 10.0.0.0/8 přesahuje kořen 10.0.0.0/16."},
        {"172.16.0.0/26\n", "seznam.txt:1: 172.16.0.0/26 leží v použité síti 172.16.0.0/24."},
        {"10.0.0.0/24\n10.0.0.300/24\n",
         "seznam.txt:2: Neplatná adresa IPv4 „10.0.0.300“: 4. oktet „300“ je mimo rozsah 0-255."},
        {"# jen komentář\n", "seznam.txt: Seznam neobsahuje žádnou síť."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.List);
        const TEditResult import = Import(plan, row.List);
        EXPECT_FALSE(import);
        EXPECT_EQ(import.Refusal, row.Refusal);
        EXPECT_EQ(PlanDump(plan), before);
    }
    // Many overlaps: the first ones named, the rest counted.
    std::string many;
    for (int i = 0; i < 30; ++i)
        many += "10.0.9." + std::to_string(i) + "\n";
    const TEditResult import = Import(plan, many);
    ASSERT_FALSE(import);
    EXPECT_EQ(std::count(import.Refusal.begin(), import.Refusal.end(), '\n'), 20);
    EXPECT_TRUE(import.Refusal.ends_with("… a 10 dalších.")) << import.Refusal;
}

} // namespace
