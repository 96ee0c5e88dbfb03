// The application object on Qt Widgets: owns the QApplication and the forms, holds the
// program's title, and shows every error a handler lets escape in one standard error box.
#pragma once

#include <exception>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include <QApplication>
#include <QString>
#include <QStringList>
#include <QWidget>

/// The message of any exception: Exception::Message, std::exception::what, or a fixed text.
std::string ExceptionMessage(std::exception_ptr E);

/// Gives every font that Form or a control of it has or is later given in points its pixel
/// size at the form's design resolution of 96 pixels per inch (8 pt is 11 px, 12 pt 16 px,
/// 20 pt 27 px), so the form looks as drawn; Qt's device-independent pixels then follow the
/// screen's scale. Called before the form's controls are made, no control lays out its
/// text in a design font that is then replaced.
void UseDesignPixels(QWidget* Form);

/// Moves a top-level widget so that it is centred on its screen's available area.
void CenterOnScreen(QWidget* Window);

class TApplication {
public:
    /// Creates the QApplication and becomes the global Application. argc and argv must
    /// outlive it, as QApplication's do.
    TApplication(int& argc, char** argv);
    /// Destroys the forms (newest first), then the QApplication; Application becomes null.
    ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    /// Installs the message dialog presenter and the font substitutions of the form fonts.
    void Initialize();

    /// The program's title: the title of the error box.
    const QString& Title() const noexcept { return FTitle; }
    void SetTitle(const QString& value) { FTitle = value; }

    /// The program's name as it was started (argv[0] without its folder), which begins the
    /// lines it writes to standard error.
    const char* ProgramName() const noexcept { return FProgramName; }

    /// Creates a form owned by the application; Reference points at it before its
    /// constructor runs, so handlers running during construction can use it. The first
    /// form created is the main form.
    template <class TForm> void CreateForm(TForm*& Reference);

    /// The first form created, or null.
    QWidget* MainForm() const noexcept { return FForms.empty() ? nullptr : FForms.front().get(); }

    /// Shows the main form and runs the event loop until it is closed; the exit code.
    int Run();

    /// The error box: title Title(), critical icon, one OK button, text
    /// ErrorBoxText(message of E). UserTexts are the texts of the user's that the message
    /// may quote (ShowMessageBox). Returns when the user has closed it.
    void HandleException(std::exception_ptr E, const QStringList& UserTexts = {});

private:
    std::unique_ptr<QApplication> FApp;
    QString FTitle;
    const char* FProgramName = "";
    std::vector<std::unique_ptr<QWidget>> FForms;
};

/// The application object while it exists, else null.
extern TApplication* Application;

template <class TForm> void TApplication::CreateForm(TForm*& Reference) {
    // Allocate first and publish the address, then construct in place: the reference is
    // valid while the form's constructor (and its creation handler) runs. The pair
    // ::operator new / placement new matches the plain delete the unique_ptr performs.
    void* memory = ::operator new(sizeof(TForm));
    Reference = static_cast<TForm*>(memory);
    try {
        new (memory) TForm(nullptr);
    } catch (...) {
        Reference = nullptr;
        ::operator delete(memory);
        throw;
    }
    FForms.emplace_back(Reference);
}
