#include "picture_actions.h"

#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QStandardPaths>
#include <QWidget>

#include "form_window.h"
#include "experiments/protocol/experiment_screen.h"

namespace ondes::qt {

namespace {

// Kept while the program runs, not in a settings file: the program leaves nothing behind
// on a shared classroom PC, and the next user starts from their own pictures folder.
QString& lastFolder() {
    static QString folder;
    return folder;
}

QString sizeText(QSize s) { return QStringLiteral("%1 × %2 pixels").arg(s.width()).arg(s.height()); }

}  // namespace

FrameSnapshot snapshotForUser(QWidget& frame, const QString& name) {
    const QSize design = designSizeOf(frame);
    QSize display = design;
    if (const QScreen* s = frame.screen()) display = s->geometry().size() * s->devicePixelRatio();
    const std::vector<QSize> sizes = pictureSizes(design, display);
    return takeSnapshot(frame, name, sizes);
}

void copyPicture(const FrameSnapshot& snapshot) { QGuiApplication::clipboard()->setImage(snapshot.images.front()); }

QString pictureFolder() {
    const QString& last = lastFolder();
    if (!last.isEmpty() && QFileInfo(last).isDir()) return last;
    return QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
}

void rememberPictureFolder(const QString& folder) { lastFolder() = folder; }

void savePictureAs(QWidget* parent, const FrameSnapshot& snapshot) {
    // One type per size offered, then the PDF, which has none.
    QStringList filters;
    for (std::size_t i = 0; i < snapshot.images.size(); ++i) {
        const QSize s = snapshot.images[i].size();
        filters << (i == 0 ? QStringLiteral("Image PNG, %1, taille du cadre (*.png)").arg(sizeText(s))
                           : QStringLiteral("Image PNG, %1, résolution de l'affichage (*.png)").arg(sizeText(s)));
    }
    const QString pdfFilter = QStringLiteral("Document PDF (*.pdf)");
    filters << pdfFilter;
    // On the heap: the window it belongs to may close while it is open.
    QPointer<QFileDialog> dialog = new QFileDialog(parent, QStringLiteral("Enregistrer l'image"), pictureFolder());
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setNameFilters(filters);
    dialog->selectFile(snapshot.name + QStringLiteral(".png"));
    const bool accepted = dialog->exec() == QDialog::Accepted;
    if (!dialog) return;
    QString path = dialog->selectedFiles().value(0);
    const QString filter = dialog->selectedNameFilter();
    delete dialog;
    if (!accepted || path.isEmpty()) return;
    // A name without an ending gets the chosen type's, whichever dialog asked. The dialog asked
    // whether to replace only the name as typed: a file under the name with its ending is asked
    // about here, or it would be lost without a word.
    if (QFileInfo(path).suffix().isEmpty()) {
        path += filter == pdfFilter ? QStringLiteral(".pdf") : QStringLiteral(".png");
        if (QFileInfo::exists(path) &&
            QMessageBox::question(parent, QStringLiteral("Enregistrer l'image"),
                                  QStringLiteral("%1 existe déjà.\nVoulez-vous le remplacer ?").arg(QFileInfo(path).fileName()),
                                  QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
            return;
    }
    const qsizetype chosen = filters.indexOf(filter);
    const std::size_t image = chosen >= 0 && chosen < qsizetype(snapshot.images.size()) ? std::size_t(chosen) : 0;
    const QString error = saveSnapshot(snapshot, path, image);
    if (!error.isEmpty()) {
        QMessageBox::warning(parent, QStringLiteral("Enregistrer l'image"), error);
        return;
    }
    rememberPictureFolder(QFileInfo(path).absolutePath());
}

}  // namespace ondes::qt
