#include "PlanTree.h"

#include <iterator>

std::vector<std::unique_ptr<TPlanNode>> TPlanDocument::Take(TPlanNode* parent, std::size_t first,
                                                            std::size_t count) {
    auto& rows = RowsOf(parent);
    if (FObserver)
        FObserver->BeginRemove(parent, first, count);
    const auto begin = rows.begin() + static_cast<std::ptrdiff_t>(first);
    const auto end = begin + static_cast<std::ptrdiff_t>(count);
    std::vector<std::unique_ptr<TPlanNode>> taken(std::make_move_iterator(begin),
                                                  std::make_move_iterator(end));
    rows.erase(begin, end);
    for (auto& node : taken)
        node->Parent = nullptr;
    if (FObserver)
        FObserver->EndRemove();
    return taken;
}

void TPlanDocument::Insert(TPlanNode* parent, std::size_t first,
                           std::vector<std::unique_ptr<TPlanNode>> nodes) {
    auto& rows = RowsOf(parent);
    if (FObserver)
        FObserver->BeginInsert(parent, first, nodes.size());
    for (auto& node : nodes)
        node->Parent = parent;
    rows.insert(rows.begin() + static_cast<std::ptrdiff_t>(first),
                std::make_move_iterator(nodes.begin()), std::make_move_iterator(nodes.end()));
    if (FObserver)
        FObserver->EndInsert();
}

void TPlanDocument::SetNote(TPlanNode& node, std::string note) {
    node.Note = std::move(note);
    if (FObserver)
        FObserver->Changed(node);
}

void TPlanDocument::SetColour(TPlanNode& node, std::optional<std::uint32_t> colour) {
    node.Colour = colour;
    if (FObserver)
        FObserver->Changed(node);
}

void TPlanDocument::SetUsed(TPlanNode& node, bool used) {
    node.Used = used;
    if (FObserver)
        FObserver->Changed(node);
}

void TPlanDocument::Reset(TPlanDocument&& other) {
    if (FObserver)
        FObserver->BeginReset();
    Reserve = other.Reserve;
    Roots = std::move(other.Roots);
    Unknown = std::move(other.Unknown);
    for (auto& root : Roots)
        root->Parent = nullptr;
    if (FObserver)
        FObserver->EndReset();
}
