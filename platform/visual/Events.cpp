/*
 * Routes exceptions from widget event handlers to one report. OnWidgetEvent attaches a filter that
 * runs its handler through SafeCall. What escapes the handler reaches HandleUncaught, which uses
 * the application's error box or, without an Application, standard error.
 */
#include "Events.h"

#include <cstdio>

#include "Forms.h"
#include "SysUtils.h"

namespace {

// An event filter owned by its target widget.
class TEventHook final : public QObject {
public:
    TEventHook(QWidget* Target, QEvent::Type Type, std::function<void(QEvent*)> Handler)
        : QObject(Target), FTarget(Target), FType(Type), FHandler(std::move(Handler)) {
        Target->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* Watched, QEvent* E) override {
        if (Watched == FTarget && E->type() == FType && FTarget->isEnabled())
            SafeCall([&] { FHandler(E); });
        // False lets the event continue to the target, even after the handler threw.
        return false;
    }

private:
    QWidget* FTarget;
    QEvent::Type FType;
    std::function<void(QEvent*)> FHandler;
};

} // namespace

void HandleUncaught(std::exception_ptr E, const QStringList& UserTexts) noexcept {
    // The function is noexcept, so an exception leaving it would end the program; even building
    // the message text can throw.
    try {
        if (Application != nullptr) {
            Application->HandleException(E, UserTexts);
            return;
        }
        std::string text = ErrorBoxText(ExceptionMessage(E));
        std::fprintf(stderr, "%s\n", text.c_str());
    } catch (...) {
        // The error box itself failed (out of memory): nothing better is left than this.
        if (Application != nullptr)
            std::fprintf(stderr, "%s: ", Application->ProgramName());
        std::fputs("an error occurred while reporting an error\n", stderr);
    }
}

void OnWidgetEvent(QWidget* Target, QEvent::Type Type, std::function<void(QEvent*)> Handler) {
    // The hook's constructor makes Target its parent, so Target deletes it.
    new TEventHook(Target, Type, std::move(Handler));
}
