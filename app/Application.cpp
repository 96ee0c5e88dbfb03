#include "Startup.h"

#include <QApplication>
#include <QString>

#include "Desktop.h"
#include "Version.h"
#include "WindowSystem.h"

TProgramIdentity SitomerIdentity() {
    return {QStringLiteral(SITOMER_TITLE), QStringLiteral(SITOMER_APP_ID),
            QStringLiteral(":/icons")};
}

std::unique_ptr<TApplication> StartApplication(int& argc, char** argv,
                                               const TProgramIdentity& Identity) {
    std::unique_ptr<TApplication> app;
    {
        const TWindowSystemGuard guard(argc, argv);
        app = std::make_unique<TApplication>(argc, argv);
    }
    app->Initialize();
    app->SetTitle(Identity.Title);
    SetDesktopId(Identity.DesktopId);
    // The interface is Czech whatever the locale, Qt's own texts (the inputs' menu) included.
    InstallQtTranslation(QStringLiteral("cs"));
    // Read when a window system asks for the icon; an empty folder gives an empty icon.
    QApplication::setWindowIcon(ResourceIcon(Identity.IconFolder));
    return app;
}

std::unique_ptr<TApplication> StartApplication(int& argc, char** argv) {
    return StartApplication(argc, argv, SitomerIdentity());
}
