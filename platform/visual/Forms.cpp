#include "Forms.h"

#include <cstdio>
#include <cstdlib>

#include <QFile>
#include <QFont>
#include <QIcon>
#include <QScreen>

#include "MessageBoxes.h"
#include "SysUtils.h"

TApplication* Application = nullptr;

bool DisplayAvailable() {
#if defined(__linux__)
    const auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value != nullptr && *value != '\0';
    };
    if (!set("DISPLAY") && !set("WAYLAND_DISPLAY") && !set("QT_QPA_PLATFORM")) {
        std::fputs("sitomer: no display found (DISPLAY is not set); start it from a desktop "
                   "session, or under Xvfb: xvfb-run make run\n",
                   stderr);
        return false;
    }
#endif
    return true;
}

std::string ExceptionMessage(std::exception_ptr E) {
    try {
        std::rethrow_exception(E);
    } catch (const Exception& e) {
        return e.Message();
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "Unknown error";
    }
}

void UseDesignPixels(QWidget* Form) {
    const auto convert = [](QWidget* w) {
        QFont font = w->font();
        // A size given in points here is the widget's own (or its form's, not yet converted);
        // inherited converted sizes are already in pixels.
        if (font.pointSizeF() <= 0)
            return;
        font.setPixelSize(qRound(font.pointSizeF() * 96.0 / 72.0));
        w->setFont(font);
    };
    convert(Form);
    for (QWidget* w : Form->findChildren<QWidget*>())
        if (!w->isWindow())
            convert(w);
}

void CenterOnScreen(QWidget* Window) {
    // With its native window made, the frame is known where the platform can tell it early.
    (void)Window->winId();
    const QScreen* screen = Window->screen();
    if (screen == nullptr)
        return;
    QRect frame = Window->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    Window->move(frame.topLeft());
}

TApplication::TApplication(int& argc, char** argv)
    : FApp(std::make_unique<QApplication>(argc, argv)) {
    Application = this;
}

TApplication::~TApplication() {
    while (!FForms.empty())
        FForms.pop_back();
    FApp.reset();
    Application = nullptr;
}

void TApplication::Initialize() {
    InstallMessagePresenter();
    // The form names the families it was designed with; these are their metric twins.
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Times New Roman"),
                              QStringLiteral("Liberation Serif"));
    const QString icon = QStringLiteral(":/icons/sitomer.png");
    if (QFile::exists(icon))
        QApplication::setWindowIcon(QIcon(icon));
}

int TApplication::Run() {
    if (QWidget* form = MainForm())
        form->show();
    return QApplication::exec();
}

void TApplication::HandleException(std::exception_ptr E) {
    const std::string text = ErrorBoxText(ExceptionMessage(E));
    ShowMessageBox(QMessageBox::Critical, FTitle,
                   QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}
