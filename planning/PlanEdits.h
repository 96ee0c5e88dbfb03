// The edits of a plan: each is checked against the plan as it stands when it is made, then
// applied and reverted any number of times, in the order an undo stack keeps (an edit is
// reverted only in the state its Apply left, applied only in the state before it). Every
// Apply and Revert is made of TPlanDocument's primitives, so a view follows each change, and
// moves the subtrees it takes instead of copying them: undoing a split of a /8 into its
// 65,536 /24 moves one vector of pointers.
//
// Nodes keep their addresses while edits hold them, so an edit names its nodes by pointer: a
// node taken from the tree (a deleted root, joined children) lives on in the edit that took
// it until that edit is destroyed.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "PlanTree.h"
#include "SubnetOperations.h"

class TPlanEdit {
public:
    virtual ~TPlanEdit() = default;
    virtual void Apply(TPlanDocument& plan) = 0;
    virtual void Revert(TPlanDocument& plan) = 0;
    /// What the edit does, in Czech, for the undo menu: "Rozdělit 10.0.0.0/8 na /24".
    virtual std::string Text() const = 0;
};

/// An edit made, or why it cannot be: Edit nullptr with Refusal the reason in Czech; Edit
/// nullptr with Refusal empty when the request changes nothing (a note set to what it is).
struct TEditResult {
    std::unique_ptr<TPlanEdit> Edit;
    std::string Refusal;

    explicit operator bool() const noexcept { return Edit != nullptr; }
};

/// The most networks one split or one added range makes: far above any site's plan, and it
/// bounds the memory one keystroke can ask for (a /64 into its /128 would be 2^64).
inline constexpr std::uint64_t MostSplitNetworks = std::uint64_t{1} << 20;

/// Adds the networks text names as roots: text in the command line's grammar (a network,
/// "ADDRESS MASK", an IPv6 network, a lone address, a range FIRST-LAST, which gives the
/// fewest networks that cover it); a network's host bits are cleared. Refused when one of
/// them overlaps a root ("... se překrývá s kořenem 10.0.0.0/16."). Roots stay IPv4 first,
/// then IPv6, in address order.
TEditResult AddRoots(const TPlanDocument& plan, std::string_view text);

/// Splits a leaf into its two halves.
TEditResult SplitHalves(const TPlanDocument& plan, TPlanNode& node);
/// Splits a leaf into all its subnets of prefix length length.
TEditResult SplitToLength(const TPlanDocument& plan, TPlanNode& node, std::uint32_t length);
/// Splits a leaf into parts equal subnets; parts must be a power of two, at least 2 (the
/// refusal names the nearest powers).
TEditResult SplitIntoParts(const TPlanDocument& plan, TPlanNode& node, std::uint64_t parts);
/// Splits an IPv6 leaf on the next nibble boundary: a /48 into its 16 /52, a /50 into 4 /52.
TEditResult SplitOnNibble(const TPlanDocument& plan, TPlanNode& node);

/// Joins a node's children back into it. Nothing they carry is lost: each note of the
/// subtree it absorbs is kept on the node, after the node's own note, one line each in
/// address order, "10.0.1.0/24: kancelář"; the node takes the first colour of the subtree
/// when it has none, and is used when anything absorbed was. Undo restores the children as
/// they were and the node's own values.
TEditResult Join(const TPlanDocument& plan, TPlanNode& node);

/// The note a join gives node: its own, then "NETWORK: note" for each note below it.
std::string JoinedNote(const TPlanNode& node);

/// Places a new subnet under node by the command line's placing rule (PlanSubnets,
/// PlanIp6Subnets): request is a host count (IPv4 only, counted under the plan's rule) or a
/// prefix length (one the plan's rule gives), placed at the lowest free aligned address of
/// node; refused in a used leaf (an allocation is planned in once it is split). The space below
/// node that is taken is every node below it that is Used or has a note (whole, with what is below
/// it); the rest, the free leaves, is free. The placed network becomes a Used leaf with note; the
/// deepest node that holds it is divided into it and the fewest free networks for the rest of that
/// node; free networks elsewhere stay as they are, and free nodes the placed network covers whole
/// give way to it (it takes the first colour among them).
TEditResult Place(const TPlanDocument& plan, TPlanNode& node, const TPlanRequest& request,
                  std::string note = {});

/// The edit Place makes once it knows the network: network (inside node, in free space of
/// it) becomes a Used leaf with note, by the same division. For readers that name the
/// network themselves (an import of a list).
std::unique_ptr<TPlanEdit> PlaceAt(TPlanNode& node, const TPlanNetwork& network, std::string note);

/// Deletes a node: a root leaves the plan with all below it; any other node becomes free
/// space again, its note, colour, used flag and children dropped. Free neighbours that
/// together would make a larger network are not merged with it (a split the user made stays
/// until a join undoes it). Refused for a node that is free already.
TEditResult Delete(const TPlanDocument& plan, TPlanNode& node);

TEditResult SetNote(const TPlanDocument& plan, TPlanNode& node, std::string note);
TEditResult SetColour(const TPlanDocument& plan, TPlanNode& node,
                      std::optional<std::uint32_t> colour);
/// Changes the plan's reservation rule (the view is reset: every IPv4 size changes).
TEditResult SetReserve(const TPlanDocument& plan, THostReservation reserve);

/// The row of node among its parent's children (or the roots), found by its address.
std::size_t RowOf(const TPlanDocument& plan, const TPlanNode& node) noexcept;
