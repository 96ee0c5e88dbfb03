#include "Startup.h"

#include <QApplication>
#include <QString>

#include "Desktop.h"
#include "Unit1.h"
#include "Version.h"
#include "WindowSystem.h"

std::unique_ptr<TApplication> StartApplication(int& argc, char** argv) {
    std::unique_ptr<TApplication> app;
    {
        const TWindowSystemGuard guard(argc, argv);
        app = std::make_unique<TApplication>(argc, argv);
    }
    app->Initialize();
    app->SetTitle(QStringLiteral(SITOMER_TITLE));
    SetDesktopId(QStringLiteral(SITOMER_APP_ID));
    // The interface is Czech whatever the locale, Qt's own texts (the inputs' menu) included.
    InstallQtTranslation(QStringLiteral("cs"));
    // Read when a window system asks for the icon; an empty folder gives an empty icon.
    QApplication::setWindowIcon(ResourceIcon(QStringLiteral(":/icons")));
    return app;
}

std::unique_ptr<TApplication> StartSitomer(int& argc, char** argv) {
    std::unique_ptr<TApplication> app = StartApplication(argc, argv);
    app->CreateForm(Form1);
    return app;
}
