#include "Forms.h"

#include <cstring>

#include <QChildEvent>
#include <QEvent>
#include <QFont>
#include <QFontDatabase>
#include <QScreen>
#include <QStringList>

#include "MessageBoxes.h"
#include "SysUtils.h"

TApplication* Application = nullptr;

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

namespace {

// The families the form was designed with and their installed metric twins.
struct TFamilyTwin {
    const char* Design;
    const char* Installed;
};
constexpr TFamilyTwin FamilyTwins[] = {{"MS Sans Serif", "Liberation Sans"},
                                       {"Times New Roman", "Liberation Serif"}};

// The substitute of a design family that is not installed, or an empty text. The font
// database is asked once: the answer cannot change while the program runs. The installed
// families are looked up in its list, which the first text laid out reads anyway;
// QFontDatabase::hasFamily would first run each name through the font configuration's
// substitution rules, which costs more than the whole list.
QString MissingFamilyTwin(const QString& family) {
    static const QList<QString> missing = [] {
        const QStringList installed = QFontDatabase::families();
        QList<QString> twins;
        for (const TFamilyTwin& twin : FamilyTwins)
            twins.append(installed.contains(QLatin1String(twin.Design), Qt::CaseInsensitive)
                             ? QString()
                             : QString::fromLatin1(twin.Installed));
        return twins;
    }();
    for (qsizetype i = 0; i < missing.size(); ++i)
        if (family == QLatin1String(FamilyTwins[i].Design))
            return missing[i];
    return {};
}

// Gives a font set in points its pixel size at 96 pixels per inch, the resolution the form
// was designed at; Qt scales these device-independent pixels on high-DPI screens.
// A design family that is missing is resolved to its twin here, once, which spares the
// font database a failed search on every use. Inherited fonts arrive already converted.
void ConvertFont(QWidget* w) {
    QFont font = w->font();
    if (font.pointSizeF() <= 0)
        return;
    font.setPixelSize(qRound(font.pointSizeF() * 96.0 / 72.0));
    if (const QString twin = MissingFamilyTwin(font.family()); !twin.isEmpty())
        font.setFamily(twin);
    w->setFont(font);
}

// Converts each font as it is set on the form or one of its controls, so that nothing is
// laid out in the design font first: a line edit lays out its text the moment it is made.
class TDesignFontFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ChildAdded) {
            QObject* child = static_cast<QChildEvent*>(event)->child();
            if (child->isWidgetType())
                child->installEventFilter(this);
        } else if (event->type() == QEvent::FontChange) {
            auto* w = static_cast<QWidget*>(watched);
            if (!w->isWindow() || w == parent())
                ConvertFont(w);
        }
        return false;
    }
};

} // namespace

void UseDesignPixels(QWidget* Form) {
    ConvertFont(Form);
    for (QWidget* w : Form->findChildren<QWidget*>())
        if (!w->isWindow())
            ConvertFont(w);
    Form->installEventFilter(new TDesignFontFilter(Form));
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
    if (argc > 0 && argv[0] != nullptr) {
        const char* slash = std::strrchr(argv[0], '/');
        FProgramName = slash != nullptr ? slash + 1 : argv[0];
    }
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
    for (const TFamilyTwin& twin : FamilyTwins)
        QFont::insertSubstitution(QString::fromLatin1(twin.Design),
                                  QString::fromLatin1(twin.Installed));
}

int TApplication::Run() {
    if (QWidget* form = MainForm())
        form->show();
    return QApplication::exec();
}

void TApplication::HandleException(std::exception_ptr E, const QStringList& UserTexts) {
    const std::string text = ErrorBoxText(ExceptionMessage(E));
    ShowMessageBox(QMessageBox::Critical, FTitle,
                   QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())), UserTexts);
}
