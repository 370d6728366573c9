#include "program.h"

#include <QApplication>
#include <QIODevice>
#include <QScreen>
#include <QWidget>
#include <cmath>
#include <cstdio>
#include <new>
#include <optional>
#include <vector>

#include "experiments/forms.h"
#include "experiments/menu.h"
#include "application.h"
#include "command_line.h"
#include "frontends/qt/export/data_file.h"
#include "frontends/qt/platform/display_probe.h"
#include "frontends/qt/widgets/enlarging.h"
#include "frontends/qt/platform/monitor.h"
#include "frontends/qt/platform/shared_surface.h"
#include "frontends/qt/export/picture.h"
#include "frontends/qt/widgets/qt_presenter.h"
#include "commands/data_table.h"
#include "toolkit/headless.h"

namespace ondes::qt {

namespace {

QString fr(const std::string& s) { return QString::fromStdString(s); }

/// argc and argv for QApplication, kept alive as long as it is.
struct QtArguments {
    explicit QtArguments(const QStringList& arguments) {
        for (const QString& a : arguments) bytes.push_back(a.toLocal8Bit());
        for (QByteArray& b : bytes) pointers.push_back(b.data());
        pointers.push_back(nullptr);
        argc = static_cast<int>(bytes.size());
    }
    std::vector<QByteArray> bytes;
    std::vector<char*> pointers;
    int argc = 0;
    char** argv() { return pointers.data(); }
};

int fail(const QString& why) {
    std::fprintf(stderr, "ondes\u00A0: %s\n", why.toUtf8().constData());
    return 2;
}

// The file's own words are French, for the window's message too; the line adds the gist.
int failToWrite(const QString& why) { return fail(why + QStringLiteral(" / cannot write the file")); }

int printHelp() {
    // Qt's words of the help ("Utilisation", "Options") are translated only in an application.
    QtArguments args({QStringLiteral("ondes")});
    QCoreApplication app(args.argc, args.argv());
    speakFrench(app);
    std::fputs(helpText().toUtf8().constData(), stdout);
    return 0;
}

int drawPicture(const CommandLine& line) {
    double scale = 1;
    if (line.enlarge) {
        if (std::string why; !displayAvailable(line.platform, line.display, why)) {
            return fail(QStringLiteral("--agrandir\u00A0: aucun affichage dont prendre la résolution (%1)\u00A0; --taille LxH donne "
                                       "la taille de l'image / no display to take the resolution of")
                            .arg(fr(why)));
        }
        scale = projectorScale(line.display);
        releaseDisplayProbe();  // drawn offscreen: nothing more is asked of the display
    }
    // No window on show: the offscreen platform, whose remarks are no business of the user's.
    QStringList qtArguments = line.qtArguments;
    qtArguments << QStringLiteral("-platform") << QStringLiteral("offscreen");
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type == QtCriticalMsg || type == QtFatalMsg) std::fprintf(stderr, "%s\n", message.toUtf8().constData());
    });
    QtArguments args(qtArguments);
    QApplication app(args.argc, args.argv());
    setUpApplication(app);
    QtPresenter presenter;
    Toolkit tk(programForms(), presenter);
    presenter.attach(tk);
    ExperimentScreen* screen = openFromMenu(tk, line.screen);
    if (!screen) return fail(QStringLiteral("l'écran «\u00A0%1\u00A0» ne s'ouvre pas / the screen does not open").arg(fr(line.screen)));
    if (const std::string why = applySettings(tk, *screen, line.settings); !why.empty()) return fail(fr(why));
    QWidget* frame = presenter.window(*screen)->widgetFor(screen->frame1());
    QSize size = line.size;
    if (line.enlarge) size = QSize(int(std::lround(frame->width() * scale)), int(std::lround(frame->height() * scale)));
    if (const QString error = saveFramePicture(*frame, line.output, size); !error.isEmpty()) return failToWrite(error);
    return 0;
}

int writeData(const CommandLine& line) {
    // The model alone: no window, no display, no Qt application.
    HeadlessPresenter presenter;
    Toolkit tk(programForms(), presenter);
    ExperimentScreen* screen = openFromMenu(tk, line.screen);
    if (!screen) return fail(QStringLiteral("l'écran «\u00A0%1\u00A0» ne s'ouvre pas / the screen does not open").arg(fr(line.screen)));
    ScreenSettings settings = line.settings;
    settings.steps = line.follow.empty() ? line.settings.steps : 0;
    if (const std::string why = applySettings(tk, *screen, settings); !why.empty()) return fail(fr(why));
    if (line.follow.empty()) {
        if (const QString error = saveText(line.output, csvText(markerTable(*screen))); !error.isEmpty()) return failToWrite(error);
        return 0;
    }
    const DataTable table = followedTable(*screen, line.follow);
    if (table.header.empty()) {
        const Medium m = screen->medium();
        const MediumChain& f = m.followed();
        return fail(QStringLiteral("--suivre\u00A0: les marqueurs de «\u00A0%1\u00A0» vont de %2 à %3 / the markers are %2 to %3")
                        .arg(fr(line.screen))
                        .arg(f.first)
                        .arg(f.last));
    }
    // A row a step, written as it is taken: a million steps take no more memory than ten.
    const QString error = writeWholeFile(line.output, [&](QIODevice& file) {
        const auto put = [&](const std::string& text) { return file.write(text.data(), qint64(text.size())) == qint64(text.size()); };
        if (!put(csvHeader(table)) || !put(csvRow(table, followedRow(*screen, line.follow)))) return QStringLiteral("écriture interrompue");
        for (int n = 0; n < line.settings.steps; ++n) {
            tk.click(*screen->stepButton());
            if (!put(csvRow(table, followedRow(*screen, line.follow)))) return QStringLiteral("écriture interrompue");
        }
        return QString();
    });
    if (!error.isEmpty()) return failToWrite(error);
    return 0;
}

int noDisplay(const std::string& why) {
    std::fprintf(stderr, "ondes\u00A0: aucun écran graphique disponible (%s) / ondes: no graphical display available\n", why.c_str());
    return 1;
}

/// While Qt opens its platform: what it says is held, and said once it has opened; where it
/// cannot (a platform unknown, or one that finds no display the check could not foresee) it
/// would abort with its own English words, and the program ends with its own line instead.
class OpeningPlatform {
public:
    explicit OpeningPlatform(const QString& platform) {
        platform_ = platform.isEmpty() ? qEnvironmentVariable("QT_QPA_PLATFORM") : platform;
        previous_ = qInstallMessageHandler(&OpeningPlatform::hold);
    }
    ~OpeningPlatform() {
        qInstallMessageHandler(previous_);
        for (const Held& m : held_) previous_(m.type, QMessageLogContext(m.file, m.line, m.function, m.category), m.text);
        held_.clear();
    }
    OpeningPlatform(const OpeningPlatform&) = delete;
    OpeningPlatform& operator=(const OpeningPlatform&) = delete;

private:
    struct Held {
        QtMsgType type;
        const char *file, *function, *category;  // Qt's own static strings
        int line;
        QString text;
    };
    static void hold(QtMsgType type, const QMessageLogContext& context, const QString& text) {
        if (type == QtFatalMsg) {
            noDisplay(platform_.isEmpty() ? std::string("Qt n'a pu ouvrir aucune de ses plateformes / Qt opened no platform")
                                          : "Qt n'a pu ouvrir la plateforme «\u00A0" + platform_.toStdString() +
                                                "\u00A0» / Qt cannot open the platform " + platform_.toStdString());
            std::fflush(stderr);
            std::_Exit(1);
        }
        held_.push_back({type, context.file, context.function, context.category, context.line, text});
    }
    static inline QString platform_;
    static inline QtMessageHandler previous_ = nullptr;
    static inline std::vector<Held> held_;
};

/// The windows' settings checked against the screen they open on, before any window opens:
/// refused as --image refuses them.
QString checkWindowsSettings(const CommandLine& line) {
    HeadlessPresenter presenter;
    Toolkit tk(programForms(), presenter);
    const ExperimentScreen* screen = openFromMenu(tk, line.screen.empty() ? std::string(startupForm) : line.screen);
    return screen ? fr(checkSettings(*screen, line.settings)) : QString();
}

int runWindows(const CommandLine& line) {
    // Without a display Qt would abort: say so plainly, in both languages, and fail.
    if (std::string why; !displayAvailable(line.platform, line.display, why)) return noDisplay(why);
    SharedSurface::keepQtFromSharedMemory();  // no System V segment, not even Qt's probe of one
    QtArguments args(line.qtArguments);
    std::optional<OpeningPlatform> opening(std::in_place, line.platform);
    QApplication app(args.argc, args.argv());
    opening.reset();
    releaseDisplayProbe();  // only now: Qt holds its own connection, so the server does not reset
    setUpApplication(app);
    QtPresenter presenter;
    // Enlarged, the whole program is drawn at the resolution of the monitor its windows go on,
    // known once Qt has connected (on Wayland only then): every position in twips stays what it
    // is, the windows' own scale grows, as F11 makes it grow later.
    if (line.enlarge) {
        if (const QScreen* s = formsScreen()) presenter.setScale(fitScale(s->geometry().size()));
    }
    Toolkit toolkit(programForms(), presenter);
    presenter.attach(toolkit);
    if (line.screen.empty()) {
        toolkit.start(startupForm);
    } else {
        openFromMenu(toolkit, line.screen);  // as if chosen in the menu, which stays beneath
    }
    for (Form* f : toolkit.loaded()) {
        if (auto* screen = dynamic_cast<ExperimentScreen*>(f)) applySettings(toolkit, *screen, line.settings);
    }
    if (toolkit.ended()) return 0;
    return QApplication::exec();
}

}  // namespace

int runProgram(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    const ParsedCommandLine parsed = parseCommandLine(arguments);
    if (!parsed.error.isEmpty()) return fail(parsed.error);
    // Memory refused is a failure like any other: one line, not an abort.
    try {
        switch (parsed.line.command) {
            case Command::Help: return printHelp();
            case Command::Version: std::printf("ondes %s\n", ONDES_VERSION); return 0;
            case Command::Picture: return drawPicture(parsed.line);
            case Command::Data: return writeData(parsed.line);
            case Command::Run: break;
        }
        if (const QString why = checkWindowsSettings(parsed.line); !why.isEmpty()) return fail(why);
        return runWindows(parsed.line);
    } catch (const std::bad_alloc&) {
        return fail(QStringLiteral("mémoire insuffisante / out of memory"));
    }
}

}  // namespace ondes::qt
