// Sitomer's entry: the start-up order and nothing else.
#include "Desktop.h"
#include "Forms.h"
#include "Unit1.h"

int main(int argc, char* argv[]) {
    TApplication App(argc, argv);
    Application->Initialize();
    Application->SetTitle(QStringLiteral("Sitomer 1.2"));
    SetDesktopId(QStringLiteral(SITOMER_APP_ID));
    Application->CreateForm(Form1);
    return Application->Run();
}
