// ondes: mechanical waves for the physics classroom. Opens on the transverse-wave screen.
#include <QApplication>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>
#include <QFont>
#include <QStyleFactory>

#include "app/forms.h"
#include "app/picture_command.h"
#include "qtbackend/qt_presenter.h"

namespace {

const char* const help =
    "Utilisation : ondes [--agrandir]\n"
    "              ondes --image ÉCRAN [--pas N] [--vitesse V] [--vue K] [--taille LxH] -o FICHIER\n"
    "              ondes --help | --version\n"
    "\n"
    "Ondes mécaniques pour la classe de physique : propagation d'une onde transversale ou\n"
    "longitudinale, ébranlement, réflexion sur une extrémité fixe ou libre, superposition de\n"
    "deux signaux ou de deux ondes. Le programme s'ouvre sur l'écran « propagation » ;\n"
    "« Retour au menu » mène aux neuf expériences.\n"
    "\n"
    "Options :\n"
    "  --agrandir  agrandit tout le programme pour que l'écran de 800 × 600 remplisse\n"
    "              l'affichage (vidéoprojecteur)\n"
    "  --image     écrit l'image du cadre d'un écran (Form1 à Form6, sup_signal, sup_ondes,\n"
    "              sup_ondes2) dans FICHIER.png ou FICHIER.pdf, sans ouvrir de fenêtre :\n"
    "              N appuis sur « pas à pas » à la vitesse V, la vue K (1 à 5) des écrans de\n"
    "              superposition, une image de L × H pixels\n"
    "  --help      affiche cette aide et quitte\n"
    "  --version   affiche la version et quitte\n";

}  // namespace

int main(int argc, char** argv) {
    bool enlarge = false;
    if (argc > 1 && std::string_view(argv[1]) == "--image") {
        return ondes::pictureCommand(1, argv, std::vector<std::string>(argv + 2, argv + argc));
    }
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a == "--help" || a == "-h") {
            std::fputs(help, stdout);
            return 0;
        }
        if (a == "--version") {
            std::printf("ondes %s\n", ONDES_VERSION);
            return 0;
        }
        if (a == "--agrandir") {
            enlarge = true;
            continue;
        }
        std::fprintf(stderr, "ondes : option inconnue « %s » (voir ondes --help) / unknown option\n", argv[i]);
        return 2;
    }
    // Without a display Qt would abort: say so plainly, in both languages, and fail.
    if (std::string why; !ondes::qt::displayAvailable(why)) {
        std::fprintf(stderr, "ondes : aucun écran graphique disponible (%s) / ondes: no graphical display available\n",
                     why.c_str());
        return 1;
    }
    // Enlarged, the whole program is drawn at the display's own resolution: every position in
    // twips stays what it is, only Qt's device-independent pixels grow.
    if (enlarge) qputenv("QT_SCALE_FACTOR", QByteArray::number(ondes::qt::projectorScale(), 'g', 6));
    int qtArgc = 1;  // our options are not Qt's
    QApplication app(qtArgc, argv);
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
