// Sitomer's start-up, in the order of app/main.cpp, quitting once the window is painted.
#include "Desktop.h"
#include "Forms.h"
#include "Probe.h"
#include "Unit1.h"

int main(int argc, char* argv[]) {
    TApplication App(argc, argv);
    Application->Initialize();
    Application->SetTitle(QStringLiteral("Sitomer 1.2"));
    SetDesktopId(QStringLiteral(SITOMER_APP_ID));
    Application->CreateForm(Form1);
    new StartupProbe(Form1);
    return Application->Run();
}
