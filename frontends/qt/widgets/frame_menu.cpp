#include "frame_menu.h"

#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QStandardPaths>
#include <utility>
#include <vector>

#include "frontends/qt/export/data_file.h"
#include "enlarging.h"
#include "form_window.h"
#include "frame_widget.h"
#include "picture_actions.h"
#include "commands/data_table.h"
#include "experiments/protocol/experiment_screen.h"
#include "commands/frame_menu.h"
#include "toolkit/toolkit.h"

namespace ondes::qt {

void showFrameMenu(FrameWidget& frame, QPoint at) {
    // The picture of the moment of the click: the animation goes on under the menu.
    const FrameSnapshot seen = snapshotForUser(frame);
    ExperimentScreen* s = frame.screen();
    QMenu menu(&frame);
    QAction* copy = menu.addAction(QStringLiteral("Copier l'image"));
    copy->setShortcut(QKeySequence::Copy);
    QAction* save = menu.addAction(QStringLiteral("Enregistrer l'image…"));
    save->setShortcut(QKeySequence::Save);
    QAction* measures = nullptr;
    QAction* help = nullptr;
    QAction* copyData = nullptr;
    QAction* exportData = nullptr;
    std::vector<std::pair<QAction*, std::pair<int, double>>> chronos;
    if (s) {
        menu.addSeparator();
        const ExperimentScreen::Chronophotograph now = s->chronophotograph();
        measures = menu.addAction(QStringLiteral("Mesures"));
        measures->setCheckable(true);
        measures->setChecked(s->measuresShown());
        measures->setShortcut(QKeySequence(Qt::Key_M));  // shown beside it, as a reminder
        QMenu* chrono = menu.addMenu(QStringLiteral("Chronophotographie"));
        for (const ChronoChoice& c : chronoChoices()) {
            QAction* a = chrono->addAction(QString::fromStdString(c.text));
            a->setCheckable(true);
            a->setChecked(c.current(now.instants, now.interval));
            chronos.push_back({a, {c.instants, c.interval}});
        }
        help = menu.addAction(QStringLiteral("Touches et souris"));
        help->setShortcut(QKeySequence(Qt::Key_F1));
        menu.addSeparator();
        copyData = menu.addAction(QStringLiteral("Copier les données"));
        exportData = menu.addAction(QStringLiteral("Exporter les données…"));
    }
    // The whole program at the monitor's size, or back: what F11 does, Ctrl + 0 for the second.
    auto* window = dynamic_cast<FormWindow*>(frame.window());
    Enlarging* enlarging = window ? window->enlarging() : nullptr;
    QAction* enlarge = nullptr;
    QAction* normal = nullptr;
    if (enlarging) {
        menu.addSeparator();
        if (!enlarging->fitted(*window)) {
            enlarge = menu.addAction(QStringLiteral("Agrandir pour le vidéoprojecteur"));
            enlarge->setShortcut(QKeySequence(Qt::Key_F11));
            enlarge->setEnabled(Enlarging::fitFor(*window) > 1);  // a monitor no larger than the designs
        }
        if (enlarging->scale() != 1) {
            normal = menu.addAction(QStringLiteral("Taille normale"));
            normal->setShortcut(QKeySequence(enlarging->fitted(*window) ? Qt::Key_F11 : Qt::CTRL | Qt::Key_0));
        }
    }
    const QPointer<FrameWidget> self(&frame);
    const QPointer<FormWindow> shownIn(window);
    QAction* chosen = menu.exec(at);
    if (!self || frame.detached() || !chosen) return;  // the screen was closed under the menu
    s = frame.screen();
    Toolkit* tk = frame.toolkit();
    if (chosen == copy) {
        copyPicture(seen);
    } else if (chosen == save) {
        savePictureAs(&frame, seen);
    } else if (chosen == enlarge && shownIn) {
        enlarging->setScale(Enlarging::fitFor(*shownIn));
    } else if (chosen == normal) {
        enlarging->setScale(1);
    } else if (!s || !tk) {
        return;
    } else if (chosen == measures) {
        tk->act(*s, [s, on = chosen->isChecked()] { s->setMeasuresShown(on); });
    } else if (chosen == help) {
        tk->act(*s, [s] { s->showHelp(); });
    } else if (chosen == copyData) {
        QGuiApplication::clipboard()->setText(QString::fromStdString(tabText(markerTable(*s))));
    } else if (chosen == exportData) {
        exportFrameData(frame);
    } else {
        for (const auto& [action, setting] : chronos) {
            if (action != chosen) continue;
            tk->act(*s, [s, setting] { s->setChronophotograph(setting.first, setting.second); });
        }
    }
}

void exportFrameData(FrameWidget& frame) {
    ExperimentScreen* s = frame.screen();
    if (!s) return;
    // The table is taken now, as the menu was chosen: the animation goes on under the dialog.
    const std::string text = csvText(markerTable(*s));
    const QString suggested = QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
                                  .filePath(pictureName(frame.window()->windowTitle(), s->clock()) + QStringLiteral(".csv"));
    const QPointer<FrameWidget> self(&frame);
    const QString path = QFileDialog::getSaveFileName(&frame, QStringLiteral("Exporter les données"), suggested,
                                                      QStringLiteral("Données CSV (*.csv)"));
    if (!self || path.isEmpty()) return;
    if (const QString error = saveText(path, text); !error.isEmpty()) {
        QMessageBox::warning(&frame, QStringLiteral("Exporter les données"), error);
    }
}

}  // namespace ondes::qt
