/** \file application.h
 *  \brief The application's look and language, set once its QApplication exists: the Fusion
 *  style, Liberation Sans, and Qt's own texts (dialogs, standard menus) in French whatever
 *  the user's locale, since every text of the program is French.
 */
#pragma once

class QCoreApplication;

namespace ondes::qt {

/// Loads Qt's French translations into the application. False when they are not installed
/// (Qt's texts then stay in English; nothing else changes).
bool speakFrench(QCoreApplication& app);

/// Style, font, language, and the end of the program left to the toolkit (not to Qt when its
/// last window hides).
void setUpApplication(QCoreApplication& app);

}  // namespace ondes::qt
