// The one path by which every window handler runs: an exception a handler lets escape is
// handed to the application's error box here and never crosses Qt's signal, slot or event
// dispatch (which does not support exceptions).
#pragma once

#include <exception>
#include <functional>
#include <utility>

#include <QEvent>
#include <QObject>
#include <QStringList>
#include <QWidget>

/// Shows the exception in the application's error box (on standard error when there is no
/// application object); never throws. UserTexts are the texts of the user's that its message
/// may quote, for the box to mark them as such (ShowMessageBox).
void HandleUncaught(std::exception_ptr E, const QStringList& UserTexts = {}) noexcept;

/// Runs Handler(); whatever it throws goes to HandleUncaught.
template <class F> void SafeCall(F&& Handler) noexcept {
    try {
        std::forward<F>(Handler)();
    } catch (...) {
        HandleUncaught(std::current_exception());
    }
}

/// A slot that calls (Form->*Method)(Sender) through SafeCall, for
/// connect(sender, &Sender::signal, form, Event(form, &Form::Handler, sender)).
template <class Form> auto Event(Form* form, void (Form::*Method)(QObject*), QObject* Sender) {
    return [form, Method, Sender] { SafeCall([&] { (form->*Method)(Sender); }); };
}

/// Calls Handler through SafeCall whenever the enabled Target receives an event of Type
/// (a disabled widget reacts to nothing); the event then goes on to Target as usual.
void OnWidgetEvent(QWidget* Target, QEvent::Type Type, std::function<void(QEvent*)> Handler);
