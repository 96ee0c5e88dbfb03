// Renders the window as first shown into a PNG: sitomer-grab OUT.png (offscreen platform).
#include <cstdio>

#include "Forms.h"
#include "Unit1.h"

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fputs("usage: sitomer-grab OUT.png\n", stderr);
        return 2;
    }
    TApplication App(argc, argv);
    Application->Initialize();
    Application->SetTitle(QStringLiteral("Sitomer 1.2"));
    Application->CreateForm(Form1);
    Form1->show();
    QApplication::processEvents();
    if (!Form1->grab().save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "sitomer-grab: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
