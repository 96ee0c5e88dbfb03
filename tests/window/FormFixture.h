// Test fixture: a new main window for each test, shown and exposed, its controls found by
// object name, and every modal box closed as soon as it is up, with what it showed kept.
#pragma once

#include <functional>
#include <memory>
#include <utility>

#include <QtTest>

#include "ModalCloser.h"
#include "Unit1.h"

template <class TSeen> class TFormFixture {
protected:
    explicit TFormFixture(std::function<TSeen(QWidget*)> Describe) : Closer(std::move(Describe)) {}

    /// Makes and shows a new main window, for a test's init().
    void ShowForm() {
        Form = std::make_unique<TForm1>();
        Form->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form.get()));
    }

    /// The window's control named Name; a missing one ends the run.
    template <class T = QWidget> T* Find(const char* Name) {
        T* w = Form->findChild<T*>(QString::fromLatin1(Name));
        if (w == nullptr)
            qFatal("no control %s", Name);
        return w;
    }

    TModalCloser<TSeen> Closer;
    std::unique_ptr<TForm1> Form;
};
