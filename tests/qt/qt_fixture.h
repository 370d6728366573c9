// A program's toolkit shown by the Qt backend, with helpers to press real widgets and read
// back what the window shows.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <cmath>

#include "experiments/forms.h"
#include "frontends/qt/paint/colours_fonts.h"
#include "frontends/qt/paint/pixels.h"
#include "frontends/qt/widgets/qt_presenter.h"
#include "tests/support/screen_session.h"

namespace ondes::qt {

inline QRgb rgbOf(Colour c) { return toQColor(c).rgb(); }

/// How many pixels of a rectangle of a picture show exactly this colour.
inline int count(const QImage& img, const QRect& in, QRgb colour) {
    int n = 0;
    const QRect r = in & img.rect();
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) n += img.pixel(x, y) == colour;
    }
    return n;
}

struct QtFixture : ::testing::Test {
    QtPresenter presenter;
    Toolkit tk{programForms(), presenter};

    QtFixture() {
        presenter.attach(tk);
        // The suite run again with every window at a scale of the backend's own.
        if (const QByteArray scale = qgetenv("ONDES_TEST_BACKEND_SCALE"); !scale.isEmpty()) presenter.setScale(scale.toDouble());
    }
    ~QtFixture() override {
        // No window of the test may outlive it.
        while (!tk.loaded().empty()) tk.close(*tk.loaded().front());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The toolkit ended and asked Qt to quit, with no event loop running: a request that
        // would end the next loop at once (a menu's, a dialog's). Run one to take it.
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        QCoreApplication::exec();
    }

    template <class F>
    F& open(std::string_view name) {
        if (tk.loaded().empty()) {
            tk.start(name);
        } else {
            tk.show(tk.load(name));
        }
        auto* f = dynamic_cast<F*>(tk.find(name));
        EXPECT_NE(f, nullptr);
        settle(*f);
        return *f;
    }
    /// Lets the window come up and paint what it shows now, so that whatever a test does next
    /// reaches the picture only through the repaints it asks for.
    void settle(const Form& f) {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window(f)));
        for (int n = 0; n < 3; ++n) QCoreApplication::processEvents();
    }
    FormWindow& window(const Form& f) {
        FormWindow* w = presenter.window(f);
        EXPECT_NE(w, nullptr);
        return *w;
    }
    /// What the form's window shows, client area: what the window system holds for it once
    /// the event loop has handled what is pending (the backing store on the offscreen
    /// platform, the X server's picture under X). Unlike a fresh grab(), which repaints from
    /// the model, it shows a repaint that was never asked for as missing.
    QImage picture(const Form& f) {
        FormWindow& w = window(f);
        for (int n = 0; n < 3; ++n) QCoreApplication::processEvents();
        return w.screen()->grabWindow(w.winId()).toImage();
    }
    /// The centre of a box in the form's client area, for a control inside `frame`.
    static QPoint centre(const Frame& frame, float left, float top, float width, float height) {
        const QRect box = pxRect({frame.left() + left, frame.top() + top, width, height});
        return box.center();
    }
    /// Opens a screen as a pupil does: "Retour au menu" on the first screen, then its entry.
    template <class F>
    F& openFromMenu(std::string_view screen);
    void press(const Control& c) {
        auto* b = qobject_cast<QAbstractButton*>(window(c.form()).widgetFor(c));
        ASSERT_NE(b, nullptr);
        QTest::mouseClick(b, Qt::LeftButton);
    }
};

template <class F>
F& QtFixture::openFromMenu(std::string_view screen) {
    Form& first = open<Form>(startupForm);
    press(ScreenSession::control(first, "Cmd_menu"));
    auto& m = dynamic_cast<menu&>(*tk.find("menu"));
    if (screen == laboratoryScreen) {
        tk.act(m, [&] { m.open(screen); });  // no entry of the design: as the menu's own menu opens it
    } else {
        QTest::mouseClick(window(m).widgetFor(ScreenSession::control(m, menuEntryOf(screen))), Qt::LeftButton);
    }
    auto* f = dynamic_cast<F*>(tk.find(screen));
    EXPECT_NE(f, nullptr);
    settle(*f);
    return *f;
}

}  // namespace ondes::qt
