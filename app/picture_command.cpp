/*
 * Writes the picture of one screen to a file without showing a window. The arguments are parsed
 * first, and only a well-formed command starts Qt on its offscreen platform. The screen is then
 * opened by a click on its menu button, its speed and view are set, the step button is pressed as
 * often as asked, and the frame's widget is saved. Checks that depend on the screen itself wait
 * until it is open.
 */
#include "picture_command.h"

#include <QApplication>
#include <QFont>
#include <QStyleFactory>
#include <charconv>
#include <cstdio>
#include <optional>

#include "app/forms.h"
#include "app/menu.h"
#include "qtbackend/picture.h"
#include "qtbackend/qt_presenter.h"
#include "screen/view_selector.h"

namespace ondes {

namespace {

// Accepts only text that is a whole int: "12" passes, while "", "12x", "+5" and a value too large
// for int give nullopt. A minus sign is accepted, so callers check the range.
std::optional<int> number(const std::string& text) {
    int v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return v;
}

// Hands back the exit status, so that a caller can report and leave in one statement.
int fail(const std::string& french, const std::string& english) {
    std::fprintf(stderr, "ondes --image : %s / %s\n", french.c_str(), english.c_str());
    return 2;
}

}  // namespace

int pictureCommand(int argc, char** argv, const std::vector<std::string>& args) {
    if (args.empty() || args[0].starts_with("-")) return fail("écran manquant", "no screen given");
    const std::string screen = args[0];
    // Also turns away "menu", which is a form of the program but not an experiment.
    if (menuEntryFor(screen).empty()) return fail("écran inconnu « " + screen + " »", "unknown screen");
    // Speed starts at -1 because 0 is a position the bar can be asked for; a view of 0 means none
    // was chosen.
    int steps = 0, view = 0, speed = -1;
    QSize size;
    std::string out;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Each option takes a value, so one test here serves them all; the increment below then
        // consumes that value.
        if (i + 1 >= args.size()) return fail("valeur manquante après " + a, "missing value after " + a);
        const std::string& v = args[++i];
        if (a == "--pas") {
            const auto n = number(v);
            if (!n || *n < 0) return fail("nombre de pas invalide « " + v + " »", "the number of steps must be 0 or more");
            steps = *n;
        } else if (a == "--vitesse") {
            const auto n = number(v);
            if (!n) return fail("vitesse invalide « " + v + " »", "invalid speed");
            speed = *n;
        } else if (a == "--vue") {
            const auto n = number(v);
            if (!n || *n < 1 || *n > 5) return fail("vue invalide « " + v + " » (1 à 5)", "the view is 1 to 5");
            view = *n;
        } else if (a == "--taille") {
            const auto x = v.find('x');
            // "800x600" splits at index 3 into 800 and 600. With no "x", the height is nullopt and
            // the size is refused.
            const auto w = number(v.substr(0, x)), h = x == std::string::npos ? std::nullopt : number(v.substr(x + 1));
            if (!w || !h || *w < 1 || *h < 1 || *w > 20000 || *h > 20000) {
                return fail("taille invalide « " + v + " » (LxH)", "the size is WIDTHxHEIGHT");
            }
            size = QSize(*w, *h);
        } else if (a == "-o") {
            out = v;
        } else {
            return fail("option inconnue « " + a + " »", "unknown option");
        }
    }
    if (out.empty()) return fail("fichier de sortie manquant (-o FICHIER.png|FICHIER.pdf)", "no output file given");

    // No window on show: the offscreen platform, whose remarks are no business of the user's.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Drops Qt's debug, info and warning messages but still prints critical and fatal ones.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type == QtCriticalMsg || type == QtFatalMsg) std::fprintf(stderr, "%s\n", message.toUtf8().constData());
    });
    // The platform variable and the message handler have to be set before this line, as Qt picks
    // its platform while the application is constructed.
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setFont(QFont(QStringLiteral("Liberation Sans")));
    QApplication::setQuitOnLastWindowClosed(false);
    // Declared before the toolkit, which is given a reference to it, and so destroyed after it.
    qt::QtPresenter presenter;
    Toolkit tk(programForms(), presenter);
    presenter.attach(tk);
    tk.start("menu");
    tk.click(*tk.find("menu")->findControl(menuEntryFor(screen)));
    auto* f = dynamic_cast<ExperimentScreen*>(tk.find(screen));
    if (!f) return fail("l'écran « " + screen + " » ne s'ouvre pas", "the screen does not open");
    // The upper limit belongs to the screen's own bar, so it can only be checked now.
    if (speed >= 0) {
        if (speed > f->speedBar().max()) {
            return fail("vitesse hors de 0 à " + std::to_string(f->speedBar().max()), "speed out of range");
        }
        f->speedBar().setValue(speed);
    }
    if (view) {
        auto* selector = dynamic_cast<SuperpositionScreen*>(f);
        if (!selector) return fail("l'écran « " + screen + " » n'a pas de vues", "this screen has no views");
        // View 3 clicks "Option3" on the screen itself, not the menu's button of that name.
        tk.click(*f->findControl("Option" + std::to_string(view)));
    }
    Control* step = f->findControl("Cmd_pasàpas");
    if (!step) step = f->findControl("cmd_pasàpas");  // Form1's
    // Comes after the speed and the view, so that the steps run with both in place.
    for (int n = 0; n < steps; ++n) tk.click(*step);
    QWidget* frame = presenter.window(*f)->widgetFor(f->frame1());
    // An empty string means the file was written; size is still a default QSize when --taille was
    // not given.
    const QString error = qt::saveFramePicture(*frame, QString::fromStdString(out), size);
    if (!error.isEmpty()) {
        std::fprintf(stderr, "ondes --image : %s\n", error.toUtf8().constData());
        return 2;
    }
    return 0;
}

}  // namespace ondes
