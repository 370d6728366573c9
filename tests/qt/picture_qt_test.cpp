// Pictures of a screen's frame for worksheets: the exported PNG is what the window shows, the
// PDF is drawn in vectors, and the frame's context menu copies the picture without touching
// the screen.
#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include "tests/support/small_disk.h"
#include "context_menu.h"
#include "qt_fixture.h"
#include "frontends/qt/export/data_file.h"
#include "frontends/qt/export/picture.h"
#include "frontends/qt/widgets/picture_actions.h"
#include "commands/data_table.h"
#include "experiments/protocol/view_selector.h"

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
    whenMenuOpens(
        [](QMenu& menu) {
            ASSERT_GE(menu.actions().size(), 2);  // the pictures first, then the measures and the data
            EXPECT_EQ(menu.actions()[0]->text(), QString::fromUtf8("Copier l'image"));
            EXPECT_EQ(menu.actions()[1]->text(), QString::fromUtf8("Enregistrer l'image…"));
            choose(menu, 0);
        },
        150);
    QWidget& frame = frameOf(f);
    rightClick(frame);
    EXPECT_GT(f.clock(), clock);  // it went on under the menu
    EXPECT_TRUE(f.timer1().enabled());
    EXPECT_TRUE(f.Option3->value());
    EXPECT_FALSE(f.Shape3(10).visible());
    press(*f.arret_cmd);
    const QImage copied = QGuiApplication::clipboard()->image();
    ASSERT_FALSE(copied.isNull());
    EXPECT_EQ(copied.size(), frame.size());
    // What was copied is the frame as it stood when the menu opened: a picture of the same
    // chains, in the same colours, the sum hidden.
    EXPECT_GT(count(copied, copied.rect(), rgbOf(colours::yellow)), 100);
    EXPECT_EQ(count(copied, copied.rect(), rgbOf(colours::magenta)), 0);
    EXPECT_EQ(QApplication::focusWidget(), focused);
}

/// Types a file name into the dialog's name field, over the one offered.
void typeName(QFileDialog& dialog, const QString& name) {
    auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(field, nullptr);
    field->selectAll();
    QTest::keyClicks(field, name);
}

struct SavedPictures : Pictures {
    QTemporaryDir folder;
    SavedPictures() { rememberPictureFolder(folder.path()); }
};

TEST_F(SavedPictures, SavingWritesWhatWasShownAtTheRightClickAtTheFramesSizeUnderItsName) {
    auto& f = openFromMenu<SuperpositionScreen>("sup_signal");
    press(*f.depart_cmd);
    QTest::qWait(100);
    QWidget& frame = frameOf(f);
    // The moment of the click: its picture and its clock.
    const QImage atClick = framePicture(frame);
    const QString name = pictureName(window(f).windowTitle(), f.clock()) + QStringLiteral(".png");
    whenMenuOpens([](QMenu& menu) { choose(menu, 1); });  // "Enregistrer l'image…"
    whenDialogOpens([](QFileDialog& dialog) {
        QTest::qWait(300);  // the user takes their time; the animation goes on
        QMetaObject::invokeMethod(&dialog, "accept");  // the name and the place offered
    });
    rightClick(frame);
    EXPECT_TRUE(f.timer1().enabled());
    EXPECT_NE(framePicture(frame), atClick) << "the animation stood still: the test proves nothing";
    const QImage saved(folder.filePath(name));
    ASSERT_FALSE(saved.isNull()) << "nothing saved as " << name.toStdString() << " in "
                                 << QDir(folder.path()).entryList(QDir::Files).join(", ").toStdString();
    EXPECT_EQ(saved.size(), frame.size());
    EXPECT_EQ(saved.convertToFormat(QImage::Format_RGB32), atClick.convertToFormat(QImage::Format_RGB32));
}

TEST_F(SavedPictures, CtrlSSavesANameWithoutEndingAsTheChosenTypeAndTheFolderIsRemembered) {
    auto& f = openFromMenu<ExperimentScreen>("sup_ondes");
    QTemporaryDir elsewhere;
    QString openedIn;
    whenDialogOpens([&](QFileDialog& dialog) {
        openedIn = dialog.directory().absolutePath();
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Enregistrer l'image"));
        dialog.setDirectory(elsewhere.path());
        dialog.selectNameFilter(QStringLiteral("Document PDF (*.pdf)"));
        typeName(dialog, QStringLiteral("fiche"));
        QMetaObject::invokeMethod(&dialog, "accept");
    });
    QTest::keyClick(&window(f), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(openedIn, QDir(folder.path()).absolutePath());
    QFile pdf(elsewhere.filePath(QStringLiteral("fiche.pdf")));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly)) << QDir(elsewhere.path()).entryList(QDir::Files).join(", ").toStdString();
    EXPECT_TRUE(pdf.readAll().startsWith("%PDF"));
    EXPECT_EQ(pictureFolder(), QDir(elsewhere.path()).absolutePath());
    // The next dialog opens where the last picture went, a PNG without ending gets ".png".
    openedIn.clear();
    window(f).activateWindow();  // back in front once the dialog has gone, as a desktop does
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window(f)));
    whenDialogOpens([&](QFileDialog& dialog) {
        openedIn = dialog.directory().absolutePath();
        typeName(dialog, QStringLiteral("image"));
        QMetaObject::invokeMethod(&dialog, "accept");
    });
    QTest::keyClick(&window(f), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(openedIn, QDir(elsewhere.path()).absolutePath());
    EXPECT_EQ(QImage(elsewhere.filePath(QStringLiteral("image.png"))).size(), frameOf(f).size());
    EXPECT_EQ(pictureFolder(), QDir(elsewhere.path()).absolutePath());
}

/// Answers the modal windows as they come, each new one by the next step: a file dialog, the
/// question whether to replace, a message. Stops at the last step, or after `ms`.
class ModalAnswers {
public:
    explicit ModalAnswers(std::vector<std::function<void(QWidget&)>> steps, int ms = 20000) : steps_(std::move(steps)) {
        QObject::connect(&poll_, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || modal == last_ || done_ == steps_.size()) return;
            last_ = modal;
            steps_[done_++](*modal);
            if (done_ == steps_.size()) poll_.stop();
        });
        poll_.start(20);
        QTimer::singleShot(ms, &poll_, &QTimer::stop);
    }
    std::size_t answered() const { return done_; }

private:
    std::vector<std::function<void(QWidget&)>> steps_;
    QTimer poll_;
    QPointer<QWidget> last_;
    std::size_t done_ = 0;
};

// Saved from the window over an old file on a full disk, answering "Oui" to replace it: a
// message in French says so, and the old file is byte for byte as it was.
struct FullDiskWindowCase {
    const char* what;
    const char* file;
    const char* filter;  // the save dialog's type; empty: the data's own dialog
    bool data;           // "Exporter les données…" rather than Ctrl+S
};

void PrintTo(const FullDiskWindowCase& c, std::ostream* os) { *os << c.what; }

struct FullDiskWindow : Pictures, ::testing::WithParamInterface<FullDiskWindowCase> {};

TEST_P(FullDiskWindow, SayWhyAndLeaveTheOldFile) {
    const FullDiskWindowCase& c = GetParam();
    ondes::testing::SmallDisk disk(400);
    if (!disk.mounted()) GTEST_SKIP() << disk.why;
    auto& f = prepared("sup_ondes");
    QWidget& frame = frameOf(f);
    const QString path = disk.filePath(QString::fromLatin1(c.file));
    const QString written = c.data ? saveText(path, csvText(markerTable(f))) : saveFramePicture(frame, path);
    ASSERT_EQ(written, QString());
    const QByteArray old = ondes::testing::bytesOf(path);
    for (int n = 0; n < 20; ++n) press(ScreenSession::control(f, "Cmd_pasàpas"));  // another picture, other data
    disk.fill();

    QString message;
    ModalAnswers answers({
        [&](QWidget& w) {
            auto* dialog = qobject_cast<QFileDialog*>(&w);
            ASSERT_NE(dialog, nullptr);
            dialog->setDirectory(disk.path());
            if (*c.filter) dialog->selectNameFilter(QString::fromUtf8(c.filter));
            typeName(*dialog, QString::fromLatin1(c.file));
            QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
        },
        [](QWidget& w) {  // "... existe déjà. Voulez-vous le remplacer ?"
            auto* box = qobject_cast<QMessageBox*>(&w);
            ASSERT_TRUE(box && box->button(QMessageBox::Yes)) << "no question whether to replace it";
            box->button(QMessageBox::Yes)->click();
        },
        [&](QWidget& w) {
            auto* box = qobject_cast<QMessageBox*>(&w);
            ASSERT_NE(box, nullptr);
            message = box->text();
            box->accept();
        },
    });
    if (c.data) {
        chooseFromContextMenu(frame, QStringLiteral("Exporter les données…"));
    } else {
        QTest::keyClick(&window(f), Qt::Key_S, Qt::ControlModifier);
    }
    EXPECT_EQ(answers.answered(), 3u) << "no message after the save";
    EXPECT_TRUE(message.contains(QStringLiteral("plus de place sur le disque\u00A0; l'ancien fichier est resté tel quel")))
        << message.toStdString();
    EXPECT_FALSE(message.contains(QStringLiteral(" / "))) << "English in the window: " << message.toStdString();
    EXPECT_TRUE(ondes::testing::bytesOf(path) == old) << "the old file was changed";
    EXPECT_EQ(disk.files(), QStringList{QString::fromLatin1(c.file)}) << "something was left beside it";
}

INSTANTIATE_TEST_SUITE_P(OverAnOldFile, FullDiskWindow,
                         ::testing::Values(FullDiskWindowCase{"Png", "keep.png", "", false},
                                           FullDiskWindowCase{"Pdf", "keep.pdf", "Document PDF (*.pdf)", false},
                                           FullDiskWindowCase{"Csv", "keep.csv", "", true}),
                         [](const auto& info) { return std::string(info.param.what); });

// A name typed without its ending is saved under the chosen type's: where a file already has
// that name, the user is asked first, and "Non" leaves it as it was.
TEST_F(SavedPictures, ANameWithoutEndingOverAnOldFileIsAskedAboutAndNoKeepsIt) {
    auto& f = prepared("sup_ondes");
    QTemporaryDir place;
    const QString path = QDir(place.path()).filePath(QStringLiteral("fiche.png"));
    ASSERT_EQ(saveFramePicture(frameOf(f), path), QString());
    const QByteArray old = ondes::testing::bytesOf(path);
    for (int n = 0; n < 20; ++n) press(ScreenSession::control(f, "Cmd_pasàpas"));  // another picture
    QString question;
    ModalAnswers answers({
        [&](QWidget& w) {
            auto* dialog = qobject_cast<QFileDialog*>(&w);
            ASSERT_NE(dialog, nullptr);
            dialog->setDirectory(place.path());
            typeName(*dialog, QStringLiteral("fiche"));
            QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
        },
        [&](QWidget& w) {
            auto* box = qobject_cast<QMessageBox*>(&w);
            ASSERT_TRUE(box && box->button(QMessageBox::No)) << "no question whether to replace it";
            question = box->text();
            box->button(QMessageBox::No)->click();
        },
    });
    QTest::keyClick(&window(f), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(answers.answered(), 2u) << "fiche.png was replaced without a question";
    EXPECT_TRUE(question.contains(QStringLiteral("fiche.png"))) << question.toStdString();
    EXPECT_TRUE(ondes::testing::bytesOf(path) == old) << "the old picture was changed";
}

TEST_F(Pictures, CtrlCCopiesTheFrameOfTheScreenInFront) {
    auto& f = openFromMenu<ExperimentScreen>("Form3");
    for (int n = 0; n < 20; ++n) press(ScreenSession::control(f, "Cmd_pasàpas"));
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(&window(f), Qt::Key_C, Qt::ControlModifier);
    const QImage copied = QGuiApplication::clipboard()->image();
    ASSERT_FALSE(copied.isNull());
    EXPECT_EQ(copied.convertToFormat(QImage::Format_RGB32), framePicture(frameOf(f)).convertToFormat(QImage::Format_RGB32));
}

TEST(PictureSizes, TheFramesOwnThenAsLargeAsTheDisplayAllows) {
    const QSize frame(784, 409);
    const struct {
        QSize display;
        std::vector<QSize> offered;
    } cases[] = {
        {{800, 600}, {frame}},
        {{640, 480}, {frame}},
        {{1920, 1080}, {frame, {1411, 736}}},
        {{1600, 1200}, {frame, {1568, 818}}},
        {{3840, 2160}, {frame, {2822, 1472}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.display.width());
        EXPECT_EQ(pictureSizes(frame, c.display), c.offered);
    }
}

TEST(PictureNames, CaptionAndClockInFrench) {
    EXPECT_EQ(pictureName("propagation", 0.408), QString("propagation - t = 0,408"));
    EXPECT_EQ(pictureName("Superposition de 2 signaux", 6.25), QString("Superposition de 2 signaux - t = 6,25"));
    EXPECT_EQ(pictureName("Ondes longitudinales", 0), QString("Ondes longitudinales - t = 0"));
}

}  // namespace
}  // namespace ondes::qt
