// Sitomer's start-up before its event loop, and what the program tells the class library and
// the desktop about itself there: its title, desktop id, language and icons, and the one line
// it writes when no window can be opened. The program's entry (main.cpp), the start-up
// benchmark and the window tests all start it through these.
#pragma once

#include <memory>

#include <QString>

#include "Forms.h"

/// What a program tells the desktop about itself.
struct TProgramIdentity {
    QString Title;      ///< the error box's title, e.g. "Sitomer 1.2"
    QString DesktopId;  ///< the desktop entry's name: X11 class and Wayland app id
    QString IconFolder; ///< the Qt resource folder of the window icon's sizes
};

/// The calculator's identity: "Sitomer 1.2", cz.sitomer.Sitomer, ":/icons".
TProgramIdentity SitomerIdentity();

/// A program's application object, made and initialised: the Qt application on the window
/// system the options and the environment choose (where no window can be opened, one line
/// naming the display or platform that failed goes to standard error and the program ends
/// with status 1), the class library's presenter and fonts, Identity's title, its desktop id
/// as X11 class and Wayland app id, Qt's own texts in Czech and the window icon in every
/// size under Identity's folder. It is the global Application.
std::unique_ptr<TApplication> StartApplication(int& argc, char** argv,
                                               const TProgramIdentity& Identity);
/// StartApplication with the calculator's identity.
std::unique_ptr<TApplication> StartApplication(int& argc, char** argv);

/// StartApplication, then the main window Form1 created: its first computation and its mask
/// menu done, not yet shown. All of the start-up that comes before the event loop (Run).
std::unique_ptr<TApplication> StartSitomer(int& argc, char** argv);
