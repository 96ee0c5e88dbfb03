// Popup menus opened from controls, by the mouse or by the keyboard.
#pragma once

#include <QMenu>
#include <QPoint>
#include <QPointer>
#include <QPushButton>

/// A push button whose click opens a popup menu (which its click handler opens). It tells
/// assistive technology so: it has a popup, collapsed or expanded as the menu is hidden or
/// shown. It looks and behaves as any push button.
class TMenuButton : public QPushButton {
    Q_OBJECT

public:
    explicit TMenuButton(QWidget* Parent = nullptr);

    /// The menu the button opens; nullptr while none is set.
    QMenu* DropDownMenu() const { return FDropDownMenu; }
    void SetDropDownMenu(QMenu* Menu);

    /// Whether the click being handled came from the mouse (a press and a release over the
    /// button) rather than from the keyboard or an assistive technology.
    bool ClickedByMouse() const { return FMouseRelease; }

protected:
    void mouseReleaseEvent(QMouseEvent* Event) override;

private:
    QPointer<QMenu> FDropDownMenu;
    bool FMouseRelease = false;
};

/// Where a menu opened from Control by the keyboard goes, in screen coordinates: below the
/// control, aligned with its left edge, or above it where the screen has no room below.
QPoint MenuPositionBelow(QMenu* Menu, const QWidget* Control);

/// Opens Menu at At (screen coordinates) for a keyboard user: with its first item active, so
/// that a screen reader reads it and the arrow keys go on from there.
void PopupFromKeyboard(QMenu* Menu, QPoint At);
