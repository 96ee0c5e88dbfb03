// The window and its boxes as an X server sees them (run through with-xvfb on the xcb
// platform), after the program's own start-up: the title bars read exactly what the
// program sets, with nothing appended; every window has the desktop entry's X11 class; the
// window offers its icon in every size the program carries.
#include <QDirIterator>
#include <QGuiApplication>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <xcb/xcb.h>

#include "Dialogs.h"
#include "Forms.h"
#include "ModalCloser.h"
#include "Startup.h"
#include "Unit1.h"

namespace {

xcb_connection_t* Connection() {
    return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}

// The raw value of a window property, or an empty array.
QByteArray Property(QWidget* window, const char* name) {
    xcb_connection_t* c = Connection();
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 1, static_cast<uint16_t>(qstrlen(name)), name), nullptr);
    if (atom == nullptr)
        return {};
    xcb_get_property_reply_t* reply =
        xcb_get_property_reply(c,
                               xcb_get_property(c, 0, static_cast<xcb_window_t>(window->winId()),
                                                atom->atom, XCB_GET_PROPERTY_TYPE_ANY, 0, 1u << 24),
                               nullptr);
    free(atom);
    if (reply == nullptr)
        return {};
    const QByteArray value(static_cast<const char*>(xcb_get_property_value(reply)),
                           xcb_get_property_value_length(reply)); // in bytes
    free(reply);
    return value;
}

QString Title(QWidget* window) {
    return QString::fromUtf8(Property(window, "_NET_WM_NAME"));
}

// The class half of WM_CLASS ("instance\0class\0").
QByteArray WindowClass(QWidget* window) {
    return Property(window, "WM_CLASS").split('\0').value(1);
}

struct SeenBox {
    QString Title;
    QByteArray Class;
};

// A box as the X server holds it.
SeenBox Seen(QWidget* box) {
    return SeenBox{Title(box), WindowClass(box)};
}

} // namespace

class X11Test : public QObject {
    Q_OBJECT

    TForm1* Form = nullptr; // owned by the application, as in the program
    TModalCloser<SeenBox> Closer{Seen};

    // Shows whatever Raise does and returns the X server's view of each box it raised.
    template <class F> QList<SeenBox> Boxes(F Raise) {
        Closer.Take();
        Raise();
        return Closer.Take();
    }

private slots:
    void initTestCase() {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        Application->CreateForm(Form1);
        Form = Form1;
        Form->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form));
    }

    void mainWindow() {
        QCOMPARE(Title(Form), QStringLiteral("Sitomer 1.2"));
        QCOMPARE(WindowClass(Form), QByteArray("cz.sitomer.Sitomer"));
        QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral("cz.sitomer.Sitomer"));
    }

    void boxTitles() {
        const QList<SeenBox> boxes = Boxes([this] {
            Form->findChild<QLineEdit*>(QStringLiteral("Edit1"))->setText(QStringLiteral("abc"));
            QTest::mouseClick(Form->findChild<QPushButton*>(QStringLiteral("Button1")),
                              Qt::LeftButton);
            MessageDlg("x", TMsgDlgType::mtError, TMsgDlgBtn::mbOK);
            MessageDlg("x", TMsgDlgType::mtInformation, TMsgDlgBtn::mbOK);
        });
        QCOMPARE(boxes.size(), 3);
        QCOMPARE(boxes[0].Title, QStringLiteral("Sitomer 1.2"));
        QCOMPARE(boxes[1].Title, QStringLiteral("Error"));
        QCOMPARE(boxes[2].Title, QStringLiteral("Information"));
        for (const SeenBox& box : boxes)
            QCOMPARE(box.Class, QByteArray("cz.sitomer.Sitomer"));
    }

    // _NET_WM_ICON: width, height, then width * height pixels, for each size in turn.
    void iconInEverySize() {
        QList<QSize> carried;
        QDirIterator it(QStringLiteral(":/icons"), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            carried.append(QImageReader(it.next()).size());
        std::sort(carried.begin(), carried.end(),
                  [](QSize a, QSize b) { return a.width() < b.width(); });
        QVERIFY(!carried.isEmpty());
        const QByteArray icon = Property(Form, "_NET_WM_ICON");
        const auto* words = reinterpret_cast<const quint32*>(icon.constData());
        const qsizetype count = icon.size() / 4;
        QList<QSize> sent;
        for (qsizetype i = 0; i + 1 < count; i += 2 + qsizetype(words[i]) * words[i + 1])
            sent.append(QSize(int(words[i]), int(words[i + 1])));
        std::sort(sent.begin(), sent.end(), [](QSize a, QSize b) { return a.width() < b.width(); });
        QCOMPARE(sent, carried);
    }
};

// The program's own start-up order, then the tests.
int main(int argc, char* argv[]) {
    const std::unique_ptr<TApplication> App = StartApplication(argc, argv);
    X11Test test;
    return QTest::qExec(&test, argc, argv);
}

#include "X11Test.moc"
