// Sitomer's start-up before its event loop, and what the program tells the class library and
// the desktop about itself there: its title, desktop id, language and icons, and the one line
// it writes when no window can be opened. The program's entry (main.cpp), the start-up
// benchmark and the window tests all start it through these.
#pragma once

#include <memory>

#include "Forms.h"

/// Sitomer's application object, made and initialised: the Qt application on the window
/// system the options and the environment choose (where no window can be opened, one line
/// naming the display or platform that failed goes to standard error and the program ends
/// with status 1), the class library's presenter and fonts, the title "Sitomer 1.2" (from
/// the build's version), the desktop id as X11 class and Wayland app id, Qt's own texts in
/// Czech and the window icon in every size the program carries. It is the global Application.
std::unique_ptr<TApplication> StartApplication(int& argc, char** argv);

/// StartApplication, then the main window Form1 created: its first computation and its mask
/// menu done, not yet shown. All of the start-up that comes before the event loop (Run).
std::unique_ptr<TApplication> StartSitomer(int& argc, char** argv);
