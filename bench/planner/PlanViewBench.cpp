// Showing a /8 split into its 65,536 /24 in the planner's tree (expand the /8, scroll to
// the last row, paint), beside a plain QTreeView over a QStandardItemModel holding the same
// rows of text, on the offscreen platform: the time of each and the heap each costs per row
// (mallinfo2 before and after, the rows' data and the view's own items included), then
// undoing the split. Exits 1 when a goal is missed: at most 1.0x the plain view's time, at
// most a quarter of its memory per row, the undo under 50 ms.
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTreeView>

#include "PlanEdits.h"
#include "PlanItemModel.h"
#include "PlanText.h"

namespace {

constexpr int Rows = 65536;
constexpr int Rounds = 5;

using TClock = std::chrono::steady_clock;

double MsSince(TClock::time_point start) {
    return std::chrono::duration<double, std::milli>(TClock::now() - start).count();
}

std::size_t HeapInUse() {
    return mallinfo2().uordblks;
}

// Expands the first root, scrolls to its last row and paints, as a user meets it.
double Show(QTreeView& view) {
    const auto start = TClock::now();
    view.expand(view.model()->index(0, 0));
    view.scrollToBottom();
    view.viewport()->repaint();
    QApplication::processEvents();
    return MsSince(start);
}

void Prepare(QTreeView& view) {
    view.resize(900, 600);
    view.show();
    QApplication::processEvents();
}

std::unique_ptr<TPlanNode> Node(std::uint64_t address, std::uint8_t length) {
    auto node = std::make_unique<TPlanNode>();
    node->Network = {TFamily::Ip4, {0, address}, length};
    return node;
}

// The /24 of 10.0.0.0/8, in order: what splitting it into /24 gives.
std::vector<std::unique_ptr<TPlanNode>> Split(const TPlanNode& root) {
    std::vector<std::unique_ptr<TPlanNode>> rows;
    rows.reserve(Rows);
    for (std::uint64_t i = 0; i < Rows; ++i)
        rows.push_back(Node(root.Network.Address.Low | (i << 8), 24));
    return rows;
}

struct TResult {
    double ShowMs = 0;
    double BytesPerRow = 0;
};

// The plain view: every row's six texts held by the model's items.
TResult PlainView(bool uniformRows) {
    TResult best{1e9, 0};
    for (int round = 0; round < Rounds; ++round) {
        const std::size_t before = HeapInUse();
        {
            QTreeView view;
            view.setUniformRowHeights(uniformRows);
            QStandardItemModel model;
            model.setHorizontalHeaderLabels(
                {"Síť", "První adresa", "Poslední adresa", "Velikost", "Poznámka", "Barva"});
            TPlanNode root;
            root.Network = {TFamily::Ip4, {0, 0x0A000000}, 8};
            auto* top = new QStandardItem(QString::fromStdString(NetworkText(root.Network)));
            model.appendRow(top);
            for (const auto& row : Split(root)) {
                const TPlanNetwork& n = row->Network;
                top->appendRow({
                    new QStandardItem(QString::fromStdString(NetworkText(n))),
                    new QStandardItem(QString::fromStdString(BoundsText(n, {}).First)),
                    new QStandardItem(QString::fromStdString(BoundsText(n, {}).Last)),
                    new QStandardItem(QString::fromStdString(SizeText(n, {}))),
                    new QStandardItem(QString()),
                    new QStandardItem(QString()),
                });
            }
            view.setModel(&model);
            Prepare(view);
            best.ShowMs = std::min(best.ShowMs, Show(view));
            best.BytesPerRow = double(HeapInUse() - before) / Rows;
        }
    }
    return best;
}

struct TPlanResult : TResult {
    double UndoMs = 1e9;
};

// The planner's view: the plan's nodes, split by the plan's own edit, and the model that
// stores nothing, its view configured as the planner's window configures it.
TPlanResult PlanView() {
    TPlanResult best;
    best.ShowMs = 1e9;
    for (int round = 0; round < Rounds; ++round) {
        const std::size_t before = HeapInUse();
        {
            TPlanDocument plan;
            plan.Roots.push_back(Node(0x0A000000, 8));
            TPlanItemModel model(plan);
            QTreeView view;
            view.setUniformRowHeights(true);
            view.setModel(&model);
            Prepare(view);
            TEditResult split = SplitToLength(plan, *plan.Roots[0], 24);
            if (!split) {
                std::fprintf(stderr, "planner-view-bench: %s\n", split.Refusal.c_str());
                std::exit(2);
            }
            split.Edit->Apply(plan);
            best.ShowMs = std::min(best.ShowMs, Show(view));
            best.BytesPerRow = double(HeapInUse() - before) / Rows;
            // Undoing the split: the edit takes its rows back out whole.
            const auto start = TClock::now();
            split.Edit->Revert(plan);
            QApplication::processEvents();
            best.UndoMs = std::min(best.UndoMs, MsSince(start));
        }
    }
    return best;
}

} // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The plain view first and last: the allocator's first growth is not charged to either.
    PlainView(false);
    const TResult plain = PlainView(false);
    const TResult plainUniform = PlainView(true);
    const TPlanResult plan = PlanView();
    std::printf("Showing a /8 split into its %d /24 (expand, scroll to the end, paint; best of "
                "%d):\n",
                Rows, Rounds);
    std::printf("  %-48s %8.1f ms %8.0f bytes/row\n", "QTreeView over QStandardItemModel",
                plain.ShowMs, plain.BytesPerRow);
    std::printf("  %-48s %8.1f ms %8.0f bytes/row\n", "  the same with uniform row heights",
                plainUniform.ShowMs, plainUniform.BytesPerRow);
    std::printf("  %-48s %8.1f ms %8.0f bytes/row\n", "the planner's tree (TPlanItemModel)",
                plan.ShowMs, plan.BytesPerRow);
    std::printf("  undoing the split: %.2f ms\n", plan.UndoMs);
    const double timeRatio = plan.ShowMs / plain.ShowMs;
    const double memoryRatio = plan.BytesPerRow / plain.BytesPerRow;
    const bool fast = timeRatio <= 1.0, small = memoryRatio <= 0.25, undo = plan.UndoMs < 50;
    std::printf("  time %.2fx the plain view (goal <= 1.0x): %s\n", timeRatio,
                fast ? "met" : "MISSED");
    std::printf("  memory %.2fx the plain view per row (goal <= 0.25x): %s\n", memoryRatio,
                small ? "met" : "MISSED");
    std::printf("  undo under 50 ms: %s\n", undo ? "met" : "MISSED");
    return fast && small && undo ? 0 : 1;
}
