// Renders the window as first shown into a PNG: sitomer-grab OUT.png (offscreen platform).
#include <cstdio>

#include "Startup.h"
#include "Unit1.h"

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fputs("usage: sitomer-grab OUT.png\n", stderr);
        return 2;
    }
    const std::unique_ptr<TApplication> App = StartSitomer(argc, argv);
    Form1->show();
    QApplication::processEvents();
    if (!Form1->grab().save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "sitomer-grab: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
