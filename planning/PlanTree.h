// The planner's tree: root networks of either family side by side, each divided into aligned
// children that cover it exactly. Plain values and a handful of primitive changes; every edit
// of the plan (PlanEdits.h) is made of these primitives, and each primitive tells the plan's
// observer before and after, so a view can follow the tree without reading it again.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Ip6Address.h"

enum class TFamily : std::uint8_t { Ip4, Ip6 };

/// One network of either family. An IPv4 network keeps its 32-bit address in Address.Low
/// (Address.High is 0); Address is always the network itself, its host bits zero.
struct TPlanNetwork {
    TFamily Family = TFamily::Ip4;
    TIp6Address Address;
    std::uint8_t Length = 0; ///< 0..32 for IPv4, 0..128 for IPv6

    /// 32 or 128.
    constexpr std::uint32_t MaxLength() const noexcept { return Family == TFamily::Ip4 ? 32 : 128; }
    /// The network's last address, in the same representation as Address.
    constexpr TIp6Address Last() const noexcept {
        if (Family == TFamily::Ip4) {
            const std::uint64_t span =
                Length == 0 ? 0xFFFFFFFFu : (std::uint64_t{1} << (32 - Length)) - 1;
            return {0, Address.Low | span};
        }
        return Address | ~Ip6MaskOfLength(Length);
    }
    /// other lies wholly inside this network (the same family; equal networks included).
    constexpr bool Contains(const TPlanNetwork& other) const noexcept {
        return Family == other.Family && other.Length >= Length && Address <= other.Address &&
               other.Last() <= Last();
    }
    /// The two share an address.
    constexpr bool Overlaps(const TPlanNetwork& other) const noexcept {
        return Family == other.Family && Address <= other.Last() && other.Address <= Last();
    }
    /// IPv4 before IPv6, then by address, then the shorter prefix first.
    constexpr auto operator<=>(const TPlanNetwork&) const = default;
};

/// One network of the plan with what the user keeps on it.
struct TPlanNode {
    TPlanNetwork Network;
    std::string Note;                    ///< UTF-8; empty when none
    std::optional<std::uint32_t> Colour; ///< 0xRRGGBB
    bool Used = false;                   ///< allocated (imported or placed), not free space
    /// Members of the node's JSON object this version does not know, kept as they were read
    /// (",\"key\":value" text, in the order read) so that a save writes them back.
    std::string Unknown;
    /// Disjoint aligned networks that together cover Network exactly, in address order; empty
    /// for a leaf.
    std::vector<std::unique_ptr<TPlanNode>> Children;
    TPlanNode* Parent = nullptr; ///< nullptr for a root
};

/// Told of every primitive change of a plan, before and after, in the order of Qt's
/// item-model signals: a view maps these one to one.
class TPlanObserver {
public:
    virtual ~TPlanObserver() = default;
    /// parent nullptr: the roots. Rows first..first+count-1 are about to go / have gone.
    virtual void BeginRemove(const TPlanNode* parent, std::size_t first, std::size_t count) = 0;
    virtual void EndRemove() = 0;
    /// Rows first..first+count-1 are about to come / have come.
    virtual void BeginInsert(const TPlanNode* parent, std::size_t first, std::size_t count) = 0;
    virtual void EndInsert() = 0;
    /// The node's own values (note, colour, used) changed.
    virtual void Changed(const TPlanNode& node) = 0;
    /// The whole plan is replaced (a file opened, the reservation rule changed).
    virtual void BeginReset() = 0;
    virtual void EndReset() = 0;
};

#include "HostReservation.h"

/// A whole plan: its reservation rule and its roots (IPv4 first, then IPv6, in address
/// order, none overlapping another). Changed only through the primitives below, which keep
/// Parent links and tell the observer.
class TPlanDocument {
public:
    THostReservation Reserve = THostReservation::Standard;
    std::vector<std::unique_ptr<TPlanNode>> Roots;
    /// Top-level members this version does not know, kept as read (see TPlanNode::Unknown).
    std::string Unknown;

    /// The one observer told of changes (nullptr: none). Not owned.
    void SetObserver(TPlanObserver* observer) noexcept { FObserver = observer; }

    /// The children of parent (nullptr: the roots).
    std::vector<std::unique_ptr<TPlanNode>>& RowsOf(TPlanNode* parent) noexcept {
        return parent ? parent->Children : Roots;
    }
    /// Removes rows first..first+count-1 of parent and gives them back, whole subtrees.
    std::vector<std::unique_ptr<TPlanNode>> Take(TPlanNode* parent, std::size_t first,
                                                 std::size_t count);
    /// Inserts nodes at row first of parent, setting their Parent.
    void Insert(TPlanNode* parent, std::size_t first,
                std::vector<std::unique_ptr<TPlanNode>> nodes);
    void SetNote(TPlanNode& node, std::string note);
    void SetColour(TPlanNode& node, std::optional<std::uint32_t> colour);
    void SetUsed(TPlanNode& node, bool used);
    /// Replaces the whole plan by other's reservation rule, roots and unknown members.
    void Reset(TPlanDocument&& other);

private:
    TPlanObserver* FObserver = nullptr;
};
