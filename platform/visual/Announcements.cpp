/*
 * Passes a message to assistive technology, through Qt's announcement event from 6.8 on. Earlier
 * versions reuse one empty child widget per window and show it again for each message. A factory
 * gives that child the notification role.
 */
#include "Announcements.h"

#include <QAccessible>

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
#include <QAccessibleWidget>

namespace {

const QLatin1String AnnouncerName("Announcer");

// The notification, which assistive technology presents as it is shown.
QAccessibleInterface* CreateAccessible(const QString& className, QObject* object) {
    if (className == QLatin1String("QWidget") && object->objectName() == AnnouncerName)
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Notification);
    // Null leaves other objects to the remaining factories or Qt's default.
    return nullptr;
}

} // namespace
#endif

void Announce(QWidget* Window, const QString& Message) {
    if (!QAccessible::isActive())
        return;
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QAccessibleAnnouncementEvent event(Window, Message);
    QAccessible::updateAccessibility(&event);
#else
    auto* announcer = Window->findChild<QWidget*>(AnnouncerName, Qt::FindDirectChildrenOnly);
    if (announcer == nullptr) {
        QAccessible::installFactory(&CreateAccessible);
        announcer = new QWidget(Window);
        announcer->setObjectName(AnnouncerName);
        announcer->setGeometry(0, 0, 0, 0);
        announcer->setFocusPolicy(Qt::NoFocus);
        announcer->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    // Showing an already visible widget does nothing, so it is hidden first. The name changes in
    // between, so that the show presents the new message.
    announcer->hide();
    announcer->setAccessibleName(Message);
    announcer->show();
#endif
}
