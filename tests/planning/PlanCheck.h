// What every test of the planner's model checks of a plan after each change: the tree's
// invariants, the observer's calls, and a text of the whole plan to compare states.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "AddressSets.h"
#include "PlanEdits.h"
#include "PlanText.h"

/// The faults of plan's tree, one a line; empty when it keeps every invariant: roots IPv4
/// first then IPv6, in address order, disjoint; every network's host bits zero; children in
/// order, disjoint, covering their parent exactly; Parent links.
inline std::string TreeFaults(const TPlanDocument& plan) {
    std::string faults;
    const auto fault = [&](const TPlanNode& node, const char* what) {
        faults += NetworkText(node.Network) + ": " + what + "\n";
    };
    const auto check = [&](const auto& self, const TPlanNode& node,
                           const TPlanNode* parent) -> void {
        if (node.Parent != parent)
            fault(node, "Parent link");
        const TPlanNetwork& n = node.Network;
        if (n.Length > n.MaxLength() || (n.Family == TFamily::Ip4 && n.Address.High != 0) ||
            (n.Address & ~Ip6MaskOfLength(n.Length + (n.Family == TFamily::Ip4 ? 96u : 0u))) !=
                TIp6Address{})
            fault(node, "not a network");
        if (node.Children.empty())
            return;
        if (node.Children.front()->Network.Address != n.Address)
            fault(node, "first child does not start it");
        if (node.Children.back()->Network.Last() != n.Last())
            fault(node, "last child does not end it");
        for (std::size_t i = 0; i < node.Children.size(); ++i) {
            const TPlanNode& child = *node.Children[i];
            if (!n.Contains(child.Network) || child.Network == n)
                fault(child, "not inside its parent");
            if (i > 0 &&
                AddressStep::Next(node.Children[i - 1]->Network.Last()) != child.Network.Address)
                fault(child, "not right after the child before it");
            self(self, child, &node);
        }
    };
    for (std::size_t i = 0; i < plan.Roots.size(); ++i) {
        if (i > 0 && !(plan.Roots[i - 1]->Network < plan.Roots[i]->Network &&
                       !plan.Roots[i - 1]->Network.Overlaps(plan.Roots[i]->Network)))
            fault(*plan.Roots[i], "root out of order or overlapping");
        check(check, *plan.Roots[i], nullptr);
    }
    return faults;
}

/// The whole plan as text, a node a line, indented by depth: network, used, colour, note.
inline std::string PlanDump(const TPlanDocument& plan) {
    std::string text = std::string(RuleOf(plan.Reserve).Name) + "\n";
    const auto dump = [&](const auto& self, const TPlanNode& node, std::size_t depth) -> void {
        text.append(2 * depth, ' ');
        text += NetworkText(node.Network);
        if (node.Used)
            text += " used";
        if (node.Colour)
            text += " #" + std::to_string(*node.Colour);
        if (!node.Note.empty())
            text += " [" + node.Note + "]";
        text += '\n';
        for (const auto& child : node.Children)
            self(self, *child, depth + 1);
    };
    for (const auto& root : plan.Roots)
        dump(dump, *root, 0);
    return text;
}

/// Counts the observer's calls and checks that they come in pairs, with rows that exist.
class TCheckingObserver final : public TPlanObserver {
public:
    int Calls = 0;
    std::string Faults;

    void BeginRemove(const TPlanNode*, std::size_t, std::size_t count) override { Begin(count); }
    void EndRemove() override { End(); }
    void BeginInsert(const TPlanNode*, std::size_t, std::size_t count) override { Begin(count); }
    void EndInsert() override { End(); }
    void Changed(const TPlanNode&) override {
        if (FOpen)
            Faults += "change inside a row change\n";
        ++Calls;
    }
    void BeginReset() override { Begin(1); }
    void EndReset() override { End(); }

private:
    void Begin(std::size_t count) {
        if (FOpen)
            Faults += "nested begin\n";
        if (count == 0)
            Faults += "empty range of rows\n";
        FOpen = true;
        ++Calls;
    }
    void End() {
        if (!FOpen)
            Faults += "end without begin\n";
        FOpen = false;
    }
    bool FOpen = false;
};

/// Applies edit, reverts it and applies it again, checking the invariants and the observer
/// at each step and that the revert gives back exactly the plan before.
inline void ApplyRevertApply(TPlanDocument& plan, TPlanEdit& edit) {
    TCheckingObserver observer;
    plan.SetObserver(&observer);
    const std::string before = PlanDump(plan);
    edit.Apply(plan);
    EXPECT_EQ(TreeFaults(plan), "");
    const std::string after = PlanDump(plan);
    edit.Revert(plan);
    EXPECT_EQ(TreeFaults(plan), "");
    EXPECT_EQ(PlanDump(plan), before);
    edit.Apply(plan);
    EXPECT_EQ(TreeFaults(plan), "");
    EXPECT_EQ(PlanDump(plan), after);
    EXPECT_EQ(observer.Faults, "");
    EXPECT_GT(observer.Calls, 0);
    plan.SetObserver(nullptr);
}

/// The node of the plan whose network's text is text.
inline TPlanNode* FindNode(TPlanDocument& plan, std::string_view text) {
    TPlanNode* found = nullptr;
    const auto find = [&](const auto& self, TPlanNode& node) -> void {
        if (NetworkText(node.Network) == text)
            found = &node;
        for (auto& child : node.Children)
            if (!found)
                self(self, *child);
    };
    for (auto& root : plan.Roots)
        if (!found)
            find(find, *root);
    return found;
}

/// Makes an edit that must be made, and applies it.
inline void Do(TPlanDocument& plan, TEditResult result) {
    ASSERT_TRUE(result) << result.Refusal;
    result.Edit->Apply(plan);
    ASSERT_EQ(TreeFaults(plan), "");
}
