// Renders the planner's window with a plan, every network expanded, into a PNG:
// sitomer-planner-grab PLAN OUT.png (offscreen platform).
#include <cstdio>

#include <QHeaderView>
#include <QTreeView>

#include "PlanItemModel.h"
#include "PlannerStartup.h"
#include "PlannerWindow.h"

int main(int argc, char* argv[]) {
    if (argc != 3) {
        std::fputs("usage: sitomer-planner-grab PLAN OUT.png\n", stderr);
        return 2;
    }
    TPlannerWindow* window = nullptr;
    const std::unique_ptr<TApplication> App = StartPlanner(argc, argv, argv[1], &window);
    if (window->Path().isEmpty()) {
        std::fprintf(stderr, "sitomer-planner-grab: cannot open %s\n", argv[1]);
        return 1;
    }
    window->resize(1100, 520);
    window->show();
    QTreeView* view = window->View();
    view->expandAll();
    for (int column = 0; column < TPlanItemModel::NoteColumn; ++column)
        view->resizeColumnToContents(column);
    view->setCurrentIndex(view->model()->index(0, 0, view->model()->index(0, 0)));
    QApplication::processEvents();
    if (!window->grab().save(QString::fromLocal8Bit(argv[2]))) {
        std::fprintf(stderr, "sitomer-planner-grab: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
