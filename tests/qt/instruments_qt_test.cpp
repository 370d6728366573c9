// The measuring instruments in the real windows: off, every screen's frame is the picture of
// its design pixel for pixel (the gallery's); M shows them and hides them again; the presenter's
// keys leave the focused control's own keys alone; a cursor follows the mouse.
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <QScrollBar>
#include <functional>
#include <string>

#include "commands/prepared_screen.h"
#include "context_menu.h"
#include "qt_fixture.h"
#include "frontends/qt/export/picture.h"
#include "frontends/qt/paint/colours_fonts.h"
#include "instruments/help.h"

namespace ondes::qt {
namespace {

struct Instruments : QtFixture {
    QWidget& frameWidget(const ExperimentScreen& f) { return *window(f).widgetFor(f.frame1()); }
    void key(const Form& f, Qt::Key k) {
        QWidget* focused = QApplication::focusWidget();
        QTest::keyClick(focused && focused->window() == &window(f) ? focused : &window(f), k);
        for (int n = 0; n < 3; ++n) QCoreApplication::processEvents();
    }
};

struct Shot {
    const char* screen;
    int steps, speed, view;
};

TEST_F(Instruments, OffEveryFrameIsItsDesignsPicturePixelForPixel) {
    // The gallery's pictures, drawn by the program before it had instruments.
    const Shot shots[] = {{"Form1", 1, 4, 0},      {"Form2", 50, 50, 0},     {"Form3", 1, 4, 0},
                          {"Form5", 160, 50, 0},   {"Form6", 113, 50, 0},    {"sup_signal", 63, 50, 0},
                          {"Form4", 56, 50, 0},    {"sup_ondes", 63, 50, 0}, {"sup_ondes2", 75, 50, 0}};
    for (const Shot& s : shots) {
        ExperimentScreen* f = ondes::openFromMenu(tk, s.screen);
        ASSERT_NE(f, nullptr);
        ASSERT_EQ(applySettings(tk, *f, {.steps = s.steps, .speed = s.speed, .view = s.view}), "");
        const QImage gallery(QStringLiteral(ONDES_SOURCE_DIR "/docs/gallery/%1.png").arg(QString::fromUtf8(s.screen)));
        ASSERT_FALSE(gallery.isNull()) << s.screen;
        const QImage off = framePicture(frameWidget(*f)).convertToFormat(gallery.format());
        EXPECT_EQ(off, gallery) << s.screen;
        tk.key(*f, Key::M);
        const QImage on = framePicture(frameWidget(*f)).convertToFormat(gallery.format());
        EXPECT_NE(on, gallery) << s.screen;
        tk.key(*f, Key::M);
        EXPECT_EQ(framePicture(frameWidget(*f)).convertToFormat(gallery.format()), gallery) << s.screen;
        while (!tk.loaded().empty()) tk.close(*tk.loaded().front());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Wherever they stand, the instruments stay inside the frame's etched border: its two rows of
// pixels all round show with them on what they show with them off.
struct Placement {
    const char* what;
    std::function<void(Toolkit&, ExperimentScreen&)> place;
};

TEST_F(Instruments, TheFramesBorderStaysWholeWhereverTheyStand) {
    const Placement placements[] = {
        {"as they open", [](Toolkit&, ExperimentScreen&) {}},
        {"the ruler taken over the bottom right corner",
         [](Toolkit& t, ExperimentScreen& f) {
             const ondes::Instruments& m = f.instruments();
             const float x = m.rulerLeft() + 2000, y = m.rulerTop() + 200;
             t.pointer(f.frame1(), PointerAction::Press, x, y);
             for (int k = 1; k <= 4; ++k) t.pointer(f.frame1(), PointerAction::Move, x + 2500.0f * k, y + 300.0f * k);
             t.pointer(f.frame1(), PointerAction::Release, x + 10000, y + 1200);
         }},
        {"the cursors at the frame's two sides",
         [](Toolkit& t, ExperimentScreen& f) {
             t.act(f, [&] {
                 f.instruments().setCursor(0, 0);
                 f.instruments().setCursor(1, f.frame1().width());
             });
         }},
        {"the first and last particles marked, the graph shown",
         [](Toolkit& t, ExperimentScreen& f) {
             const Medium m = f.medium();
             const int chain = static_cast<int>(m.chains.size()) - 1;
             t.act(f, [&] {
                 f.instruments().toggleMark({chain, m.followed().first});
                 f.instruments().toggleMark({chain, m.followed().last});
             });
         }},
    };
    for (const char* name : {"Form1", "Form2", "Form3", "Form5", "Form6", "sup_signal", "Form4", "sup_ondes", "sup_ondes2"}) {
        for (const Placement& p : placements) {
            SCOPED_TRACE(std::string(name) + ", " + p.what);
            ExperimentScreen* f = ondes::openFromMenu(tk, name);
            ASSERT_NE(f, nullptr);
            const QImage off = picture(*f);
            tk.key(*f, Key::M);
            p.place(tk, *f);
            const QImage on = picture(*f);
            const QRect frame = pxRect(f->frame1().rect());
            int differ = 0;
            for (const QRect& side : {QRect(frame.left(), frame.top(), frame.width(), 2), QRect(frame.left(), frame.bottom() - 1, frame.width(), 2),
                                      QRect(frame.left(), frame.top(), 2, frame.height()), QRect(frame.right() - 1, frame.top(), 2, frame.height())}) {
                for (int y = side.top(); y <= side.bottom(); ++y) {
                    for (int x = side.left(); x <= side.right(); ++x) differ += on.pixel(x, y) != off.pixel(x, y);
                }
            }
            EXPECT_EQ(differ, 0);
            EXPECT_NE(on, off) << "no instrument shown";
            while (!tk.loaded().empty()) tk.close(*tk.loaded().front());
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
}

TEST_F(Instruments, TheKeyMShowsThemInTheWindowAndHidesThemAgain) {
    auto& f = openFromMenu<ExperimentScreen>("Form2");
    const QImage before = picture(f);
    key(f, Qt::Key_M);
    ASSERT_TRUE(f.instruments().shown());
    const QImage on = picture(f);
    // The readout's white box in the frame's bottom left corner, the ruler's pale yellow.
    const QRect readout = pxRect(f.instruments().readoutLabel().rect()).translated(pxRect(f.frame1().rect()).topLeft());
    EXPECT_GT(count(on, readout, qRgb(255, 255, 255)), readout.width() * readout.height() / 3);
    EXPECT_EQ(count(before, readout, qRgb(255, 255, 255)), 0);
    EXPECT_GT(count(on, on.rect(), qRgb(255, 255, 192)), 5000);
    key(f, Qt::Key_M);
    EXPECT_EQ(picture(f), before);
}

TEST_F(Instruments, PresenterKeysLeaveTheFocusedControlsKeysAlone) {
    // Form3 has its speed bar before its buttons in design order: the focus still starts on a button.
    auto& f = openFromMenu<ExperimentScreen>("Form3");
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    EXPECT_EQ(qobject_cast<QScrollBar*>(focused), nullptr);
    key(f, Qt::Key_PageDown);  // a twentieth of a period: 31 steps of 0,008 s
    EXPECT_FLOAT_EQ(static_cast<float>(f.clock()), 31 * 0.008f);
    EXPECT_EQ(f.speedBar().value(), 4);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown, Qt::ShiftModifier);  // one step
    EXPECT_FLOAT_EQ(static_cast<float>(f.clock()), 32 * 0.008f);

    // A click on the speed bar leaves the focus where it was: Page Down still steps.
    QWidget* bar = window(f).widgetFor(f.speedBar());
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() - 40, bar->height() / 2));
    QCoreApplication::processEvents();
    EXPECT_NE(QApplication::focusWidget(), bar);
    EXPECT_NE(f.speedBar().value(), 4);  // the click moved it
    const int clicked = f.speedBar().value();
    const float before = static_cast<float>(f.clock());
    key(f, Qt::Key_PageDown);
    EXPECT_GT(static_cast<float>(f.clock()), before);
    EXPECT_EQ(f.speedBar().value(), clicked);

    // Reached by Tab, the Page keys are the bar's.
    bar->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), bar);
    const float stood = static_cast<float>(f.clock());
    key(f, Qt::Key_PageDown);
    EXPECT_FLOAT_EQ(static_cast<float>(f.clock()), stood);
    EXPECT_NE(f.speedBar().value(), clicked);
    // The keys the bar has no use for reach the screen.
    key(f, Qt::Key_M);
    EXPECT_TRUE(f.instruments().shown());

    // Space on a focused button presses that button, not the presenter's start and stop.
    QWidget* stop = window(f).widgetFor(*f.findControl("arret_cmd"));
    stop->setFocus();
    QCoreApplication::processEvents();
    const float paused = static_cast<float>(f.clock());
    key(f, Qt::Key_B);  // goes on from where it stood
    EXPECT_TRUE(f.timer1().enabled());
    EXPECT_FLOAT_EQ(static_cast<float>(f.clock()), paused);
    key(f, Qt::Key_Space);  // the focused "arrêt"
    EXPECT_FALSE(f.timer1().enabled());
    key(f, Qt::Key_Period);  // goes on again
    EXPECT_TRUE(f.timer1().enabled());
    key(f, Qt::Key_Period);
    EXPECT_FALSE(f.timer1().enabled());
}

TEST_F(Instruments, ACursorFollowsTheMouse) {
    auto& f = openFromMenu<ExperimentScreen>("Form1");
    key(f, Qt::Key_M);
    QWidget& frame = frameWidget(f);
    const float from = f.instruments().cursorX(0);
    const QPoint at(px(from) + 1, 200);
    QTest::mousePress(&frame, Qt::LeftButton, {}, at);
    QMouseEvent move(QEvent::MouseMove, QPointF(at + QPoint(60, 0)), frame.mapToGlobal(QPointF(at + QPoint(60, 0))), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&frame, &move);
    QTest::mouseRelease(&frame, Qt::LeftButton, {}, at + QPoint(60, 0));
    EXPECT_FLOAT_EQ(f.instruments().cursorX(0), from + 60 * 15);
    // The window shows the cursor's purple where it went, from the frame's top to its bottom.
    const QImage shown = picture(f);
    const QPoint frameAt = pxRect(f.frame1().rect()).topLeft();
    const int column = frameAt.x() + px(from + 60 * 15);
    EXPECT_GT(count(shown, QRect(column - 1, frameAt.y() + 300, 3, 50), rgbOf(colours::darkPurple)), 50);
}

TEST_F(Instruments, AFingerDragsACursorToo) {
    auto& f = openFromMenu<ExperimentScreen>("Form1");
    key(f, Qt::Key_M);
    QWidget& frame = frameWidget(f);
    static QPointingDevice* finger = QTest::createTouchDevice();
    const float from = f.instruments().cursorX(1);
    const QPoint at(px(from), 250);
    QTest::touchEvent(&frame, finger).press(0, at);
    QTest::touchEvent(&frame, finger).move(0, at - QPoint(40, 0));
    QTest::touchEvent(&frame, finger).move(0, at - QPoint(80, 0));
    QTest::touchEvent(&frame, finger).release(0, at - QPoint(80, 0));
    for (int n = 0; n < 3; ++n) QCoreApplication::processEvents();
    EXPECT_NEAR(f.instruments().cursorX(1), from - 80 * 15, 15);
}

TEST_F(Instruments, TheFramesMenuSwitchesThemAndCopiesTheData) {
    auto& f = openFromMenu<ExperimentScreen>("Form1");
    chooseFromContextMenu(frameWidget(f), QStringLiteral("Mesures"));
    EXPECT_TRUE(f.instruments().shown());
    QGuiApplication::clipboard()->clear();
    chooseFromContextMenu(frameWidget(f), QStringLiteral("Copier les données"));
    const QString text = QGuiApplication::clipboard()->text();
    const QStringList rows = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(rows.size(), 82);
    EXPECT_EQ(rows[0], QString::fromUtf8("t (s)\tchaîne\tmarqueur\tx (cm)\ty (cm)"));
    EXPECT_EQ(rows[1], QStringLiteral("0,000\t1\t0\t0,119\t0,882"));  // the straight string, 500 twips over its rest line
    chooseFromContextMenu(frameWidget(f), QStringLiteral("Mesures"));
    EXPECT_FALSE(f.instruments().shown());
}

TEST_F(Instruments, TheReadoutAndTheGraphLeaveTheWaveInSight) {
    // Where the readout's box or the graph lay over the wave, the window now shows the markers
    // and M's and N's rings over them: a trough of Form1 at 3,10 s, N's ring on particle 16 at
    // 6,95 s, N on Form2's particle 60 at a crest under the graph (8,75 s).
    struct Case {
        const char* screen;
        int m, n, steps, particle;
    };
    const Case cases[] = {{"Form1", 6, 26, 388, 26}, {"Form1", 6, 16, 869, 16}, {"Form2", 6, 60, 1094, 60}};
    for (const Case& c : cases) {
        auto& f = openFromMenu<ExperimentScreen>(c.screen);
        tk.act(f, [&] {
            f.setMeasuresShown(true);
            f.instruments().toggleMark({0, c.m});
            f.instruments().toggleMark({0, c.n});
            f.instruments().setChronophotograph(4, 0.5);
        });
        for (int k = 0; k < c.steps; ++k) tk.click(*f.stepButton());
        const Shape& s = (*f.medium().chains[0].markers)(c.particle);
        const ondes::Instruments& in = f.instruments();
        const Rect& under = std::string_view(c.screen) == "Form2" ? in.graphBody().rect() : in.readoutBox().rect();
        const float cx = s.left() + s.width() / 2, cy = s.top() + s.height() / 2;
        ASSERT_TRUE(cx > under.left && cx < under.left + under.width && cy > under.top && cy < under.top + under.height)
            << c.screen << ": the particle is not where the box is; the case shows nothing";
        const QImage shown = picture(f);
        const QPoint frameAt = pxRect(f.frame1().rect()).topLeft();
        const QRect marker = pxRect(s.rect()).translated(frameAt).adjusted(1, 1, -1, -1);
        // Its colour on most of it, the readout's letters and N's ring over some.
        EXPECT_GT(count(shown, marker, rgbOf(s.backColor())), marker.width() * marker.height() / 4) << c.screen << " " << c.particle;
        // N's ring, orange, drawn smooth: its pixels near the orange.
        const QRect ring = pxRect(in.ring(1).rect()).translated(frameAt);
        int orange = 0;
        for (int y = ring.top(); y <= ring.bottom(); ++y) {
            for (int x = ring.left(); x <= ring.right(); ++x) {
                const QRgb p = shown.pixel(x, y);
                orange += qRed(p) > 220 && qGreen(p) > 90 && qGreen(p) < 170 && qBlue(p) < 70;
            }
        }
        EXPECT_GT(orange, 20) << c.screen << ": N's ring";
        while (!tk.loaded().empty()) tk.close(*tk.loaded().front());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(Instruments, EveryLineOfTheReadoutFitsItsWidth) {
    // The longest things it says, each line measured in the font the window draws it in.
    struct Case {
        const char* screen;
        int chain, m, n, steps, instants;
    };
    const Case cases[] = {
        {"Form5", 2, 10, 30, 1000, 8},       // the pulse's length; τ; the chronophotograph's legend
        {"sup_ondes", 2, 5, 15, 900, 0},     // in opposition, standing
        {"sup_signal", 2, 30, 50, 1000, 0},  // two waves crossing
        {"Form1", 0, 0, 80, 1500, 0},        // 10,00 s
        {"Form2", 0, 6, 60, 300, 0},         // waiting
        {"Form3", 0, 20, -1, 10, 0},         // one mark
    };
    for (const Case& c : cases) {
        auto& f = openFromMenu<ExperimentScreen>(c.screen);
        tk.act(f, [&] {
            f.setMeasuresShown(true);
            f.instruments().toggleMark({c.chain, c.m});
            if (c.n >= 0) f.instruments().toggleMark({c.chain, c.n});
            f.instruments().setChronophotograph(c.instants, 0.25);
        });
        tk.act(f, [&] { f.instruments().stopwatchPress(); });
        for (int k = 0; k < c.steps; ++k) tk.click(*f.stepButton());
        const Label& l = f.instruments().readoutLabel();
        const QFontMetrics metrics(toQFont(l.design().font));
        const int width = pxRect(l.rect()).width();
        for (const QString& line : QString::fromStdString(l.caption()).split(QLatin1Char('\n'))) {
            EXPECT_LE(metrics.horizontalAdvance(line), width - 4) << c.screen << ": " << line.toStdString();
        }
        while (!tk.loaded().empty()) tk.close(*tk.loaded().front());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(Instruments, EveryLineOfTheHelpFitsItsBox) {
    // Each edition's help, with and without a touch screen, in the box F1 shows it in, measured
    // in the font the window draws it in: no line wraps, and all of them fit its height.
    auto& f = openFromMenu<ExperimentScreen>("Form1");
    const Label& l = f.instruments().helpLabel();
    const QFontMetrics metrics(toQFont(l.design().font));
    const QRect box = pxRect(l.rect());
    for (const Edition edition : {Edition::Desktop, Edition::Page}) {
        for (const bool touch : {false, true}) {
            const QStringList lines = QString::fromStdString(Help::text(edition, touch)).split(QLatin1Char('\n'));
            SCOPED_TRACE(testing::Message() << (edition == Edition::Desktop ? "desktop" : "page") << (touch ? ", touch" : ""));
            for (const QString& line : lines) EXPECT_LE(metrics.horizontalAdvance(line), box.width() - 4) << line.toStdString();
            EXPECT_LE(lines.size() * metrics.lineSpacing(), box.height());
        }
    }
}

TEST_F(Instruments, TheDataExportedFromTheWindowOffersMAndNStepByStep) {
    // With M and N marked, the menu's two exports: "Exporter les données…", the markers at the
    // moment of the click with their t, and "Exporter y(t) de M et N…", their motion step by
    // step as --suivre gives it; each its own dialog, offered under the name the page gives it.
    // A name typed without an ending gets ".csv".
    auto& f = openFromMenu<ExperimentScreen>("Form1");
    chooseFromContextMenu(frameWidget(f), QStringLiteral("Mesures"));
    f.instruments().toggleMark({0, 6});
    f.instruments().toggleMark({0, 46});
    for (int n = 0; n < 25; ++n) tk.click(*f.stepButton());
    QTemporaryDir folder;
    struct Export {
        const char* entry;
        const char* offered;  // the name the dialog opens with
        const char* typed;
        QString header, first;
        int rows;
    };
    const Export exports[] = {{"Exporter les données…", "propagation - t = 0,2.csv", "instant",
                               QString::fromUtf8("t (s);chaîne;marqueur;x (cm);y (cm)"), QStringLiteral("0,200;1;0;0,119;"), 81},
                              {"Exporter y(t) de M et N…", "propagation - t = 0,2 - y(t).csv", "mesures",
                               QStringLiteral("t (s);y6 (cm);y46 (cm)"), QStringLiteral("0,000;"), 26}};
    for (const Export& e : exports) {
        SCOPED_TRACE(e.entry);
        QStringList filters;
        QString offered, title;
        whenDialogOpens([&](QFileDialog& dialog) {
            filters = dialog.nameFilters();
            title = dialog.windowTitle();
            dialog.setDirectory(folder.path());
            auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(field, nullptr);
            offered = field->text();
            field->selectAll();
            QTest::keyClicks(field, QString::fromUtf8(e.typed));
            QMetaObject::invokeMethod(&dialog, "accept");
        });
        chooseFromContextMenu(frameWidget(f), QString::fromUtf8(e.entry));
        EXPECT_EQ(filters, QStringList{QStringLiteral("Tableau CSV (*.csv)")});
        EXPECT_EQ(title + QChar(0x2026), QString::fromUtf8(e.entry));
        EXPECT_EQ(offered, QString::fromUtf8(e.offered));
        QFile written(folder.filePath(QString::fromUtf8(e.typed) + QStringLiteral(".csv")));
        ASSERT_TRUE(written.open(QIODevice::ReadOnly)) << QDir(folder.path()).entryList(QDir::Files).join(", ").toStdString();
        const QByteArray bytes = written.readAll();
        ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
        const QStringList rows = QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        ASSERT_EQ(rows.size(), e.rows + 1);
        EXPECT_EQ(rows[0], e.header);
        EXPECT_TRUE(rows[1].startsWith(e.first)) << rows[1].toStdString();
    }
}

}  // namespace
}  // namespace ondes::qt
