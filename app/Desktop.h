// What the desktop needs of the program around its windows: the identity that matches a
// window to its desktop entry, the window icon in every size the program carries, and Qt's
// own texts in the interface's language.
#pragma once

#include <QIcon>
#include <QString>

/// Makes the X11 window class (WM_CLASS) and the Wayland app id both DesktopId, the
/// desktop entry's name without ".desktop", so a dock matches every window to its launcher.
/// Sets no application display name: Qt would append one to every other window's title.
/// Must run before the first window is created (the X11 class is taken then).
void SetDesktopId(const QString& DesktopId);

/// An icon of every image file under the Qt resource folder Folder (sub-folders included),
/// each at the size its PNG header gives. The folder is read when the icon is first asked
/// about, and nothing is decoded until a size is asked for. Files that are not PNG images
/// are left out. A null icon when the folder holds none.
QIcon ResourceIcon(const QString& Folder);

/// Installs Qt's own texts (context menus of the inputs, key names) in Language, e.g. "cs",
/// from Qt's translations folder, whatever the user's locale. Texts the program sets itself
/// are not touched. False when the catalogue is not installed.
bool InstallQtTranslation(const QString& Language);
