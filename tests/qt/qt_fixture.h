// A program's toolkit shown by the Qt backend, with helpers to press real widgets and read
// back what the window shows.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPushButton>
#include <QTest>
#include <cmath>

#include "app/forms.h"
#include "qtbackend/qt_presenter.h"

namespace ondes::qt {

inline QRgb rgbOf(Colour c) { return toQColor(c).rgb(); }

struct QtFixture : ::testing::Test {
    QtPresenter presenter;
    Toolkit tk{programForms(), presenter};

    QtFixture() { presenter.attach(tk); }
    ~QtFixture() override {
        // No window of the test may outlive it.
        while (!tk.loaded().empty()) tk.close(*tk.loaded().front());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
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
        return *f;
    }
    FormWindow& window(const Form& f) {
        FormWindow* w = presenter.window(f);
        EXPECT_NE(w, nullptr);
        return *w;
    }
    /// What the form's window shows now, client area, in logical pixels.
    QImage picture(const Form& f) { return window(f).grab().toImage(); }
    /// The centre of a box in the form's client area, for a control inside `frame`.
    static QPoint centre(const Frame& frame, float left, float top, float width, float height) {
        const QRect box = pxRect({frame.left() + left, frame.top() + top, width, height});
        return box.center();
    }
    void press(const Control& c) {
        auto* b = qobject_cast<QAbstractButton*>(window(c.form()).widgetFor(c));
        ASSERT_NE(b, nullptr);
        QTest::mouseClick(b, Qt::LeftButton);
    }
};

}  // namespace ondes::qt
