// Pictures of a screen's frame for worksheets: the exported PNG is what the window shows, the
// PDF is drawn in vectors, and the frame's context menu copies the picture without touching
// the screen.
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include "qt_fixture.h"
#include "qtbackend/picture.h"
#include "screen/view_selector.h"

namespace ondes::qt {
namespace {

struct Pictures : QtFixture {
    /// The frame of markers after some running and stepping, stopped.
    ExperimentScreen& prepared(const char* screen) {
        auto& f = openFromMenu<ExperimentScreen>(screen);
        f.speedBar().setValue(f.speedBar().max() / 2);
        for (int n = 0; n < 40; ++n) press(ScreenSession::control(f, f.name() == "Form1" ? "cmd_pasàpas" : "Cmd_pasàpas"));
        return f;
    }
    QWidget& frameOf(const ExperimentScreen& f) { return *window(f).widgetFor(f.frame1()); }
    /// The frame's part of the window's picture, but its last rows (under a sibling on some screens).
    QImage shownFrame(const ExperimentScreen& f) {
        QWidget& frame = frameOf(f);
        return picture(f).copy(QRect(frame.mapTo(&window(f), QPoint()), frame.size() - QSize(0, 2))).convertToFormat(QImage::Format_RGB32);
    }
};

TEST_F(Pictures, APngIsWhatTheWindowShowsPixelForPixelOnEveryScreen) {
    QTemporaryDir dir;
    for (const char* screen : {"Form1", "Form3", "Form5", "sup_signal", "sup_ondes2"}) {
        SCOPED_TRACE(screen);
        auto& f = prepared(screen);
        const QString path = dir.filePath(QString(screen) + ".png");
        ASSERT_EQ(saveFramePicture(frameOf(f), path), QString());
        QImage saved(path);
        ASSERT_EQ(saved.size(), frameOf(f).size());
        saved = saved.copy(QRect(QPoint(), frameOf(f).size() - QSize(0, 2))).convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(saved, shownFrame(f));
        press(ScreenSession::control(f, f.name() == "Form1" ? "Cmd_menu" : "fin_cmd"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        tk.close(*tk.find("menu"));
    }
}

TEST_F(Pictures, APdfHoldsShapesNotABitmap) {
    auto& f = prepared("sup_ondes");
    QTemporaryDir dir;
    const QString path = dir.filePath("onde.pdf");
    ASSERT_EQ(saveFramePicture(frameOf(f), path), QString());
    QFile pdf(path);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    EXPECT_FALSE(bytes.contains("/Subtype /Image"));  // no picture inside: markers, lines as paths
    // A PDF reader draws it: the three chains in their colours.
    const QString pdftoppm = QStandardPaths::findExecutable("pdftoppm");
    if (pdftoppm.isEmpty()) GTEST_SKIP() << "pdftoppm is not installed";
    ASSERT_EQ(QProcess::execute(pdftoppm, {"-png", "-r", "96", "-singlefile", path, dir.filePath("page")}), 0);
    const QImage page(dir.filePath("page.png"));
    ASSERT_FALSE(page.isNull());
    EXPECT_NEAR(page.width(), frameOf(f).width(), 2);
    EXPECT_GT(count(page, page.rect(), rgbOf(colours::green)), 500);
    EXPECT_GT(count(page, page.rect(), rgbOf(colours::yellow)), 500);
    EXPECT_GT(count(page, page.rect(), rgbOf(colours::magenta)), 500);
}

TEST_F(Pictures, TheContextMenuCopiesThePictureAndTheScreenGoesOn) {
    auto& f = openFromMenu<SuperpositionScreen>("sup_signal");
    press(*f.Option3);
    press(*f.depart_cmd);
    QWidget* focused = window(f).widgetFor(*f.arret_cmd);
    focused->setFocus();
    QTest::qWait(50);  // the presses' own events are all handled
    const double clock = f.clock();
    QGuiApplication::clipboard()->clear();
    // Right click on the frame; while the menu is open the animation runs on; then the first entry.
    QTimer::singleShot(150, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        ASSERT_EQ(menu->actions().size(), 2);
        EXPECT_EQ(menu->actions()[0]->text(), QString::fromUtf8("Copier l'image"));
        EXPECT_EQ(menu->actions()[1]->text(), QString::fromUtf8("Enregistrer l'image…"));
        menu->setActiveAction(menu->actions()[0]);
        QTest::keyClick(menu, Qt::Key_Return);
    });
    QWidget& frame = frameOf(f);
    QContextMenuEvent right(QContextMenuEvent::Mouse, QPoint(100, 100), frame.mapToGlobal(QPoint(100, 100)));
    QApplication::sendEvent(&frame, &right);
    EXPECT_GT(f.clock(), clock);  // it went on under the menu
    EXPECT_TRUE(f.timer1().enabled());
    EXPECT_TRUE(f.Option3->value());
    EXPECT_FALSE(f.Shape3(10).visible());
    press(*f.arret_cmd);
    const QImage copied = QGuiApplication::clipboard()->image();
    ASSERT_FALSE(copied.isNull());
    EXPECT_EQ(copied.size(), frame.size());
    // What was copied is the frame as it stood when the entry was chosen: a picture of the
    // same chains, in the same colours, the sum hidden.
    EXPECT_GT(count(copied, copied.rect(), rgbOf(colours::yellow)), 100);
    EXPECT_EQ(count(copied, copied.rect(), rgbOf(colours::magenta)), 0);
    EXPECT_EQ(QApplication::focusWidget(), focused);
}

TEST(PictureNames, CaptionAndClockInFrench) {
    EXPECT_EQ(pictureName("propagation", 0.408), QString("propagation - t = 0,408"));
    EXPECT_EQ(pictureName("Superposition de 2 signaux", 6.25), QString("Superposition de 2 signaux - t = 6,25"));
    EXPECT_EQ(pictureName("Ondes longitudinales", 0), QString("Ondes longitudinales - t = 0"));
}

}  // namespace
}  // namespace ondes::qt
