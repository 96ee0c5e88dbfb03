#include "PlanEdits.h"

#include <algorithm>
#include <bit>
#include <utility>
#include <vector>

#include "AddressSets.h"
#include "AddressText.h"
#include "PlanText.h"
#include "SysUtils.h"

namespace {

using TNodes = std::vector<std::unique_ptr<TPlanNode>>;

const TNodes& RowsOf(const TPlanDocument& plan, const TPlanNode* parent) noexcept {
    return parent ? parent->Children : plan.Roots;
}

// The index-th subnet of prefix length length in network.
TPlanNetwork SubnetAt(const TPlanNetwork& network, std::uint32_t length, std::uint64_t index) {
    TPlanNetwork subnet{network.Family, network.Address, static_cast<std::uint8_t>(length)};
    if (network.Family == TFamily::Ip4)
        subnet.Address.Low += index << (32 - length);
    else if (index != 0)
        subnet.Address = Ip6AddBlocks(network.Address, length, index);
    return subnet;
}

std::unique_ptr<TPlanNode> NodeOf(const TPlanNetwork& network) {
    auto node = std::make_unique<TPlanNode>();
    node->Network = network;
    return node;
}

// The fewest networks that cover first..last, of network's family, as free nodes.
void AppendRange(TNodes& nodes, TFamily family, const TIp6Address& first, const TIp6Address& last) {
    if (family == TFamily::Ip4) {
        const TIp4Range range{static_cast<std::uint32_t>(first.Low),
                              static_cast<std::uint32_t>(last.Low)};
        ForEachNetworkOfRange(range, [&](std::uint32_t address, std::uint32_t length) {
            nodes.push_back(
                NodeOf({TFamily::Ip4, {0, address}, static_cast<std::uint8_t>(length)}));
        });
    } else {
        ForEachNetworkOfRange(
            TIp6Range{first, last}, [&](const TIp6Address& address, std::uint32_t length) {
                nodes.push_back(NodeOf({TFamily::Ip6, address, static_cast<std::uint8_t>(length)}));
            });
    }
}

TIp6Address Before(const TPlanNetwork& network) noexcept {
    return AddressStep::Previous(network.Address);
}
TIp6Address After(const TPlanNetwork& network) noexcept {
    // IPv4 addresses live in Low, where + 1 past 255.255.255.255 is never asked for.
    return AddressStep::Next(network.Last());
}

// A node is taken space for placing when it is used or carries a note.
bool IsTaken(const TPlanNode& node) noexcept {
    return node.Used || !node.Note.empty();
}

// Calls visit(node) for every node below node, in address order, parents before children.
template <class TVisit> void ForEachBelow(const TPlanNode& node, TVisit&& visit) {
    for (const auto& child : node.Children) {
        visit(*child);
        ForEachBelow(*child, visit);
    }
}

// The first colour below node, in address order.
std::optional<std::uint32_t> FirstColourBelow(const TPlanNode& node) {
    std::optional<std::uint32_t> colour;
    ForEachBelow(node, [&](const TPlanNode& below) {
        if (!colour && below.Colour)
            colour = below.Colour;
    });
    return colour;
}

// The values a node carries, saved to be restored.
struct TNodeValues {
    std::string Note;
    std::optional<std::uint32_t> Colour;
    bool Used = false;

    static TNodeValues Of(const TPlanNode& node) { return {node.Note, node.Colour, node.Used}; }
    // Gives node these values through the primitives, only those that differ.
    void GiveTo(TPlanDocument& plan, TPlanNode& node) const {
        if (node.Note != Note)
            plan.SetNote(node, Note);
        if (node.Colour != Colour)
            plan.SetColour(node, Colour);
        if (node.Used != Used)
            plan.SetUsed(node, Used);
    }
};

// Every child of node taken, and nodes inserted as its children: no change told when there
// are none (a view's model refuses an empty range of rows).
TNodes TakeChildren(TPlanDocument& plan, TPlanNode& node) {
    if (node.Children.empty())
        return {};
    return plan.Take(&node, 0, node.Children.size());
}
void InsertChildren(TPlanDocument& plan, TPlanNode& node, TNodes& nodes) {
    if (!nodes.empty())
        plan.Insert(&node, 0, std::move(nodes));
    nodes.clear();
}

TEditResult Refused(std::string reason) {
    return {nullptr, std::move(reason)};
}

template <class TEdit, class... TArgs> TEditResult Made(TArgs&&... args) {
    return {std::make_unique<TEdit>(std::forward<TArgs>(args)...), {}};
}

// ---- adding roots

class TAddRootsEdit final : public TPlanEdit {
public:
    TAddRootsEdit(TNodes roots, std::string text)
        : FRoots(std::move(roots)), FText(std::move(text)) {}
    void Apply(TPlanDocument& plan) override {
        FCount = FRoots.size();
        const TPlanNetwork first = FRoots.front()->Network;
        plan.Insert(nullptr, LowerRow(plan, first), std::move(FRoots));
        FRoots.clear();
        FFirst = first;
    }
    void Revert(TPlanDocument& plan) override {
        FRoots = plan.Take(nullptr, LowerRow(plan, FFirst), FCount);
    }
    std::string Text() const override { return FText; }

private:
    static std::size_t LowerRow(const TPlanDocument& plan, const TPlanNetwork& network) {
        const auto at = std::lower_bound(plan.Roots.begin(), plan.Roots.end(), network,
                                         [](const std::unique_ptr<TPlanNode>& root,
                                            const TPlanNetwork& n) { return root->Network < n; });
        return static_cast<std::size_t>(at - plan.Roots.begin());
    }

    TNodes FRoots;
    TPlanNetwork FFirst;
    std::size_t FCount = 0;
    std::string FText;
};

// ---- splitting

class TSplitEdit final : public TPlanEdit {
public:
    TSplitEdit(TPlanNode& node, std::uint32_t length) : FNode(node), FLength(length) {}
    void Apply(TPlanDocument& plan) override {
        if (FChildren.empty()) {
            const std::uint64_t count = std::uint64_t{1} << (FLength - FNode.Network.Length);
            FChildren.reserve(count);
            for (std::uint64_t i = 0; i < count; ++i)
                FChildren.push_back(NodeOf(SubnetAt(FNode.Network, FLength, i)));
        }
        plan.Insert(&FNode, 0, std::move(FChildren));
        FChildren.clear();
    }
    void Revert(TPlanDocument& plan) override {
        FChildren = plan.Take(&FNode, 0, FNode.Children.size());
    }
    std::string Text() const override {
        return "Rozdělit " + NetworkText(FNode.Network) + " na /" + std::to_string(FLength);
    }

private:
    TPlanNode& FNode;
    std::uint32_t FLength;
    TNodes FChildren; ///< made at the first Apply, kept while reverted
};

// ---- joining

class TJoinEdit final : public TPlanEdit {
public:
    TJoinEdit(TPlanNode& node, TNodeValues joined)
        : FNode(node), FBefore(TNodeValues::Of(node)), FJoined(std::move(joined)) {}
    void Apply(TPlanDocument& plan) override {
        FChildren = TakeChildren(plan, FNode);
        FJoined.GiveTo(plan, FNode);
    }
    void Revert(TPlanDocument& plan) override {
        FBefore.GiveTo(plan, FNode);
        InsertChildren(plan, FNode, FChildren);
    }
    std::string Text() const override { return "Spojit podsítě " + NetworkText(FNode.Network); }

private:
    TPlanNode& FNode;
    TNodeValues FBefore, FJoined;
    TNodes FChildren; ///< the absorbed subtrees while applied
};

// ---- placing

// The placed network replaces rows First..First+Count-1 of Parent (free nodes it covers
// whole), or divides a free leaf Parent (Count 0), or is Parent itself (Parent a free leaf,
// or a node whose children are all free: they go).
class TPlaceEdit final : public TPlanEdit {
public:
    enum class TKind { DivideLeaf, ReplaceRows, WholeNode };

    TPlaceEdit(TKind kind, TPlanNode& parent, std::size_t first, std::size_t count, TNodes made,
               TNodeValues placed, std::string text)
        : FKind(kind), FParent(parent), FFirst(first), FCount(count), FMade(std::move(made)),
          FBefore(TNodeValues::Of(parent)), FPlaced(std::move(placed)), FText(std::move(text)) {}
    void Apply(TPlanDocument& plan) override {
        switch (FKind) {
        case TKind::DivideLeaf:
            FMadeCount = FMade.size();
            plan.Insert(&FParent, 0, std::move(FMade));
            break;
        case TKind::ReplaceRows:
            FTaken = plan.Take(&FParent, FFirst, FCount);
            FMadeCount = FMade.size();
            plan.Insert(&FParent, FFirst, std::move(FMade));
            break;
        case TKind::WholeNode:
            FTaken = TakeChildren(plan, FParent);
            FPlaced.GiveTo(plan, FParent);
            break;
        }
        FMade.clear();
    }
    void Revert(TPlanDocument& plan) override {
        switch (FKind) {
        case TKind::DivideLeaf:
            FMade = plan.Take(&FParent, 0, FMadeCount);
            break;
        case TKind::ReplaceRows:
            FMade = plan.Take(&FParent, FFirst, FMadeCount);
            plan.Insert(&FParent, FFirst, std::move(FTaken));
            break;
        case TKind::WholeNode:
            FBefore.GiveTo(plan, FParent);
            InsertChildren(plan, FParent, FTaken);
            break;
        }
        FTaken.clear();
    }
    std::string Text() const override { return FText; }

private:
    TKind FKind;
    TPlanNode& FParent;
    std::size_t FFirst, FCount;
    TNodes FMade; ///< the nodes made, while reverted
    std::size_t FMadeCount = 0;
    TNodes FTaken; ///< the nodes given way, while applied
    TNodeValues FBefore, FPlaced;
    std::string FText;
};

// ---- deleting and values

class TDeleteRootEdit final : public TPlanEdit {
public:
    explicit TDeleteRootEdit(TPlanNode& root) : FRoot(root) {}
    void Apply(TPlanDocument& plan) override {
        FRow = RowOf(plan, FRoot);
        FTaken = plan.Take(nullptr, FRow, 1);
    }
    void Revert(TPlanDocument& plan) override {
        plan.Insert(nullptr, FRow, std::move(FTaken));
        FTaken.clear();
    }
    std::string Text() const override { return "Odstranit " + NetworkText(FRoot.Network); }

private:
    TPlanNode& FRoot;
    std::size_t FRow = 0;
    TNodes FTaken;
};

class TFreeEdit final : public TPlanEdit {
public:
    explicit TFreeEdit(TPlanNode& node) : FNode(node), FBefore(TNodeValues::Of(node)) {}
    void Apply(TPlanDocument& plan) override {
        FChildren = TakeChildren(plan, FNode);
        TNodeValues{}.GiveTo(plan, FNode);
    }
    void Revert(TPlanDocument& plan) override {
        FBefore.GiveTo(plan, FNode);
        InsertChildren(plan, FNode, FChildren);
    }
    std::string Text() const override { return "Uvolnit " + NetworkText(FNode.Network); }

private:
    TPlanNode& FNode;
    TNodeValues FBefore;
    TNodes FChildren;
};

class TValuesEdit final : public TPlanEdit {
public:
    TValuesEdit(TPlanNode& node, TNodeValues after, std::string text)
        : FNode(node), FBefore(TNodeValues::Of(node)), FAfter(std::move(after)),
          FText(std::move(text)) {}
    void Apply(TPlanDocument& plan) override { FAfter.GiveTo(plan, FNode); }
    void Revert(TPlanDocument& plan) override { FBefore.GiveTo(plan, FNode); }
    std::string Text() const override { return FText; }

private:
    TPlanNode& FNode;
    TNodeValues FBefore, FAfter;
    std::string FText;
};

class TReserveEdit final : public TPlanEdit {
public:
    TReserveEdit(THostReservation before, THostReservation after)
        : FBefore(before), FAfter(after) {}
    void Apply(TPlanDocument& plan) override { Give(plan, FAfter); }
    void Revert(TPlanDocument& plan) override { Give(plan, FBefore); }
    std::string Text() const override {
        return "Pravidlo rezervace: " + std::string(RuleOf(FAfter).Caption);
    }

private:
    // The roots move into a plan of the other rule and back: one reset, no copies.
    static void Give(TPlanDocument& plan, THostReservation reserve) {
        TPlanDocument other;
        other.Reserve = reserve;
        other.Roots = std::move(plan.Roots);
        other.Unknown = std::move(plan.Unknown);
        plan.Reset(std::move(other));
    }

    THostReservation FBefore, FAfter;
};

// The networks of an address text, each with its host bits cleared.
std::vector<TPlanNetwork> NetworksOfText(std::string_view text) {
    TAddressEntry entry;
    ReadAddressText(text, OperandsPlace, entry);
    std::vector<TPlanNetwork> networks;
    switch (entry.Kind) {
    case TEntryKind::Ip4Network:
        networks.push_back(
            {TFamily::Ip4, {0, entry.Ip4.Network()}, static_cast<std::uint8_t>(entry.Ip4.Length)});
        break;
    case TEntryKind::Ip6Network:
        networks.push_back(
            {TFamily::Ip6, entry.Ip6.Network(), static_cast<std::uint8_t>(entry.Ip6.Length)});
        break;
    case TEntryKind::Ip4Range:
        ForEachNetworkOfRange(entry.Range4, [&](std::uint32_t address, std::uint32_t length) {
            networks.push_back({TFamily::Ip4, {0, address}, static_cast<std::uint8_t>(length)});
        });
        break;
    case TEntryKind::Ip6Range:
        ForEachNetworkOfRange(entry.Range6, [&](const TIp6Address& address, std::uint32_t length) {
            networks.push_back({TFamily::Ip6, address, static_cast<std::uint8_t>(length)});
        });
        break;
    }
    return networks;
}

std::string NetworksCount(std::size_t n) {
    return std::to_string(n) + (n >= 2 && n <= 4 ? " sítě" : " sítí");
}

TEditResult SplitLeaf(TPlanNode& node, std::uint32_t length) {
    const std::string name = NetworkText(node.Network);
    if (!node.Children.empty())
        return Refused("Síť " + name + " už je rozdělená; nejdřív spojte její podsítě.");
    if (node.Network.Length == node.Network.MaxLength())
        return Refused("Síť " + name + " je jediná adresa; dál ji rozdělit nelze.");
    if (length <= node.Network.Length || length > node.Network.MaxLength())
        return Refused("Síť " + name + " nelze rozdělit na /" + std::to_string(length) +
                       ": délka prefixu podsítí musí být od " +
                       std::to_string(node.Network.Length + 1) + " do " +
                       std::to_string(node.Network.MaxLength()) + ".");
    const std::uint32_t bits = length - node.Network.Length;
    if (bits > static_cast<std::uint32_t>(std::countr_zero(MostSplitNetworks)))
        return Refused("Rozdělení " + name + " na /" + std::to_string(length) + " by dalo 2^" +
                       std::to_string(bits) + " sítí; najednou nejvýš " +
                       GroupedNumber(MostSplitNetworks) + ".");
    return Made<TSplitEdit>(node, length);
}

} // namespace

std::size_t RowOf(const TPlanDocument& plan, const TPlanNode& node) noexcept {
    const TNodes& rows = RowsOf(plan, node.Parent);
    const auto at = std::lower_bound(rows.begin(), rows.end(), node.Network,
                                     [](const std::unique_ptr<TPlanNode>& row,
                                        const TPlanNetwork& n) { return row->Network < n; });
    return static_cast<std::size_t>(at - rows.begin());
}

TEditResult AddRoots(const TPlanDocument& plan, std::string_view text) {
    std::vector<TPlanNetwork> networks;
    try {
        networks = NetworksOfText(text);
    } catch (const Exception& e) {
        return Refused(e.Message());
    }
    if (networks.size() > MostSplitNetworks)
        return Refused("Rozsah dává příliš mnoho sítí.");
    for (const TPlanNetwork& network : networks)
        for (const auto& root : plan.Roots)
            if (root->Network.Overlaps(network))
                return Refused("Síť " + NetworkText(network) + " se překrývá s kořenem " +
                               NetworkText(root->Network) + ".");
    TNodes roots;
    for (const TPlanNetwork& network : networks)
        roots.push_back(NodeOf(network));
    std::string what = networks.size() == 1
                           ? NetworkText(networks.front())
                           : NetworkText(networks.front()) + " až " + NetworkText(networks.back()) +
                                 " (" + NetworksCount(networks.size()) + ")";
    return Made<TAddRootsEdit>(std::move(roots), "Přidat " + what);
}

TEditResult SplitHalves(const TPlanDocument&, TPlanNode& node) {
    return SplitLeaf(node, node.Network.Length + 1u);
}

TEditResult SplitToLength(const TPlanDocument&, TPlanNode& node, std::uint32_t length) {
    return SplitLeaf(node, length);
}

TEditResult SplitIntoParts(const TPlanDocument&, TPlanNode& node, std::uint64_t parts) {
    if (parts < 2)
        return Refused("Síť lze rozdělit nejméně na 2 díly.");
    if (!std::has_single_bit(parts)) {
        const std::uint64_t below = std::bit_floor(parts);
        if (below == std::uint64_t{1} << 63) // no larger power of two in 64 bits
            return Refused("Počet dílů musí být mocnina dvou: nejbližší je " +
                           GroupedNumber(below) + ".");
        return Refused("Počet dílů musí být mocnina dvou: nejbližší jsou " + GroupedNumber(below) +
                       " a " + GroupedNumber(below * 2) + ".");
    }
    const auto bits = static_cast<std::uint32_t>(std::countr_zero(parts));
    if (bits > node.Network.MaxLength() - node.Network.Length)
        return Refused("Síť " + NetworkText(node.Network) + " nemá " + GroupedNumber(parts) +
                       " adres, na tolik dílů ji nelze rozdělit.");
    return SplitLeaf(node, node.Network.Length + bits);
}

TEditResult SplitOnNibble(const TPlanDocument&, TPlanNode& node) {
    if (node.Network.Family != TFamily::Ip6)
        return Refused("Na hranici půlbajtu se dělí jen sítě IPv6.");
    return SplitLeaf(node, std::min((node.Network.Length / 4u + 1u) * 4u, 128u));
}

std::string JoinedNote(const TPlanNode& node) {
    std::string note = node.Note;
    ForEachBelow(node, [&](const TPlanNode& below) {
        if (below.Note.empty())
            return;
        if (!note.empty())
            note += '\n';
        note += NetworkText(below.Network);
        note += ": ";
        note += below.Note;
    });
    return note;
}

TEditResult Join(const TPlanDocument&, TPlanNode& node) {
    if (node.Children.empty())
        return Refused("Síť " + NetworkText(node.Network) + " nemá podsítě ke spojení.");
    TNodeValues joined{JoinedNote(node), node.Colour ? node.Colour : FirstColourBelow(node),
                       node.Used};
    ForEachBelow(node,
                 [&](const TPlanNode& below) { joined.Used = joined.Used || IsTaken(below); });
    return Made<TJoinEdit>(node, std::move(joined));
}

TEditResult Place(const TPlanDocument& plan, TPlanNode& node, const TPlanRequest& request,
                  std::string note) {
    const TPlanNetwork& space = node.Network;
    const bool ip4 = space.Family == TFamily::Ip4;
    if (node.Used && node.Children.empty())
        return Refused("Síť " + NetworkText(space) +
                       " je použitá celá; chcete-li v ní plánovat, rozdělte ji.");
    if (request.Hosts != 0 && !ip4)
        return Refused("Podsíť IPv6 se zadává délkou prefixu /N.");
    if (request.Hosts == 0 && request.Length > space.MaxLength())
        return Refused("Délka prefixu /" + std::to_string(request.Length) +
                       " je mimo rozsah 0 až " + std::to_string(space.MaxLength()) + ".");
    if (request.Hosts == 0 && ip4 && plan.Reserve != THostReservation::Standard &&
        !AllowsLength(plan.Reserve, request.Length))
        return Refused(ReservationLengthMessage(plan.Reserve, request.Length));

    // The taken space below node, as ranges in address order.
    std::vector<TIp4Range> taken4;
    std::vector<TIp6Range> taken6;
    const auto collect = [&](const auto& self, const TPlanNode& parent) -> void {
        for (const auto& child : parent.Children) {
            if (IsTaken(*child)) {
                if (ip4)
                    taken4.push_back({static_cast<std::uint32_t>(child->Network.Address.Low),
                                      static_cast<std::uint32_t>(child->Network.Last().Low)});
                else
                    taken6.push_back({child->Network.Address, child->Network.Last()});
            } else {
                self(self, *child);
            }
        }
    };
    collect(collect, node);

    std::optional<TPlanNetwork> placed;
    std::string what;
    if (ip4) {
        const TPlan result =
            PlanSubnets(Ip4ValuesOf(space), std::span(&request, 1), taken4, plan.Reserve);
        for (const TPlanEntry& entry : result.Entries)
            if (entry.Request == 1)
                placed = TPlanNetwork{TFamily::Ip4,
                                      {0, entry.Subnet.Network()},
                                      static_cast<std::uint8_t>(entry.Subnet.Length)};
        what = request.Hosts != 0 ? "pro " + GroupedNumber(request.Hosts) +
                                        (request.Hosts <= 4 ? " hostitele" : " hostitelů")
                                  : "/" + std::to_string(request.Length);
    } else {
        const std::uint32_t length = request.Length;
        const TIp6Plan result = PlanIp6Subnets(Ip6NetworkOf(space), std::span(&length, 1), taken6);
        for (const TIp6PlanEntry& entry : result.Entries)
            if (entry.Request == 1)
                placed = TPlanNetwork{TFamily::Ip6, entry.Subnet.Address,
                                      static_cast<std::uint8_t>(entry.Subnet.Length)};
        what = "/" + std::to_string(length);
    }
    if (!placed)
        return Refused("Podsíť " + what + " se do " + NetworkText(space) + " nevejde.");

    return {PlaceAt(node, *placed, std::move(note)), {}};
}

std::unique_ptr<TPlanEdit> PlaceAt(TPlanNode& node, const TPlanNetwork& placed, std::string note) {
    // The deepest node that holds the placed network.
    TPlanNode* holder = &node;
    while (true) {
        const auto& rows = holder->Children;
        auto at = std::upper_bound(rows.begin(), rows.end(), placed.Address,
                                   [](const TIp6Address& a, const std::unique_ptr<TPlanNode>& row) {
                                       return a < row->Network.Address;
                                   });
        if (at == rows.begin() || !(*std::prev(at))->Network.Contains(placed))
            break;
        holder = std::prev(at)->get();
    }
    const std::string text = "Umístit " + NetworkText(placed) + " do " + NetworkText(node.Network);
    if (holder->Network == placed) {
        // The node keeps its own note (the chosen node may carry one), the new one after it.
        std::string kept = holder->Note;
        if (!note.empty())
            kept += (kept.empty() ? "" : "\n") + note;
        TNodeValues values{std::move(kept),
                           holder->Colour ? holder->Colour : FirstColourBelow(*holder), true};
        return std::make_unique<TPlaceEdit>(TPlaceEdit::TKind::WholeNode, *holder, 0, 0, TNodes{},
                                            std::move(values), text);
    }
    auto made = NodeOf(placed);
    made->Used = true;
    made->Note = std::move(note);
    if (holder->Children.empty()) {
        TNodes nodes;
        if (holder->Network.Address < placed.Address)
            AppendRange(nodes, node.Network.Family, holder->Network.Address, Before(placed));
        nodes.push_back(std::move(made));
        if (placed.Last() < holder->Network.Last())
            AppendRange(nodes, node.Network.Family, After(placed), holder->Network.Last());
        return std::make_unique<TPlaceEdit>(TPlaceEdit::TKind::DivideLeaf, *holder, 0, 0,
                                            std::move(nodes), TNodeValues{}, text);
    }
    // Free children the placed network covers whole: they give way to it.
    const auto& rows = holder->Children;
    const auto first =
        std::lower_bound(rows.begin(), rows.end(), placed.Address,
                         [](const std::unique_ptr<TPlanNode>& row, const TIp6Address& a) {
                             return row->Network.Address < a;
                         });
    auto end = first;
    while (end != rows.end() && placed.Contains((*end)->Network)) {
        if (!made->Colour)
            made->Colour = (*end)->Colour ? (*end)->Colour : FirstColourBelow(**end);
        ++end;
    }
    TNodes nodes;
    nodes.push_back(std::move(made));
    return std::make_unique<TPlaceEdit>(
        TPlaceEdit::TKind::ReplaceRows, *holder, static_cast<std::size_t>(first - rows.begin()),
        static_cast<std::size_t>(end - first), std::move(nodes), TNodeValues{}, text);
}

TEditResult Delete(const TPlanDocument&, TPlanNode& node) {
    if (!node.Parent)
        return Made<TDeleteRootEdit>(node);
    if (!node.Used && node.Note.empty() && !node.Colour && node.Children.empty())
        return Refused("Síť " + NetworkText(node.Network) + " je už volná.");
    return Made<TFreeEdit>(node);
}

TEditResult SetNote(const TPlanDocument&, TPlanNode& node, std::string note) {
    if (note == node.Note)
        return {};
    TNodeValues after = TNodeValues::Of(node);
    const char* verb = note.empty() ? "Smazat poznámku u " : "Upravit poznámku u ";
    after.Note = std::move(note);
    return Made<TValuesEdit>(node, std::move(after), verb + NetworkText(node.Network));
}

TEditResult SetColour(const TPlanDocument&, TPlanNode& node, std::optional<std::uint32_t> colour) {
    if (colour == node.Colour)
        return {};
    TNodeValues after = TNodeValues::Of(node);
    after.Colour = colour;
    return Made<TValuesEdit>(node, std::move(after),
                             (colour ? "Změnit barvu u " : "Odebrat barvu u ") +
                                 NetworkText(node.Network));
}

TEditResult SetReserve(const TPlanDocument& plan, THostReservation reserve) {
    if (reserve == plan.Reserve)
        return {};
    return Made<TReserveEdit>(plan.Reserve, reserve);
}
