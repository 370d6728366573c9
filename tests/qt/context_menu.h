// A widget's context menu, worked as a person does: a right click opens it, and the menu runs
// its own event loop, so what is chosen in it is set up before the click.
#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <functional>

namespace ondes::qt {

/// Runs `act` on the save dialog a menu entry opened, once it is open.
inline void whenDialogOpens(std::function<void(QFileDialog&)> act) {
    auto* poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, [poll, act] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        poll->stop();
        poll->deleteLater();
        act(*dialog);
    });
    poll->start(20);
}


/// Right-clicks the widget at (100, 100); returns once the menu it opened has closed.
inline void rightClick(QWidget& w) {
    QContextMenuEvent right(QContextMenuEvent::Mouse, QPoint(100, 100), w.mapToGlobal(QPoint(100, 100)));
    QApplication::sendEvent(&w, &right);
}

/// Runs `act` on the menu open `afterMs` from now, the one the next right click opens.
inline void whenMenuOpens(std::function<void(QMenu&)> act, int afterMs = 50) {
    QTimer::singleShot(afterMs, [act] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) {
            ADD_FAILURE() << "no menu open";
            return;
        }
        act(*menu);
    });
}

/// Chooses an entry of the open menu from the keyboard.
inline void choose(QMenu& menu, QAction& entry) {
    menu.setActiveAction(&entry);
    QTest::keyClick(&menu, Qt::Key_Return);
}

/// Chooses the menu's entry `k`; closes the menu if it has none such.
inline void choose(QMenu& menu, int k) {
    if (k >= menu.actions().size()) {
        ADD_FAILURE() << "the menu has " << menu.actions().size() << " entries, not " << k + 1;
        menu.close();
        return;
    }
    choose(menu, *menu.actions()[k]);
}

/// Chooses the menu's entry of that text; closes the menu if it has none such.
inline void choose(QMenu& menu, const QString& text) {
    for (QAction* a : menu.actions()) {
        if (a->text() == text) return choose(menu, *a);
    }
    ADD_FAILURE() << "no entry " << text.toStdString();
    menu.close();
}

/// Right-clicks the widget and chooses the entry of that text in the menu it opens.
inline void chooseFromContextMenu(QWidget& w, const QString& text) {
    whenMenuOpens([text](QMenu& menu) { choose(menu, text); });
    rightClick(w);
}

}  // namespace ondes::qt
