/*
 * Gives a push button with a popup menu its accessible side, and places and opens menus for
 * keyboard use. The button's constructor registers a factory that builds its accessible object,
 * which reads its state live from the button and from the menu set on it. That menu's show and
 * hide signals are turned into state-change events. Nothing here opens the menu on a click: that
 * is left to the click handler, which can ask whether a mouse release is in progress.
 */
#include "Menus.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QScreen>

namespace {

// A push button's text without its mnemonic marks ("&&" stands for "&").
QString WithoutMnemonics(const QString& text) {
    QString plain;
    plain.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Skips the mark and keeps what follows, so "&Save && Exit" gives "Save & Exit"; a lone
        // "&" at the very end has nothing to mark and is kept.
        if (text[i] == QLatin1Char('&') && i + 1 < text.size())
            ++i;
        plain += text[i];
    }
    return plain;
}

// What assistive technology reads of a TMenuButton: a push button, pressed as any, that has
// a popup and is expanded while its menu is shown.
class TMenuButtonAccessible final : public QAccessibleWidget {
public:
    explicit TMenuButtonAccessible(TMenuButton* button)
        : QAccessibleWidget(button, QAccessible::Button) {}

    QString text(QAccessible::Text type) const override {
        QString text = QAccessibleWidget::text(type);
        // The button's own text is only a fallback: a name found by the base class wins.
        if (type == QAccessible::Name && text.isEmpty())
            text = WithoutMnemonics(button()->text());
        return text;
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.pressed = button()->isDown();
        state.defaultButton = button()->isDefault();
        state.hasPopup = true;
        state.expandable = true;
        const bool shown =
            button()->DropDownMenu() != nullptr && button()->DropDownMenu()->isVisible();
        state.expanded = shown;
        state.collapsed = !shown;
        return state;
    }

    QStringList actionNames() const override {
        return QStringList{pressAction(), showMenuAction()} + QAccessibleWidget::actionNames();
    }
    // Both press and show-menu run the ordinary click, so the same handler serves them.
    // animateClick finishes on a timer, so this returns before the handler runs.
    void doAction(const QString& name) override {
        if (name != pressAction() && name != showMenuAction())
            QAccessibleWidget::doAction(name);
        else if (button()->isEnabled())
            button()->animateClick();
    }

private:
    TMenuButton* button() const { return static_cast<TMenuButton*>(widget()); }
};

// Returning null lets Qt go on to its other factories.
QAccessibleInterface* CreateAccessible(const QString& className, QObject* object) {
    if (className == QLatin1String("TMenuButton") && object->isWidgetType())
        return new TMenuButtonAccessible(static_cast<TMenuButton*>(object));
    return nullptr;
}

} // namespace

TMenuButton::TMenuButton(QWidget* Parent) : QPushButton(Parent) {
    static const bool installed = [] {
        QAccessible::installFactory(&CreateAccessible);
        return true;
    }();
    (void)installed;
}

void TMenuButton::SetDropDownMenu(QMenu* Menu) {
    // Without this, a replaced menu would go on reporting for this button, and setting the same
    // menu twice would report each change twice.
    if (FDropDownMenu != nullptr)
        FDropDownMenu->disconnect(this);
    FDropDownMenu = Menu;
    if (Menu == nullptr)
        return;
    const auto expandedChanged = [this] {
        if (!QAccessible::isActive())
            return;
        // The bits set here name the states that changed, not their new values.
        QAccessible::State changed;
        changed.expanded = true;
        changed.collapsed = true;
        QAccessibleStateChangeEvent event(this, changed);
        QAccessible::updateAccessibility(&event);
    };
    connect(Menu, &QMenu::aboutToShow, this, expandedChanged);
    connect(Menu, &QMenu::aboutToHide, this, expandedChanged);
}

void TMenuButton::mouseReleaseEvent(QMouseEvent* Event) {
    // A release over the button clicks it, and the click is handled within this call.
    FMouseRelease = true;
    QPushButton::mouseReleaseEvent(Event);
    FMouseRelease = false;
}

QPoint MenuPositionBelow(QMenu* Menu, const QWidget* Control) {
    const QPoint top = Control->mapToGlobal(QPoint(0, 0));
    QPoint at(top.x(), top.y() + Control->height());
    const int height = Menu->sizeHint().height();
    if (const QScreen* screen = Control->screen()) {
        const QRect available = screen->availableGeometry();
        // QRect::bottom() is the last row inside, hence the + 1. With rows 0 to 1079 free, a
        // control at 1000 of height 30 and a menu of 100, 1130 exceeds 1080, so the menu goes to
        // 900. If neither side has room, it stays below.
        if (at.y() + height > available.bottom() + 1 && top.y() - height >= available.top())
            at.setY(top.y() - height);
    }
    return at;
}

void PopupFromKeyboard(QMenu* Menu, QPoint At) {
    // popup returns at once, unlike exec, so the item can be activated with the menu already open.
    Menu->popup(At);
    for (QAction* item : Menu->actions()) {
        if (!item->isSeparator() && item->isEnabled() && item->isVisible()) {
            Menu->setActiveAction(item);
            break;
        }
    }
}
