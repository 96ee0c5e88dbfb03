#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "PlanCheck.h"

namespace {

// A plan with these roots, added through AddRoots.
TPlanDocument PlanOf(std::initializer_list<std::string_view> roots) {
    TPlanDocument plan;
    for (const std::string_view root : roots) {
        TEditResult added = AddRoots(plan, root);
        EXPECT_TRUE(added) << added.Refusal;
        if (added)
            added.Edit->Apply(plan);
    }
    return plan;
}

// The networks of node's children, "a b c".
std::string ChildrenText(const TPlanNode& node) {
    std::string text;
    for (const auto& child : node.Children)
        text += (text.empty() ? "" : " ") + NetworkText(child->Network);
    return text;
}

std::string RootsText(const TPlanDocument& plan) {
    std::string text;
    for (const auto& root : plan.Roots)
        text += (text.empty() ? "" : " ") + NetworkText(root->Network);
    return text;
}

TEST(AddRoots, KeepsIpv4FirstInAddressOrderAndRefusesOverlaps) {
    TPlanDocument plan = PlanOf({"2001:db8::/32", "192.168.0.0 255.255.0.0", "10.0.0.5/8"});
    EXPECT_EQ(RootsText(plan), "10.0.0.0/8 192.168.0.0/16 2001:db8::/32");
    TEditResult range = AddRoots(plan, "172.16.0.5-172.16.0.20");
    ASSERT_TRUE(range) << range.Refusal;
    EXPECT_EQ(range.Edit->Text(), "Přidat 172.16.0.5/32 až 172.16.0.20/32 (5 sítí)");
    ApplyRevertApply(plan, *range.Edit);
    EXPECT_EQ(RootsText(plan), "10.0.0.0/8 172.16.0.5/32 172.16.0.6/31 172.16.0.8/29 "
                               "172.16.0.16/30 172.16.0.20/32 192.168.0.0/16 2001:db8::/32");

    const struct {
        const char* Text;
        const char* Refusal;
    } refused[] = {
        {"10.1.0.0/16", "Síť 10.1.0.0/16 se překrývá s kořenem 10.0.0.0/8."},
        {"0.0.0.0/0", "Síť 0.0.0.0/0 se překrývá s kořenem 10.0.0.0/8."},
        {"2001:db8:1::/48", "Síť 2001:db8:1::/48 se překrývá s kořenem 2001:db8::/32."},
        {"11.0.0.0-12.0.0.0", nullptr}, // fits
    };
    for (const auto& row : refused) {
        SCOPED_TRACE(row.Text);
        const TEditResult result = AddRoots(plan, row.Text);
        if (row.Refusal) {
            EXPECT_FALSE(result);
            EXPECT_EQ(result.Refusal, row.Refusal);
        } else {
            EXPECT_TRUE(result) << result.Refusal;
        }
    }
    // The grammar's own message for text that is no network.
    const TEditResult bad = AddRoots(plan, "10.0.0.300/8");
    EXPECT_FALSE(bad);
    EXPECT_NE(bad.Refusal.find("10.0.0.300"), std::string::npos) << bad.Refusal;
}

TEST(Split, GivesAlignedChildrenAndRefusesWhatCannotBe) {
    const struct {
        const char* Root;
        int How; // 0 halves, 1 to length, 2 into parts, 3 nibble
        std::uint64_t Value;
        const char* Children; // the first three children and the count, or nullptr
        const char* Refusal;
    } rows[] = {
        {"10.0.0.0/8", 0, 0, "10.0.0.0/9 10.128.0.0/9 (2)", nullptr},
        {"10.0.0.0/24", 1, 26, "10.0.0.0/26 10.0.0.64/26 10.0.0.128/26 (4)", nullptr},
        {"10.0.0.0/24", 2, 8, "10.0.0.0/27 10.0.0.32/27 10.0.0.64/27 (8)", nullptr},
        {"10.0.0.0/31", 0, 0, "10.0.0.0/32 10.0.0.1/32 (2)", nullptr},
        {"0.0.0.0/0", 0, 0, "0.0.0.0/1 128.0.0.0/1 (2)", nullptr},
        {"2001:db8::/48", 3, 0, "2001:db8::/52 2001:db8:0:1000::/52 2001:db8:0:2000::/52 (16)",
         nullptr},
        {"2001:db8::/50", 3, 0, "2001:db8::/52 2001:db8:0:1000::/52 2001:db8:0:2000::/52 (4)",
         nullptr},
        {"::/0", 0, 0, ":: /1 8000::/1 (2)", nullptr},
        {"ffff:ffff:ffff:ffff:ffff:ffff:ffff:fffe/127", 0, 0,
         "ffff:ffff:ffff:ffff:ffff:ffff:ffff:fffe/128 ffff:ffff:ffff:ffff:ffff:ffff:ffff:ffff/128 "
         "(2)",
         nullptr},
        {"10.0.0.0/24", 2, 6, nullptr, "Počet dílů musí být mocnina dvou: nejbližší jsou 4 a 8."},
        {"10.0.0.0/24", 2, 1, nullptr, "Síť lze rozdělit nejméně na 2 díly."},
        {"::/0", 2, 18446744073709551615u, nullptr,
         "Počet dílů musí být mocnina dvou: nejbližší je 9 223 372 036 854 775 808."},
        {"10.0.0.0/30", 2, 8, nullptr,
         "Síť 10.0.0.0/30 nemá 8 adres, na tolik dílů ji nelze rozdělit."},
        {"10.0.0.0/32", 0, 0, nullptr, "Síť 10.0.0.0/32 je jediná adresa; dál ji rozdělit nelze."},
        {"2001:db8::1/128", 3, 0, nullptr,
         "Síť 2001:db8::1/128 je jediná adresa; dál ji rozdělit nelze."},
        {"2001:db8::/126", 3, 0, "2001:db8::/128 2001:db8::1/128 2001:db8::2/128 (4)", nullptr},
        {"10.0.0.0/24", 1, 24, nullptr,
         "Síť 10.0.0.0/24 nelze rozdělit na /24: délka prefixu podsítí musí být od 25 do 32."},
        {"10.0.0.0/8", 1, 32, nullptr,
         "Rozdělení 10.0.0.0/8 na /32 by dalo 2^24 sítí; najednou nejvýš 1 048 576."},
        {"2001:db8::/64", 1, 128, nullptr,
         "Rozdělení 2001:db8::/64 na /128 by dalo 2^64 sítí; najednou nejvýš 1 048 576."},
        {"10.0.0.0/8", 3, 0, nullptr, "Na hranici půlbajtu se dělí jen sítě IPv6."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.Root) + " " + std::to_string(row.How) + " " +
                     std::to_string(row.Value));
        TPlanDocument plan = PlanOf({row.Root});
        TPlanNode& node = *plan.Roots.front();
        TEditResult split = row.How == 0 ? SplitHalves(plan, node)
                            : row.How == 1
                                ? SplitToLength(plan, node, static_cast<std::uint32_t>(row.Value))
                            : row.How == 2 ? SplitIntoParts(plan, node, row.Value)
                                           : SplitOnNibble(plan, node);
        if (!row.Children) {
            EXPECT_FALSE(split);
            EXPECT_EQ(split.Refusal, row.Refusal);
            continue;
        }
        ASSERT_TRUE(split) << split.Refusal;
        ApplyRevertApply(plan, *split.Edit);
        std::string shown;
        for (std::size_t i = 0; i < 3 && i < node.Children.size(); ++i)
            shown += NetworkText(node.Children[i]->Network) + " ";
        shown += "(" + std::to_string(node.Children.size()) + ")";
        std::string expected = row.Children;
        if (expected.starts_with(":: /1"))
            expected.replace(0, 5, "::/1");
        EXPECT_EQ(shown, expected);
        // A split network is split once: joining comes first.
        EXPECT_FALSE(SplitHalves(plan, node));
    }
}

TEST(Split, SlashEightIntoItsSlash24sAndBackMovesTheSameNodes) {
    TPlanDocument plan = PlanOf({"10.0.0.0/8"});
    TPlanNode& root = *plan.Roots.front();
    TEditResult split = SplitToLength(plan, root, 24);
    ASSERT_TRUE(split);
    EXPECT_EQ(split.Edit->Text(), "Rozdělit 10.0.0.0/8 na /24");
    TCheckingObserver observer;
    plan.SetObserver(&observer);
    split.Edit->Apply(plan);
    ASSERT_EQ(root.Children.size(), 65536u);
    EXPECT_EQ(NetworkText(root.Children.back()->Network), "10.255.255.0/24");
    EXPECT_EQ(TreeFaults(plan), "");
    const TPlanNode* last = root.Children.back().get();
    split.Edit->Revert(plan);
    EXPECT_TRUE(root.Children.empty());
    split.Edit->Apply(plan);
    // Redone with the very nodes undone: moved, not made again.
    EXPECT_EQ(root.Children.back().get(), last);
    EXPECT_EQ(last->Parent, &root);
    // One row change each time: a view is told once, not 65,536 times.
    EXPECT_EQ(observer.Calls, 3);
    EXPECT_EQ(observer.Faults, "");
}

TEST(Join, KeepsEveryNoteAndColourAndUndoRestoresTheChildren) {
    TPlanDocument plan = PlanOf({"10.0.0.0/22"});
    TPlanNode& root = *plan.Roots.front();
    Do(plan, SplitToLength(plan, root, 24));
    Do(plan, SetNote(plan, root, "pobočka Brno"));
    Do(plan, SetNote(plan, *FindNode(plan, "10.0.1.0/24"), "kancelář"));
    Do(plan, SplitHalves(plan, *FindNode(plan, "10.0.2.0/24")));
    Do(plan, SetNote(plan, *FindNode(plan, "10.0.2.128/25"), "tiskárny\nv 1. patře"));
    Do(plan, SetColour(plan, *FindNode(plan, "10.0.2.0/25"), 0x336699));
    TEditResult join = Join(plan, root);
    ASSERT_TRUE(join) << join.Refusal;
    EXPECT_EQ(join.Edit->Text(), "Spojit podsítě 10.0.0.0/22");
    ApplyRevertApply(plan, *join.Edit);
    EXPECT_TRUE(root.Children.empty());
    EXPECT_EQ(root.Note,
              "pobočka Brno\n10.0.1.0/24: kancelář\n10.0.2.128/25: tiskárny\nv 1. patře");
    EXPECT_EQ(root.Colour, 0x336699u);
    EXPECT_TRUE(root.Used);
    join.Edit->Revert(plan);
    EXPECT_EQ(root.Note, "pobočka Brno");
    EXPECT_FALSE(root.Colour);
    EXPECT_FALSE(root.Used);
    EXPECT_EQ(FindNode(plan, "10.0.1.0/24")->Note, "kancelář");
    EXPECT_EQ(Join(plan, *FindNode(plan, "10.0.0.0/24")).Refusal,
              "Síť 10.0.0.0/24 nemá podsítě ke spojení.");
}

TEST(Delete, RootLeavesOtherNodesBecomeFreeWithoutMerging) {
    TPlanDocument plan = PlanOf({"10.0.0.0/24", "2001:db8::/48"});
    TPlanNode& root = *plan.Roots.front();
    Do(plan, SplitToLength(plan, root, 26));
    TPlanNode& second = *FindNode(plan, "10.0.0.64/26");
    Do(plan, SetNote(plan, second, "servery"));
    Do(plan, SplitHalves(plan, second));
    TEditResult freed = Delete(plan, second);
    ASSERT_TRUE(freed) << freed.Refusal;
    ApplyRevertApply(plan, *freed.Edit);
    EXPECT_EQ(ChildrenText(root), "10.0.0.0/26 10.0.0.64/26 10.0.0.128/26 10.0.0.192/26");
    EXPECT_TRUE(second.Note.empty());
    EXPECT_TRUE(second.Children.empty());
    EXPECT_EQ(Delete(plan, second).Refusal, "Síť 10.0.0.64/26 je už volná.");

    TEditResult gone = Delete(plan, *plan.Roots.back());
    ASSERT_TRUE(gone);
    ApplyRevertApply(plan, *gone.Edit);
    EXPECT_EQ(RootsText(plan), "10.0.0.0/24");
}

TEST(Values, NoteColourAndRuleAreUndoneAndAnEqualValueIsNoEdit) {
    TPlanDocument plan = PlanOf({"10.0.0.0/24"});
    TPlanNode& root = *plan.Roots.front();
    TEditResult note = SetNote(plan, root, "Žluťoučký kůň 🐎");
    ASSERT_TRUE(note);
    EXPECT_EQ(note.Edit->Text(), "Upravit poznámku u 10.0.0.0/24");
    ApplyRevertApply(plan, *note.Edit);
    EXPECT_EQ(root.Note, "Žluťoučký kůň 🐎");
    const TEditResult same = SetNote(plan, root, "Žluťoučký kůň 🐎");
    EXPECT_FALSE(same);
    EXPECT_EQ(same.Refusal, "");
    TEditResult colour = SetColour(plan, root, 0xff0000);
    ASSERT_TRUE(colour);
    EXPECT_EQ(colour.Edit->Text(), "Změnit barvu u 10.0.0.0/24");
    ApplyRevertApply(plan, *colour.Edit);
    TEditResult rule = SetReserve(plan, THostReservation::Azure);
    ASSERT_TRUE(rule);
    ApplyRevertApply(plan, *rule.Edit);
    EXPECT_EQ(plan.Reserve, THostReservation::Azure);
    EXPECT_EQ(plan.Roots.front().get(), &root);
}

// The placed networks of a run of `sitomer-cli --plan`, its free rest left out.
std::vector<std::string> CliPlaced(const std::string& arguments) {
    const std::string command = std::string("ulimit -f 64; ") + SITOMER_CLI_PATH +
                                " --fields request,network,prefix " + arguments + " 2>/dev/null";
    std::vector<std::string> placed;
    FILE* out = popen(command.c_str(), "r");
    if (!out)
        return placed;
    char line[256];
    while (placed.size() < 1000 && std::fgets(line, sizeof line, out)) {
        std::string text(line);
        if (!text.empty() && text.back() == '\n')
            text.pop_back();
        const std::size_t tab = text.find('\t');
        const std::size_t second = text.find('\t', tab + 1);
        if (tab == std::string::npos || second == std::string::npos || tab == 0)
            continue; // free space: no request
        placed.push_back(text.substr(tab + 1, second - tab - 1) + "/" + text.substr(second + 1));
    }
    pclose(out);
    return placed;
}

TEST(Place, AnswersAsTheCommandLinePlansOnTheSameRequests) {
    const struct {
        const char* Network;
        const char* Reserve;
        std::vector<TPlanRequest> Requests; // largest first, as the command line places them
        const char* CliRequests;
    } rows[] = {
        {"10.0.0.0/24", "standard", {{50, 0}, {20, 0}, {10, 0}}, "50,20,10"},
        {"10.0.0.0/24", "azure", {{50, 0}, {20, 0}, {10, 0}}, "50,20,10"},
        {"10.0.0.0/24", "aws", {{50, 0}, {20, 0}, {10, 0}}, "50,20,10"},
        {"10.0.0.0/24", "gcp", {{60, 0}, {0, 27}, {1, 0}}, "60,/27,1"},
        {"10.0.0.0/24", "oci", {{100, 0}, {0, 26}, {2, 0}}, "100,/26,2"},
        {"10.8.0.0/13", "standard", {{200000, 0}, {0, 16}, {254, 0}}, "200000,/16,254"},
        {"2001:db8::/48", "standard", {{0, 52}, {0, 56}, {0, 64}}, "/52,/56,/64"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.Network) + " " + row.Reserve);
        TPlanDocument plan = PlanOf({row.Network});
        plan.Reserve = *ReservationOfName(row.Reserve);
        TPlanNode& root = *plan.Roots.front();
        std::vector<std::string> placed;
        for (const TPlanRequest& request : row.Requests) {
            TEditResult place = Place(plan, root, request, "a");
            ASSERT_TRUE(place) << place.Refusal;
            ApplyRevertApply(plan, *place.Edit);
        }
        // The placed networks are the used leaves; every other leaf is free.
        const auto collect = [&](const auto& self, const TPlanNode& node) -> void {
            if (node.Used)
                placed.push_back(NetworkText(node.Network));
            for (const auto& child : node.Children)
                self(self, *child);
        };
        collect(collect, root);
        std::vector<std::string> expected =
            CliPlaced(std::string("--reserve ") + row.Reserve + " --plan " + row.CliRequests + " " +
                      row.Network);
        std::sort(expected.begin(), expected.end());
        std::sort(placed.begin(), placed.end());
        EXPECT_EQ(placed, expected);
    }
}

TEST(Place, FillsTheDeepestFreeNodeAndGoesAroundTakenOnes) {
    TPlanDocument plan = PlanOf({"10.0.0.0/24"});
    TPlanNode& root = *plan.Roots.front();
    Do(plan, SplitToLength(plan, root, 26));
    Do(plan, SetNote(plan, *FindNode(plan, "10.0.0.0/26"), "obsazeno"));
    Do(plan, SetColour(plan, *FindNode(plan, "10.0.0.64/26"), 0x00ff00));
    // A /28 lands in the first free /26, which is divided into it and the fewest rest.
    TEditResult small = Place(plan, root, {10, 0}, "kamery");
    ASSERT_TRUE(small) << small.Refusal;
    EXPECT_EQ(small.Edit->Text(), "Umístit 10.0.0.64/28 do 10.0.0.0/24");
    ApplyRevertApply(plan, *small.Edit);
    EXPECT_EQ(ChildrenText(*FindNode(plan, "10.0.0.64/26")),
              "10.0.0.64/28 10.0.0.80/28 10.0.0.96/27");
    EXPECT_EQ(FindNode(plan, "10.0.0.64/28")->Note, "kamery");
    // A /25 covers the two free /26 at the end whole: they give way to it.
    TEditResult large = Place(plan, root, {0, 25});
    ASSERT_TRUE(large) << large.Refusal;
    ApplyRevertApply(plan, *large.Edit);
    EXPECT_EQ(ChildrenText(root), "10.0.0.0/26 10.0.0.64/26 10.0.0.128/25");
    // Nothing is left for another /26.
    EXPECT_EQ(Place(plan, root, {0, 26}).Refusal, "Podsíť /26 se do 10.0.0.0/24 nevejde.");
    // A whole free leaf becomes the placed network itself.
    TPlanDocument whole = PlanOf({"192.168.1.0/24"});
    TEditResult all = Place(whole, *whole.Roots.front(), {200, 0});
    ASSERT_TRUE(all) << all.Refusal;
    ApplyRevertApply(whole, *all.Edit);
    EXPECT_TRUE(whole.Roots.front()->Used);
    EXPECT_TRUE(whole.Roots.front()->Children.empty());
    EXPECT_EQ(Place(whole, *whole.Roots.front(), {0, 26}).Refusal,
              "Síť 192.168.1.0/24 je použitá celá; chcete-li v ní plánovat, rozdělte ji.");
}

TEST(Place, RefusesWhatTheRuleOrTheFamilyDoesNotGive) {
    TPlanDocument plan = PlanOf({"10.0.0.0/16", "2001:db8::/48"});
    plan.Reserve = THostReservation::Azure;
    EXPECT_EQ(Place(plan, *plan.Roots.front(), {0, 30}).Refusal,
              "Azure dává podsítě /2 až /29, ne /30.");
    EXPECT_EQ(Place(plan, *plan.Roots.back(), {5, 0}).Refusal,
              "Podsíť IPv6 se zadává délkou prefixu /N.");
    EXPECT_EQ(Place(plan, *plan.Roots.front(), {70000, 0}).Refusal,
              "Podsíť pro 70 000 hostitelů se do 10.0.0.0/16 nevejde.");
    // Azure's smallest subnet is a /29 even for one host.
    TEditResult one = Place(plan, *plan.Roots.front(), {1, 0});
    ASSERT_TRUE(one);
    EXPECT_EQ(one.Edit->Text(), "Umístit 10.0.0.0/29 do 10.0.0.0/16");
}

} // namespace

namespace {

// Every node of the plan, parents first.
std::vector<TPlanNode*> AllNodes(TPlanDocument& plan) {
    std::vector<TPlanNode*> nodes;
    const auto walk = [&](const auto& self, TPlanNode& node) -> void {
        nodes.push_back(&node);
        for (auto& child : node.Children)
            self(self, *child);
    };
    for (auto& root : plan.Roots)
        walk(walk, *root);
    return nodes;
}

// Random runs of every edit, as an undo stack drives them: edits applied, some undone and
// redone, new edits after undoing (the undone ones dropped), and at the end everything undone
// back to the first plan. The tree's invariants hold after every step.
TEST(Edits, RandomRunsKeepTheTreeAndUndoToTheStart) {
    std::mt19937 engine(7);
    const auto random = [&engine] { return static_cast<std::uint32_t>(engine()); };
    for (int run = 0; run < 20; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        TPlanDocument plan = PlanOf({"10.0.0.0/16", "192.168.0.0/24", "2001:db8::/48"});
        TCheckingObserver observer;
        plan.SetObserver(&observer);
        const std::string start = PlanDump(plan);
        std::vector<std::unique_ptr<TPlanEdit>> done, undone;
        for (int step = 0; step < 150; ++step) {
            const unsigned what = random() % 10;
            if (what == 0 && !done.empty()) {
                done.back()->Revert(plan);
                undone.push_back(std::move(done.back()));
                done.pop_back();
            } else if (what == 1 && !undone.empty()) {
                undone.back()->Apply(plan);
                done.push_back(std::move(undone.back()));
                undone.pop_back();
            } else {
                const std::vector<TPlanNode*> nodes = AllNodes(plan);
                if (nodes.empty())
                    break;
                TPlanNode& node = *nodes[random() % nodes.size()];
                const bool ip4 = node.Network.Family == TFamily::Ip4;
                TEditResult edit;
                switch (what) {
                case 2:
                    edit = SplitHalves(plan, node);
                    break;
                case 3:
                    edit = SplitToLength(plan, node, node.Network.Length + 1 + random() % 4);
                    break;
                case 4:
                    edit = Join(plan, node);
                    break;
                case 5:
                case 6:
                    edit = ip4 ? Place(plan, node, {1 + random() % 300, 0}, "p")
                               : Place(plan, node, {0, node.Network.Length + random() % 20});
                    break;
                case 7:
                    edit = SetNote(plan, node, "n" + std::to_string(step));
                    break;
                case 8:
                    edit = SetColour(plan, node, random() % 0x1000000);
                    break;
                default:
                    edit = node.Parent
                               ? Delete(plan, node)
                               : SetReserve(plan, static_cast<THostReservation>(random() % 5));
                    break;
                }
                if (!edit)
                    continue;
                edit.Edit->Apply(plan);
                done.push_back(std::move(edit.Edit));
                undone.clear();
            }
            ASSERT_EQ(TreeFaults(plan), "") << "step " << step;
        }
        while (!done.empty()) {
            done.back()->Revert(plan);
            done.pop_back();
            ASSERT_EQ(TreeFaults(plan), "");
        }
        EXPECT_EQ(PlanDump(plan), start);
        EXPECT_GT(observer.Calls, 100); // the run did change the plan, many times
        EXPECT_EQ(observer.Faults, "");
        plan.SetObserver(nullptr);
    }
}

} // namespace
