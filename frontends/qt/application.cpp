/*
 * Gives the application its name and French texts, then, if it has widgets, its style, font and
 * quitting rule.
 */
#include "application.h"

#include <QApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QStyleFactory>
#include <QTranslator>

namespace ondes::qt {

bool speakFrench(QCoreApplication& app) {
    // Dates and numbers in Qt's own dialogs follow too.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    auto* qtTexts = new QTranslator(&app);
    if (!qtTexts->load(QStringLiteral("qtbase_fr"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        // Deleted at once although app is its parent, or it would stay unused until app is
        // destroyed.
        delete qtTexts;
        return false;
    }
    return QCoreApplication::installTranslator(qtTexts);
}

void setUpApplication(QCoreApplication& app) {
    QCoreApplication::setApplicationName(QStringLiteral("ondes"));
    speakFrench(app);
    // A plain QCoreApplication stops here: style, font and window rules belong to QApplication.
    if (!qobject_cast<QApplication*>(&app)) return;
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setFont(QFont(QStringLiteral("Liberation Sans")));
    QApplication::setQuitOnLastWindowClosed(false);
}

}  // namespace ondes::qt
