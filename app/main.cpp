// ondes: mechanical waves for the physics classroom. Opens on the transverse-wave screen.
#include <QApplication>
#include <cstdio>
#include <string>
#include <QFont>
#include <QStyleFactory>

#include "app/forms.h"
#include "qtbackend/qt_presenter.h"

int main(int argc, char** argv) {
    // Without a display Qt would abort: say so plainly, in both languages, and fail.
    if (std::string why; !ondes::qt::displayAvailable(why)) {
        std::fprintf(stderr, "ondes : aucun écran graphique disponible (%s) / ondes: no graphical display available\n",
                     why.c_str());
        return 1;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ondes"));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setFont(QFont(QStringLiteral("Liberation Sans")));
    // The toolkit ends the program when its last form goes, not Qt when its last window hides.
    QApplication::setQuitOnLastWindowClosed(false);

    ondes::qt::QtPresenter presenter;
    ondes::Toolkit toolkit(ondes::programForms(), presenter);
    presenter.attach(toolkit);
    toolkit.start(ondes::startupForm);
    if (toolkit.ended()) return 0;
    return QApplication::exec();
}
