// Sitomer's entry: the start-up order and nothing else.
#include "Forms.h"
#include "Unit1.h"

int main(int argc, char* argv[]) {
    if (!DisplayAvailable())
        return 1;
    TApplication App(argc, argv);
    Application->Initialize();
    Application->SetTitle(QStringLiteral("Sitomer 1.2"));
    Application->CreateForm(Form1);
    return Application->Run();
}
