#include "PlannerStartup.h"

#include <QApplication>
#include <QIcon>
#include <QString>

#include "PlannerWindow.h"
#include "Version.h"

TProgramIdentity PlannerIdentity() {
    return {QStringLiteral(SITOMER_TITLE " – plánovač"), QStringLiteral(SITOMER_PLANNER_ID),
            QStringLiteral(":/planner/icons")};
}

std::unique_ptr<TApplication> StartPlanner(int& argc, char** argv, const std::string& Plan,
                                           TPlannerWindow** Window) {
    std::unique_ptr<TApplication> app = StartApplication(argc, argv, PlannerIdentity());
    // Without icons of its own, the planner's icon as the desktop's theme has it installed.
    if (QApplication::windowIcon().isNull())
        QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral(SITOMER_PLANNER_ID)));
    TPlannerWindow* window = nullptr;
    app->CreateForm(window);
    if (!Plan.empty())
        window->OpenPath(QString::fromLocal8Bit(Plan));
    window->OfferRecovery();
    if (Window != nullptr)
        *Window = window;
    return app;
}
