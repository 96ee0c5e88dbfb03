// The yardsticks: an empty Qt Widgets window of Sitomer's size, or (with --text) the same
// window showing one line of text, which adds what any window with text pays: loading the
// font database and rasterising glyphs.
#include <cstring>

#include <QLabel>

#include "Probe.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare"));
    window.setFixedSize(616, 318);
    if (argc > 1 && std::strcmp(argv[1], "--text") == 0) {
        auto* label = new QLabel(QStringLiteral("IP adresa: 192.168.0.0"), &window);
        label->move(8, 120);
    }
    new StartupProbe(&window);
    window.show();
    return QApplication::exec();
}
