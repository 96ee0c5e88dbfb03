#include "Startup.h"

#include "Unit1.h"

std::unique_ptr<TApplication> StartSitomer(int& argc, char** argv) {
    std::unique_ptr<TApplication> app = StartApplication(argc, argv);
    app->CreateForm(Form1);
    return app;
}
