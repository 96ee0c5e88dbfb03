#include "PlanImport.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "AddressList.h"
#include "AddressSets.h"
#include "PlanText.h"
#include "SysUtils.h"

namespace {

// One network of the list, where it was written and its note.
struct TImported {
    TPlanNetwork Network;
    std::uint32_t Line = 0;
    std::string Note;
};

void AddNetworks(const TListEntry& read, std::vector<TImported>& imported) {
    const auto add = [&](TFamily family, const TIp6Address& address, std::uint32_t length) {
        imported.push_back({{family, address, static_cast<std::uint8_t>(length)},
                            read.Line,
                            std::string(read.Comment)});
    };
    const TAddressEntry& entry = read.Entry;
    switch (entry.Kind) {
    case TEntryKind::Ip4Network:
        add(TFamily::Ip4, {0, entry.Ip4.Network()}, entry.Ip4.Length);
        break;
    case TEntryKind::Ip6Network:
        add(TFamily::Ip6, entry.Ip6.Network(), entry.Ip6.Length);
        break;
    case TEntryKind::Ip4Range:
        ForEachNetworkOfRange(entry.Range4, [&](std::uint32_t address, std::uint32_t length) {
            add(TFamily::Ip4, {0, address}, length);
        });
        break;
    case TEntryKind::Ip6Range:
        ForEachNetworkOfRange(entry.Range6, [&](const TIp6Address& address, std::uint32_t length) {
            add(TFamily::Ip6, address, length);
        });
        break;
    }
}

// The root that overlaps network, or nullptr.
const TPlanNode* OverlappingRoot(const TPlanDocument& plan, const TPlanNetwork& network) {
    const auto at =
        std::upper_bound(plan.Roots.begin(), plan.Roots.end(), network,
                         [](const TPlanNetwork& n, const std::unique_ptr<TPlanNode>& root) {
                             return n < root->Network;
                         });
    // Roots are disjoint aligned networks: only the one before network's place, or the one at
    // it (network holding it), can overlap it.
    if (at != plan.Roots.begin() && (*std::prev(at))->Network.Overlaps(network))
        return std::prev(at)->get();
    if (at != plan.Roots.end() && (*at)->Network.Overlaps(network))
        return at->get();
    return nullptr;
}

// A used node of the subtree at node (node included) that overlaps network, or nullptr.
const TPlanNode* TakenOverlap(const TPlanNode& node, const TPlanNetwork& network) {
    if (!node.Network.Overlaps(network))
        return nullptr;
    if (node.Used || !node.Note.empty())
        return &node;
    for (const auto& child : node.Children)
        if (const TPlanNode* found = TakenOverlap(*child, network))
            return found;
    return nullptr;
}

// Inserts one root at its place, and takes it back.
class TInsertRootEdit final : public TPlanEdit {
public:
    explicit TInsertRootEdit(std::unique_ptr<TPlanNode> root) : FRoot(root.get()) {
        FTaken.push_back(std::move(root));
    }
    void Apply(TPlanDocument& plan) override {
        plan.Insert(nullptr, Row(plan), std::move(FTaken));
        FTaken.clear();
    }
    void Revert(TPlanDocument& plan) override {
        FTaken = plan.Take(nullptr, RowOf(plan, *FRoot), 1);
    }
    std::string Text() const override { return "Přidat " + NetworkText(FRoot->Network); }

private:
    std::size_t Row(const TPlanDocument& plan) const {
        const auto at = std::lower_bound(plan.Roots.begin(), plan.Roots.end(), FRoot->Network,
                                         [](const std::unique_ptr<TPlanNode>& root,
                                            const TPlanNetwork& n) { return root->Network < n; });
        return static_cast<std::size_t>(at - plan.Roots.begin());
    }

    TPlanNode* FRoot;
    std::vector<std::unique_ptr<TPlanNode>> FTaken;
};

// The import: its steps are made at the first Apply, each on the tree the step before left
// (they are known to fit: the entries were checked), then applied and reverted in order.
class TImportEdit final : public TPlanEdit {
public:
    TImportEdit(std::vector<TPlanNetwork> roots, std::vector<TImported> imported, std::string text)
        : FRoots(std::move(roots)), FImported(std::move(imported)), FText(std::move(text)) {}
    void Apply(TPlanDocument& plan) override {
        if (FSteps.empty()) {
            for (const TPlanNetwork& network : FRoots) {
                auto node = std::make_unique<TPlanNode>();
                node->Network = network;
                Step(plan, std::make_unique<TInsertRootEdit>(std::move(node)));
            }
            // Every entry lies in a root now.
            for (TImported& entry : FImported) {
                auto& root = const_cast<TPlanNode&>(*OverlappingRoot(plan, entry.Network));
                Step(plan, PlaceAt(root, entry.Network, std::move(entry.Note)));
            }
            FRoots.clear();
            FImported.clear();
            return;
        }
        for (auto& step : FSteps)
            step->Apply(plan);
    }
    void Revert(TPlanDocument& plan) override {
        for (auto step = FSteps.rbegin(); step != FSteps.rend(); ++step)
            (*step)->Revert(plan);
    }
    std::string Text() const override { return FText; }

private:
    void Step(TPlanDocument& plan, std::unique_ptr<TPlanEdit> step) {
        step->Apply(plan);
        FSteps.push_back(std::move(step));
    }

    std::vector<TPlanNetwork> FRoots; ///< until the first Apply
    std::vector<TImported> FImported; ///< until the first Apply
    std::vector<std::unique_ptr<TPlanEdit>> FSteps;
    std::string FText;
};

std::string Where(std::string_view name, std::uint32_t line) {
    return std::string(name) + ":" + std::to_string(line);
}

} // namespace

TEditResult ImportList(const TPlanDocument& plan, int fd, std::string_view name) {
    std::vector<TImported> imported;
    try {
        ReadListEntries(fd, name, [&](const TListEntry& entry) {
            AddNetworks(entry, imported);
            if (imported.size() > MostSplitNetworks)
                throw Exception(std::string(name) + ":" + std::to_string(entry.Line) +
                                ": Seznam má víc než " + GroupedNumber(MostSplitNetworks) +
                                " sítí.");
        });
    } catch (const Exception& e) {
        return {nullptr, e.Message()};
    }
    if (imported.empty())
        return {nullptr, std::string(name) + ": Seznam neobsahuje žádnou síť."};

    std::vector<std::string> faults;
    std::size_t more = 0;
    const auto fault = [&](std::string text) {
        if (faults.size() < MostImportFaults)
            faults.push_back(std::move(text));
        else
            ++more;
    };
    // Overlaps among the entries: in address order an entry can only overlap (lie in) the
    // one before it that reaches furthest.
    std::vector<std::size_t> order(imported.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return imported[a].Network < imported[b].Network;
    });
    std::size_t reach = order.front();
    for (std::size_t k = 1; k < order.size(); ++k) {
        const TImported& entry = imported[order[k]];
        const TImported& before = imported[reach];
        if (before.Network.Overlaps(entry.Network)) {
            // Named at the later line, the earlier one in brackets.
            const bool entryLater = entry.Line >= before.Line;
            const TImported& later = entryLater ? entry : before;
            const TImported& earlier = entryLater ? before : entry;
            fault(Where(name, later.Line) + ": " + NetworkText(later.Network) + " se překrývá s " +
                  NetworkText(earlier.Network) + " (" + Where(name, earlier.Line) + ").");
        }
        if (!before.Network.Overlaps(entry.Network) || entry.Network.Last() > before.Network.Last())
            reach = order[k];
    }
    // Against the plan: a used network, or a root the entry does not lie in.
    for (const TImported& entry : imported) {
        const TPlanNode* root = OverlappingRoot(plan, entry.Network);
        if (!root)
            continue;
        if (!root->Network.Contains(entry.Network)) {
            fault(Where(name, entry.Line) + ": " + NetworkText(entry.Network) +
                  " přesahuje kořen " + NetworkText(root->Network) + ".");
        } else if (root->Used && root->Children.empty()) {
            fault(Where(name, entry.Line) + ": " + NetworkText(entry.Network) +
                  " leží v použité síti " + NetworkText(root->Network) + ".");
        } else {
            for (const auto& child : root->Children)
                if (const TPlanNode* taken = TakenOverlap(*child, entry.Network)) {
                    fault(Where(name, entry.Line) + ": " + NetworkText(entry.Network) +
                          " se překrývá s použitou sítí " + NetworkText(taken->Network) + ".");
                    break;
                }
        }
    }
    if (!faults.empty()) {
        std::string refusal;
        for (const std::string& text : faults)
            refusal += text + "\n";
        if (more > 0)
            refusal += "… a " + GroupedNumber(more) + " dalších.\n";
        refusal.pop_back();
        return {nullptr, std::move(refusal)};
    }
    // Entries no root covers get roots: the fewest networks that cover them exactly (entries
    // that together make an aligned network share it as their root).
    std::vector<TIp4Range> uncovered4;
    std::vector<TIp6Range> uncovered6;
    for (const TImported& entry : imported) {
        if (OverlappingRoot(plan, entry.Network))
            continue;
        if (entry.Network.Family == TFamily::Ip4)
            uncovered4.push_back({static_cast<std::uint32_t>(entry.Network.Address.Low),
                                  static_cast<std::uint32_t>(entry.Network.Last().Low)});
        else
            uncovered6.push_back({entry.Network.Address, entry.Network.Last()});
    }
    MergeRanges(uncovered4);
    MergeRanges(uncovered6);
    std::vector<TPlanNetwork> roots;
    for (const TIp4Range& range : uncovered4)
        ForEachNetworkOfRange(range, [&](std::uint32_t address, std::uint32_t length) {
            roots.push_back({TFamily::Ip4, {0, address}, static_cast<std::uint8_t>(length)});
        });
    for (const TIp6Range& range : uncovered6)
        ForEachNetworkOfRange(range, [&](const TIp6Address& address, std::uint32_t length) {
            roots.push_back({TFamily::Ip6, address, static_cast<std::uint8_t>(length)});
        });
    const std::size_t count = imported.size();
    return {std::make_unique<TImportEdit>(std::move(roots), std::move(imported),
                                          "Importovat " + std::string(name) + " (" +
                                              std::to_string(count) +
                                              (count == 1   ? " síť)"
                                               : count <= 4 ? " sítě)"
                                                            : " sítí)")),
            {}};
}
