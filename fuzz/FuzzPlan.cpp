// Fuzz target of the plan file's reader: each input is a plan file. A refusal names its
// place; a plan read is a tree whose children cover their network exactly, in address order,
// under roots in the plan's order, none overlapping; written, it reads again to the same
// plan and the same text, and every export can be made of it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "PlanExport.h"
#include "PlanFile.h"
#include "PlanNetworkText.h"

namespace {

void CheckNodes(const std::vector<std::unique_ptr<TPlanNode>>& nodes, const TPlanNode* parent,
                std::string_view text) {
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const TPlanNode& node = *nodes[i];
        Check(node.Parent == parent, "a node's parent link", text);
        Check(IsAlignedPlanNetwork(node.Network), "a network with host bits set", text);
        if (i > 0) {
            const TPlanNetwork& before = nodes[i - 1]->Network;
            Check(before < node.Network && !before.Overlaps(node.Network),
                  "networks out of order or overlapping", text);
            if (parent)
                Check(NextPlanAddress(before.Family, before.Last()) == node.Network.Address,
                      "a gap between children", text);
        }
        if (parent)
            Check(parent->Network.Contains(node.Network) &&
                      node.Network.Length > parent->Network.Length,
                  "a child outside its network", text);
        CheckNodes(node.Children, &node, text);
    }
    if (parent && !nodes.empty())
        Check(nodes.front()->Network.Address == parent->Network.Address &&
                  nodes.back()->Network.Last() == parent->Network.Last(),
              "children that do not cover their network", text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const TPlanRead read = ReadPlanText(text, "f");
    if (!read.Plan) {
        Check(read.Message.starts_with("f:") && read.Message.size() > 4,
              "a refusal without its place", text, read.Message);
        return 0;
    }
    Check(read.Message.empty(), "a message beside a plan read", text, read.Message);
    CheckNodes(read.Plan->Roots, nullptr, text);
    const std::string written = PlanText(*read.Plan);
    const TPlanRead again = ReadPlanText(written, "f");
    Check(again.Plan != nullptr, "a written plan refused", text, again.Message);
    Check(PlanText(*again.Plan) == written, "a written plan read to another", text, written);
    for (const TPlanExport form : {TPlanExport::Csv, TPlanExport::List}) {
        std::string out;
        WritePlanExport(*read.Plan, form, out);
    }
    return 0;
}
