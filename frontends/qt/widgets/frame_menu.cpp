#include "frame_menu.h"

#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QStandardPaths>
#include <map>

#include "commands/background_menu.h"
#include "commands/frame_menu.h"
#include "experiments/protocol/experiment_screen.h"
#include "enlarging.h"
#include "form_window.h"
#include "frame_widget.h"
#include "frontends/qt/export/data_file.h"
#include "picture_actions.h"
#include "toolkit/toolkit.h"

namespace ondes::qt {

namespace {

// What this front end offers besides the screen's own entries.
FrameMenuOffers offersOf(FrameWidget& frame) {
    auto* window = dynamic_cast<FormWindow*>(frame.window());
    Enlarging* enlarging = window ? window->enlarging() : nullptr;
    if (!enlarging) return {};
    // A monitor no larger than the designs has nothing to enlarge to.
    return {.enlarging = true, .fitted = enlarging->fitted(*window), .canFit = Enlarging::fitFor(*window) > 1,
            .scale = enlarging->scale()};
}

using Chosen = std::map<const QAction*, const FrameMenuEntry*>;

void add(QMenu& menu, const FrameMenuEntry& e, Chosen& chosen) {
    if (e.separatorBefore) menu.addSeparator();
    if (!e.entries.empty()) {
        QMenu* sub = menu.addMenu(QString::fromStdString(e.text));
        for (const FrameMenuEntry& s : e.entries) add(*sub, s, chosen);
        return;
    }
    QAction* a = menu.addAction(QString::fromStdString(e.text));
    a->setCheckable(e.checkable);
    a->setChecked(e.checked);
    a->setEnabled(e.enabled);
    if (!e.shortcut.empty()) a->setShortcut(QKeySequence(QString::fromStdString(e.shortcut), QKeySequence::PortableText));
    chosen[a] = &e;
}

// What the chosen entry asks: the screen's part in the core, this front end's here, with what
// the menu took when it opened.
void act(FrameWidget& frame, FrameMenu& menu, const FrameMenuEntry& e, const FrameSnapshot& seen) {
    menu.choose(e);
    auto* window = dynamic_cast<FormWindow*>(frame.window());
    Enlarging* enlarging = window ? window->enlarging() : nullptr;
    switch (e.action) {
        case FrameAction::copyPicture: copyPicture(seen); break;
        case FrameAction::savePicture: savePictureAs(&frame, seen); break;
        case FrameAction::copyData: QGuiApplication::clipboard()->setText(QString::fromStdString(menu.dataText())); break;
        case FrameAction::exportData: exportFrameTable(frame, e, menu.pictureName(), menu.dataCsv()); break;
        case FrameAction::exportMarks: exportFrameTable(frame, e, menu.marksName(), menu.marksCsv()); break;
        case FrameAction::enlarge:
            if (enlarging) enlarging->setScale(Enlarging::fitFor(*window));
            break;
        case FrameAction::normalSize:
            if (enlarging) enlarging->setScale(1);
            break;
        default: break;  // the screen's, done
    }
}

}  // namespace

void showFrameMenu(FrameWidget& frame, QPoint at) {
    Toolkit* tk = frame.toolkit();
    auto* window = dynamic_cast<FormWindow*>(frame.window());
    if (!tk || !window || !window->form()) return;
    // What it offers and takes, and the picture, of the moment of the click: the animation
    // goes on under the menu.
    FrameMenu described(*tk, *window->form(), offersOf(frame));
    const FrameSnapshot seen = snapshotForUser(frame, QString::fromStdString(described.pictureName()));
    QMenu menu(&frame);
    Chosen chosen;
    for (const FrameMenuEntry& e : described.entries()) add(menu, e, chosen);
    const QPointer<FrameWidget> self(&frame);
    const QAction* picked = menu.exec(at);
    if (!self || frame.detached() || !picked || !chosen.contains(picked)) return;  // the screen was closed under the menu
    act(frame, described, *chosen.at(picked), seen);
}

bool showBackgroundMenu(FormWindow& window, QPoint at) {
    if (!window.form()) return false;
    BackgroundMenu described(window.toolkit(), *window.form());
    if (described.entries().empty()) return false;
    QMenu menu(&window);
    Chosen chosen;
    for (const FrameMenuEntry& e : described.entries()) add(menu, e, chosen);
    const QPointer<FormWindow> self(&window);
    const QAction* picked = menu.exec(at);
    // The window may have gone under the menu; the core checks that the form is still there.
    if (self && picked && chosen.contains(picked)) described.choose(*chosen.at(picked));
    return true;
}

void useFrameShortcut(FrameWidget& frame, const std::string& shortcut) {
    Toolkit* tk = frame.toolkit();
    auto* window = dynamic_cast<FormWindow*>(frame.window());
    if (!tk || !window || !window->form() || frame.detached()) return;
    FrameMenu described(*tk, *window->form(), offersOf(frame));
    const FrameMenuEntry* e = described.entryFor(shortcut);
    if (!e || !e->enabled) return;
    act(frame, described, *e, snapshotForUser(frame, QString::fromStdString(described.pictureName())));
}

void exportFrameTable(FrameWidget& frame, const FrameMenuEntry& entry, const std::string& name, const std::string& csv) {
    if (!frame.screen()) return;
    // The table is the one the menu took: the animation goes on under the dialog. The dialog
    // says which table by the entry's words.
    QString title = QString::fromStdString(entry.text);
    if (title.endsWith(QChar(0x2026))) title.chop(1);
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // On the heap: the window it belongs to may close while it is open.
    QPointer<QFileDialog> dialog = new QFileDialog(&frame, title, folder);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setNameFilter(QStringLiteral("Tableau CSV (*.csv)"));
    dialog->selectFile(QString::fromStdString(name) + QStringLiteral(".csv"));
    const QPointer<FrameWidget> self(&frame);
    const bool accepted = dialog->exec() == QDialog::Accepted;
    if (!dialog) return;
    QString path = dialog->selectedFiles().value(0);
    delete dialog;
    if (!self || !accepted || path.isEmpty()) return;
    // A name typed without an ending gets the table's, as the pictures get theirs.
    if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".csv");
    if (const QString error = saveText(path, csv); !error.isEmpty()) QMessageBox::warning(&frame, title, error);
}

}  // namespace ondes::qt
