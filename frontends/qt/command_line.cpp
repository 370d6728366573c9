/*
 * Turns the program's arguments into a CommandLine, or into an error text at the first fault. One
 * table of options feeds Qt's parser, tells which command each option goes with and holds the
 * function that reads its value. parseCommandLine works in a fixed order: parse, choose the
 * command, read the options, read the positional screen, gather Qt's own options, then let
 * complete check the settings against one another. The line may be partly filled when an error
 * comes back, so a caller has to look at the error first.
 */
#include "command_line.h"

#include <QCommandLineParser>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <optional>
#include <vector>

#include "experiments/menu.h"

namespace ondes::qt {

namespace {

// Each command is one bit, so that a set of commands fits in goesWith. The shift is defined only
// while the enumerators stay below the number of bits in unsigned.
constexpr unsigned bit(Command c) { return 1u << static_cast<unsigned>(c); }

/// One option of the program. This table is the whole command line: the parser, `--help` and
/// the checks all read it.
struct Option {
    // The first name is the one looked up in the parser and quoted in messages, so it must be the
    // name users are meant to see.
    QStringList names;
    QString valueName;               // empty: a switch
    QString description;             // for --help
    std::optional<Command> selects;  // giving it chooses that command
    // The option that selected the command is exempt from this test, which is why --image and
    // --donnees can leave it at 0.
    unsigned goesWith = 0;           // the commands it may be given with, besides its own
    /// Reads the value into the command line: empty when it is valid, else what is wrong.
    std::function<QString(const QString& value, CommandLine&)> read;
};

QString fr(const std::string& s) { return QString::fromStdString(s); }

// French keeps a space inside guillemets and before « ; » and « : » on the line of the word it
// goes with. Qt's parser wraps at any space, a non-breaking one too: while it lays the help out,
// those spaces are a character it does not break at, and non-breaking spaces again in the text.
constexpr QChar heldSpace(0xE000);
constexpr QChar noBreakSpace(0x00A0);

// One character replaces one, so the widths the parser counts while wrapping stay right. In « pas
// à pas » the two spaces next to the guillemets are held, while those between the words can still
// break. helpText turns the held ones into non-breaking spaces.
QString heldSpaces(QString text) {
    for (const char* pair : {"« ", " »", " ;", " :"}) {
        const QString plain = QString::fromUtf8(pair);
        QString held = plain;
        held.replace(QLatin1Char(' '), heldSpace);
        text.replace(plain, held);
    }
    return text;
}

std::optional<int> integer(const QString& text) {
    const std::string s = text.toStdString();
    int v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole text has to be a number: "12a" stops before its end, an empty text has no digits
    // and a value too large for int sets ec, so all three give nullopt. A leading plus sign is
    // refused too, since from_chars does not take one.
    if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

// The checks options share.

QString readScreen(const QString& value, CommandLine& line) {
    if (!isScreen(value.toStdString())) {
        return QStringLiteral("écran inconnu «\u00A0%1\u00A0»\u00A0; les écrans\u00A0: %2 / unknown screen").arg(value, fr(screenNames()));
    }
    line.screen = value.toStdString();
    return {};
}

QString readSteps(const QString& value, CommandLine& line) {
    // A count beyond the integers read is refused with the bound, not as a negative one.
    const auto n = integer(value);
    if (!n || *n < 0 || *n > ScreenSettings::maxSteps) {
        return QStringLiteral("nombre de pas invalide «\u00A0%1\u00A0» (de 0 à %2) / the number of steps is 0 to %2")
            .arg(value)
            .arg(ScreenSettings::maxSteps);
    }
    line.settings.steps = *n;
    return {};
}

// The bar's own bounds are the screen's: checked once it is open.
QString readSpeed(const QString& value, CommandLine& line) {
    // Only a whole number of 0 or more can be checked at this point; a speed above the bar's
    // maximum passes here.
    const auto n = integer(value);
    if (!n || *n < 0) {
        return QStringLiteral("vitesse invalide «\u00A0%1\u00A0» (de 0 au maximum de la barre de l'écran) / the speed is 0 to the "
                              "maximum of the screen's bar").arg(value);
    }
    line.settings.speed = *n;
    return {};
}

QString readView(const QString& value, CommandLine& line) {
    const auto n = integer(value);
    if (!n || *n < 1 || *n > 5) return QStringLiteral("vue invalide «\u00A0%1\u00A0» (1 à 5) / the view is 1 to 5").arg(value);
    line.settings.view = *n;
    return {};
}

QString readSize(const QString& value, CommandLine& line) {
    // "800x600" gives two parts. "800" gives one and "800x600x2" three, and both leave w and h
    // empty, so they fail the test below with the same message. The separator is a lower-case x
    // only.
    const QStringList parts = value.split(QLatin1Char('x'));
    const auto w = parts.size() == 2 ? integer(parts[0]) : std::nullopt;
    const auto h = parts.size() == 2 ? integer(parts[1]) : std::nullopt;
    constexpr int largest = 20000;
    if (!w || !h || *w < 1 || *h < 1 || *w > largest || *h > largest) {
        return QStringLiteral("taille invalide «\u00A0%1\u00A0» (LxH, de 1 à 20000 pixels chacune) / the size is WIDTHxHEIGHT").arg(value);
    }
    line.size = QSize(*w, *h);
    return {};
}

QString readChrono(const QString& value, CommandLine& line) {
    const QStringList parts = value.split(QLatin1Char(':'));
    // A K that is not a number becomes 0 and is then refused by k < 1, so one test covers both
    // faults. "4:0,5" gives k = 4 and, once the comma is a point, dt = 0.5.
    const int k = parts.size() == 2 ? integer(parts[0]).value_or(0) : 0;
    bool ok = false;
    const double dt = parts.size() == 2 ? QString(parts[1]).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok) : 0;
    // Written as !(dt > 0) rather than dt <= 0 so that a NaN, for which every comparison is false,
    // is refused as well.
    if (k < 1 || k > Instruments::maxInstants || !ok || !(dt > 0) || dt > 10) {
        return QStringLiteral("chronophotographie invalide «\u00A0%1\u00A0» (K:DT, K de 1 à %2 instants, DT compris entre 0 (exclu) et 10 s, "
                              "par exemple 4:0,5) / K:DT, K instants 1 to %2, DT seconds apart")
            .arg(value)
            .arg(Instruments::maxInstants);
    }
    line.settings.chronoInstants = k;
    line.settings.chronoInterval = dt;
    return {};
}

// Reads a list such as "6,26" in the order typed. One bad part refuses the whole list. Splitting
// keeps empty parts, so "", "6," and "6,,26" are all refused, and a list that comes back holds at
// least one index.
std::optional<std::vector<int>> indices(const QString& value) {
    std::vector<int> out;
    for (const QString& part : value.split(QLatin1Char(','))) {
        const auto i = integer(part);
        if (!i || *i < 0) return std::nullopt;
        out.push_back(*i);
    }
    return out;
}

QString readMarks(const QString& value, CommandLine& line) {
    const auto marks = indices(value);
    // A particle named twice would be marked, then cleared by its second mark.
    if (!marks || marks->size() > 2 || (marks->size() == 2 && (*marks)[0] == (*marks)[1])) {
        return QStringLiteral("particules invalides «\u00A0%1\u00A0» (une ou deux particules distinctes, par exemple 6,26) / one or two distinct "
                              "particle indices").arg(value);
    }
    // Stored only once the whole list is accepted, so a refused value leaves the earlier marks as
    // they were. Whether the screen has such particles is not checked here.
    line.settings.marks = *marks;
    return {};
}

QString readFollow(const QString& value, CommandLine& line) {
    // The list is filled in place, so it is emptied first and again on each refusal: the caller
    // gets all the markers or none. Their order is the order typed.
    line.follow.clear();
    for (const QString& part : value.split(QLatin1Char(','))) {
        const auto i = integer(part);
        if (!i || *i < 0) {
            line.follow.clear();
            return QStringLiteral("marqueurs invalides «\u00A0%1\u00A0» (des indices séparés par des virgules, par exemple 6,46) / "
                                  "marker indices separated by commas").arg(value);
        }
        // A column twice would be read as two markers that move alike.
        if (std::find(line.follow.begin(), line.follow.end(), *i) != line.follow.end()) {
            line.follow.clear();
            return QStringLiteral("marqueur %1 suivi deux fois dans «\u00A0%2\u00A0» / marker %1 followed twice").arg(*i).arg(value);
        }
        line.follow.push_back(*i);
    }
    return {};
}

// ---- The laboratory's settings (`labo`): a decimal point or comma, each within its bounds ----

std::optional<double> decimal(const QString& text) {
    bool ok = false;
    const double v = QString(text).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    if (!ok || !std::isfinite(v)) return std::nullopt;
    return v;
}

/// A reader of one decimal setting: refused outside its bounds, kept to the step of its bar.
std::function<QString(const QString&, CommandLine&)> readLabValue(const LabBound& bound, std::optional<double> LabSettings::*field,
                                                                   const char* what, const char* unit) {
    // The returned function keeps a reference to bound and the bare pointers what and unit, and it
    // lives in the static table of options. Whatever is passed here must therefore last as long as
    // the program; a temporary bound would dangle.
    return [&bound, field, what, unit](const QString& value, CommandLine& line) {
        const auto v = decimal(value);
        if (!v || !bound.holds(*v)) {
            return QStringLiteral("%1 invalide «\u00A0%2\u00A0» (de %3 à %4 %5) / %1 is %3 to %4 %5")
                .arg(QString::fromUtf8(what), value, fr(frenchNumber(bound.min, 2)), fr(frenchNumber(bound.max, 2)),
                     QString::fromUtf8(unit));
        }
        // The pointer to member picks the setting, so the same reader serves amplitude, period,
        // duration, celerity and damping. Nothing is written when the value is refused.
        line.settings.lab.*field = *v;
        return QString();
    };
}

QString readLabSource(const QString& value, CommandLine& line) {
    // The comparison is exact, capitals included: "main" is accepted and "Main" is not. A new
    // source needs its word here, in the message below and in the option's description.
    const std::pair<const char*, SourceKind> names[] = {
        {"oscillateur", SourceKind::Oscillator}, {"impulsion", SourceKind::Pulse}, {"main", SourceKind::Hand}};
    for (auto [name, kind] : names) {
        if (value == QLatin1String(name)) {
            line.settings.lab.source = kind;
            return {};
        }
    }
    return QStringLiteral("source invalide «\u00A0%1\u00A0» (oscillateur, impulsion ou main) / the source is oscillateur, impulsion or main")
        .arg(value);
}

QString readLabEnd(const QString& value, CommandLine& line) {
    const std::pair<const char*, FarEnd> names[] = {{"fixe", FarEnd::Fixed}, {"libre", FarEnd::Free}, {"ouverte", FarEnd::Open}};
    for (auto [name, end] : names) {
        if (value == QLatin1String(name)) {
            line.settings.lab.end = end;
            return {};
        }
    }
    return QStringLiteral("extrémité invalide «\u00A0%1\u00A0» (fixe, libre ou ouverte) / the end is fixe, libre or ouverte").arg(value);
}

QString readLabMode(const QString& value, CommandLine& line) {
    const auto n = integer(value);
    if (!n || *n < 1 || *n > lab::modes) {
        return QStringLiteral("mode invalide «\u00A0%1\u00A0» (de 1 à %2) / the mode is 1 to %2").arg(value).arg(lab::modes);
    }
    line.settings.lab.mode = *n;
    return {};
}

QString readOutput(const QString& value, CommandLine& line) {
    // The file's ending is left to complete, because which endings are right depends on the
    // command: .png or .pdf for a picture, .csv for data.
    if (value.isEmpty()) return QStringLiteral("nom de fichier vide après -o / empty file name after -o");
    line.output = value;
    return {};
}

// Built on the first call and kept, so every caller sees the same objects. parseCommandLine relies
// on it: it keeps the address of an entry from one pass and compares it with the entries of the
// next.
const std::vector<Option>& options() {
    // The laboratory's options can be given with a window, a picture or a table alike; complete
    // then checks that the screen is the laboratory.
    constexpr unsigned labCommands = bit(Command::Run) | bit(Command::Picture) | bit(Command::Data);
    static const std::vector<Option> table = {
        {{"agrandir"}, {},
         "agrandit tout le programme pour que l'écran de 800 × 600 remplisse l'affichage autant que sa forme le "
         "permet (vidéoprojecteur) ; avec --image, une image à cette résolution",
         {}, bit(Command::Run) | bit(Command::Picture),
         [](const QString&, CommandLine& l) {
             // A switch is read with an empty value, since being present is all it has to say.
             l.enlarge = true;
             return QString();
         }},
        {{"image"}, "ÉCRAN",
         "écrit l'image du cadre de l'ÉCRAN dans FICHIER.png ou FICHIER.pdf (-o), sans ouvrir de fenêtre, après "
         "N appuis sur « pas à pas »",
         Command::Picture, 0, readScreen},
        {{"donnees"}, "ÉCRAN",
         "écrit les marqueurs de l'ÉCRAN dans FICHIER.csv (-o), pour un tableur, sans ouvrir de fenêtre : une ligne "
         "par marqueur visible après N appuis sur « pas à pas » (chaîne, marqueur, x et y en cm), ou avec --suivre "
         "une ligne par pas (t en s, y en cm des marqueurs suivis)",
         Command::Data, 0, readScreen},
        {{"suivre"}, "I,J…", "avec --donnees : les marqueurs suivis pas à pas (de la dernière chaîne, la somme, sur les "
         "écrans à trois chaînes)", {}, bit(Command::Data), readFollow},
        {{"pas"}, "N", "avec --image ou --donnees : N appuis sur « pas à pas », de 0 à 1000000 (0 par défaut)", {},
         bit(Command::Picture) | bit(Command::Data), readSteps},
        {{"vitesse"}, "V", "avec --image ou --donnees : la barre de vitesse à V (de 0 à son maximum : 50, ou 100 sur "
         "Form3, sup_ondes, sup_ondes2 et labo)",
         {}, bit(Command::Picture) | bit(Command::Data), readSpeed},
        {{"vue"}, "K", "avec --image ou --donnees : la vue K (1 à 5) du cadre « Visualiser » des écrans de superposition", {},
         bit(Command::Picture) | bit(Command::Data), readView},
        {{"mesures"}, {}, "affiche les mesures (horloge, grandeurs, règle, curseurs) sur l'écran ou son image", {},
         bit(Command::Run) | bit(Command::Picture),
         [](const QString&, CommandLine& l) {
             l.settings.measures = true;
             return QString();
         }},
        {{"marquer"}, "I,J", "avec --mesures : marque les particules I et J (de la dernière chaîne), leur distance, leur "
         "retard et leur graphe y(t)", {}, bit(Command::Run) | bit(Command::Picture), readMarks},
        {{"chrono"}, "K:DT", "la chronophotographie : K positions antérieures de la chaîne, DT secondes d'écart (4:0,5)", {},
         bit(Command::Run) | bit(Command::Picture), readChrono},
        // The laboratory's settings, for its window, its pictures and its tables alike.
        {{"source"}, "SOURCE", "avec labo : ce qui meut l'extrémité gauche, oscillateur, impulsion ou main (pas avec --image "
         "ni --donnees)", {}, labCommands, readLabSource},
        {{"amplitude"}, "A", "avec labo : l'amplitude A de la source, de 0 à 2 cm (au centième)", {}, labCommands,
         readLabValue(lab::amplitude, &LabSettings::amplitude, "amplitude", "cm")},
        {{"periode"}, "T", "avec labo : la période T de l'oscillateur, de 0,5 à 20 s", {}, labCommands,
         readLabValue(lab::period, &LabSettings::period, "période", "s")},
        {{"duree"}, "D", "avec labo : la durée D de l'impulsion, de 0,1 à 5 s", {}, labCommands,
         readLabValue(lab::duration, &LabSettings::duration, "durée", "s")},
        {{"celerite"}, "V", "avec labo : la célérité v des ondes sur la corde, de 0,5 à 20 cm/s", {}, labCommands,
         readLabValue(lab::celerity, &LabSettings::celerity, "célérité", "cm/s")},
        {{"amortissement"}, "G", "avec labo : l'amortissement γ, de 0 à 2 par seconde", {}, labCommands,
         readLabValue(lab::damping, &LabSettings::damping, "amortissement", "1/s")},
        {{"extremite"}, "FIN", "avec labo : l'extrémité droite, fixe, libre ou ouverte", {}, labCommands, readLabEnd},
        {{"mode"}, "N", "avec labo : le mode n, de 1 à 8, de la corde fixée à droite (T = 2L / (n·v))", {}, labCommands,
         readLabMode},
        {{"taille"}, "LxH", "avec --image : une image PNG de L × H pixels (la taille du cadre par défaut)", {},
         bit(Command::Picture), readSize},
        {{"o"}, "FICHIER", "avec --image : le fichier écrit, FICHIER.png ou FICHIER.pdf ; avec --donnees, FICHIER.csv", {},
         bit(Command::Picture) | bit(Command::Data), readOutput},
        {{"h", "help"}, {}, "affiche cette aide et quitte", Command::Help, ~0u, {}},
        {{"version"}, {}, "affiche la version et quitte", Command::Version, ~0u, {}},
    };
    return table;
}

/// What each command needs once its options are read; empty when all is there.
QString complete(CommandLine& line) {
    // Has to run after the positional argument has been read: when a window is opened, the
    // screen's name comes from there and not from an option.
    const LabSettings& lab = line.settings.lab;
    if (lab.any() && line.screen != laboratoryScreen) {
        return QStringLiteral("--source, --amplitude, --periode, --duree, --celerite, --amortissement, --extremite et --mode "
                              "sont les réglages de l'écran labo / these settings are the laboratory's");
    }
    // A hand is accepted only where there is a window. A source that was not given is an empty
    // optional, which equals no kind and passes.
    if (lab.source == SourceKind::Hand && (line.command == Command::Picture || line.command == Command::Data)) {
        return QStringLiteral("--source main\u00A0: pas de main pour mouvoir la corde sans fenêtre / no hand without a window");
    }
    // Only an explicit contradiction is refused. --mode 3 alone passes, as does --mode 3
    // --extremite fixe, while --mode 3 --extremite libre does not.
    if (lab.mode && ((lab.source && *lab.source != SourceKind::Oscillator) || (lab.end && *lab.end != FarEnd::Fixed))) {
        return QStringLiteral("--mode\u00A0: le mode n est celui de l'oscillateur et de l'extrémité fixe / mode n needs the "
                              "oscillator and the fixed end");
    }
    switch (line.command) {
        case Command::Picture: {
            if (line.output.isEmpty()) {
                return QStringLiteral("fichier de sortie manquant (-o FICHIER.png ou FICHIER.pdf) / no output file given");
            }
            if (!line.output.endsWith(QLatin1String(".png"), Qt::CaseInsensitive) &&
                !line.output.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) {
                return QStringLiteral("le fichier doit finir par .png ou .pdf / the file must end in .png or .pdf");
            }
            // A PDF is drawn as vectors on a page the frame's size: a size in pixels means nothing to it.
            if (!line.size.isEmpty() && line.output.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) {
                return QStringLiteral("--taille ne vaut que pour une image PNG\u00A0; un PDF est dessiné en vecteurs, à la taille "
                                      "du cadre / --taille is for a PNG picture only");
            }
            // readSize refuses sides below 1, so a size that is not empty means that --taille was
            // given.
            if (line.enlarge && !line.size.isEmpty()) {
                return QStringLiteral("--agrandir et --taille donnent chacune la taille de l'image\u00A0: l'une ou l'autre / "
                                      "--agrandir and --taille both set the size");
            }
            return {};
        }
        case Command::Data:
            if (line.output.isEmpty()) return QStringLiteral("fichier de sortie manquant (-o FICHIER.csv) / no output file given");
            if (!line.output.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive)) {
                return QStringLiteral("le fichier doit finir par .csv / the file must end in .csv");
            }
            return {};
        // The other commands write no file, so they have nothing more to require.
        default: return {};
    }
}

// Qt's own options, for Qt: hidden from --help, handed to QApplication as given.
const QStringList qtOptionsWithValue = {
    "platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry", "qwindowicon", "qwindowtitle",
    "session", "display", "geometry", "style", "stylesheet", "qmljsdebugger", "name", "title", "visual", "fn", "font",
    "bg", "background", "fg", "foreground", "btn", "button", "im", "inputstyle", "ncols", "cmap",
};
const QStringList qtSwitches = {"reverse", "widgetcount", "sync", "nograb", "dograb"};

// Gives "-o" for "o" and "--image" for "image", the form in which messages name an option.
QString dashed(const QString& name) { return (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name; }

void declare(QCommandLineParser& parser) {
    // Makes -platform read as one long name instead of a run of one-letter options. Qt's own
    // options are usually typed with a single dash, so they depend on it.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(heldSpaces(QStringLiteral(
        "Ondes mécaniques pour la classe de physique : propagation d'une onde transversale ou\n"
        "longitudinale, ébranlement, réflexion sur une extrémité fixe ou libre, superposition de\n"
        "deux signaux ou de deux ondes.\n"
        "\n"
        "  ondes [--agrandir] [ÉCRAN]\n"
        "  ondes --image ÉCRAN [--pas N] [--vitesse V] [--vue K] [--mesures] [--marquer I,J] [--chrono K:DT]\n"
        "        [--taille LxH | --agrandir] -o FICHIER\n"
        "  ondes --donnees ÉCRAN [--suivre I,J…] [--pas N] [--vitesse V] [--vue K] -o FICHIER.csv\n"
        "  ondes [--image | --donnees] labo [--source S] [--amplitude A] [--periode T] [--duree D] [--celerite V]\n"
        "        [--amortissement G] [--extremite FIN] [--mode N] ...\n"
        "\n"
        "Sans ÉCRAN, le programme s'ouvre sur « propagation » ; « Retour au menu » mène aux neuf\n"
        "expériences. « labo » est le laboratoire : la corde que l'on règle soi-même.\n"
        "Les écrans : %1.").arg(fr(screenNames()))));
    // An empty valueName declares a switch, anything else an option that takes a value.
    // parseCommandLine uses the same test to decide whether to fetch a value.
    for (const Option& o : options()) {
        const QString description = heldSpaces(o.description);
        parser.addOption(o.valueName.isEmpty() ? QCommandLineOption(o.names, description)
                                               : QCommandLineOption(o.names, description, o.valueName));
    }
    // They have to be declared although this program does not use most of them, or the parser
    // would refuse them as unknown before Qt could see them.
    for (const QString& name : qtOptionsWithValue) {
        QCommandLineOption o(name, {}, QStringLiteral("valeur"));
        o.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(o);
    }
    for (const QString& name : qtSwitches) {
        QCommandLineOption o(name);
        o.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(o);
    }
    parser.addPositionalArgument(QStringLiteral("ÉCRAN"), QStringLiteral("l'écran ouvert (depuis son entrée du menu)"),
                                 QStringLiteral("[ÉCRAN]"));
}

/// Qt's parser says what is wrong in English and only once an application exists: said here
/// in French, naming the argument as it was typed.
QString parseError(const QCommandLineParser& parser, const QStringList& arguments) {
    // The parser reports a name without its dashes or value. This looks for the argument it came
    // from: for the name "foo", "--foo=3" is stripped to "foo", matches, and is quoted as "--foo".
    // The search skips the first argument, which is the program's name.
    const auto typed = [&](const QString& name) {
        for (const QString& a : arguments.mid(1)) {
            QString bare = a;
            while (bare.startsWith(QLatin1Char('-'))) bare.remove(0, 1);
            if (a.startsWith(QLatin1Char('-')) && bare.section(QLatin1Char('='), 0, 0) == name) return a.section(QLatin1Char('='), 0, 0);
        }
        // No argument has that exact name, so the dashes are put back by rule.
        return dashed(name);
    };
    if (!parser.unknownOptionNames().isEmpty()) {
        return QStringLiteral("option inconnue «\u00A0%1\u00A0» (voir ondes --help) / unknown option")
            .arg(typed(parser.unknownOptionNames().constFirst()));
    }
    // Otherwise a value missing at the end, or one given to a switch.
    if (!arguments.isEmpty()) {
        const QString last = arguments.constLast();
        // A last argument such as --image, with no equals sign, is taken to be an option still
        // waiting for its value. This comes after the unknown names, so that a mistyped last
        // option is not reported as lacking a value.
        if (last.startsWith(QLatin1Char('-')) && !last.contains(QLatin1Char('='))) {
            return QStringLiteral("valeur manquante après «\u00A0%1\u00A0» / missing value after %1").arg(last);
        }
    }
    // Catches a switch given a value, as in --mesures=1, and quotes only the part before the
    // equals sign.
    for (const QString& a : arguments.mid(1)) {
        if (a.startsWith(QLatin1Char('-')) && a.contains(QLatin1Char('='))) {
            return QStringLiteral("«\u00A0%1\u00A0» ne prend pas de valeur / takes no value").arg(a.section(QLatin1Char('='), 0, 0));
        }
    }
    // When no case above fits, Qt's own English text is better than no reason at all.
    return QStringLiteral("arguments invalides (voir ondes --help) / %1").arg(parser.errorText());
}

QString goesWithText(unsigned commands) {
    // The sets are compared whole, not bit by bit. An option for both windows and pictures, such
    // as --chrono, matches none of the three and gets the general sentence at the end. A new
    // combination does too, unless it is given a case here.
    if (commands == bit(Command::Picture)) return QStringLiteral("ne s'emploie qu'avec --image / goes with --image only");
    if (commands == bit(Command::Data)) return QStringLiteral("ne s'emploie qu'avec --donnees / goes with --donnees only");
    if (commands == (bit(Command::Picture) | bit(Command::Data))) {
        return QStringLiteral("ne s'emploie qu'avec --image ou --donnees / goes with --image or --donnees only");
    }
    return QStringLiteral("ne s'emploie pas avec cette commande / not with this command");
}

}  // namespace

ParsedCommandLine parseCommandLine(const QStringList& arguments) {
    ParsedCommandLine out;
    CommandLine& line = out.line;
    QCommandLineParser parser;
    declare(parser);
    if (!parser.parse(arguments)) {
        out.error = parseError(parser, arguments);
        return out;
    }
    // The command first: what an option goes with depends on it. Help and version win.
    const Option* selector = nullptr;
    for (const Option& o : options()) {
        if (!o.selects || !parser.isSet(o.names.constFirst())) continue;
        // Returning here skips all the readers, so --help next to an invalid --pas still shows the
        // help. The arguments must have passed the parser first, though: an unknown option is
        // reported even beside --help.
        if (*o.selects == Command::Help || *o.selects == Command::Version) {
            line.command = *o.selects;
            return out;
        }
        // Holds the option that chose the command. A second one, as in --image with --donnees, is
        // an error rather than a silent choice between them.
        if (selector) {
            out.error = QStringLiteral("--%1 et --%2\u00A0: une seule commande à la fois / one command at a time")
                            .arg(selector->names.constFirst(), o.names.constFirst());
            return out;
        }
        selector = &o;
        line.command = *o.selects;
    }
    for (const Option& o : options()) {
        const QString name = o.names.constFirst();
        if (!parser.isSet(name)) continue;
        // Given twice, one value would be dropped without a word: which one was meant?
        if (!o.valueName.isEmpty() && parser.values(name).size() > 1) {
            out.error = QStringLiteral("«\u00A0%1\u00A0» donnée deux fois (%2)\u00A0: une seule à la fois / given twice")
                            .arg(dashed(name), parser.values(name).join(QStringLiteral(", ")));
            return out;
        }
        // With --image and --suivre, goesWith holds only the bit of Data and the command's bit is
        // that of Picture; the two share nothing, so the option is refused. This comes before the
        // reader, so the user hears of the wrong command before any fault in the value.
        if (&o != selector && !(o.goesWith & bit(line.command))) {
            out.error = QStringLiteral("«\u00A0%1\u00A0» %2").arg(dashed(name), goesWithText(o.goesWith));
            return out;
        }
        if (!o.read) continue;
        // Options are read in the table's order, not in the order typed. Readers must therefore
        // not depend on one another; rules that join two settings belong in complete.
        if (QString why = o.read(o.valueName.isEmpty() ? QString() : parser.value(name), line); !why.isEmpty()) {
            out.error = QStringLiteral("%1\u00A0: %2").arg(dashed(name), why);
            return out;
        }
    }
    const QStringList positional = parser.positionalArguments();
    if (line.command == Command::Run && positional.size() == 1) {
        // The same check as for --image and --donnees, but the error carries no option name since
        // none was typed.
        if (QString why = readScreen(positional.constFirst(), line); !why.isEmpty()) {
            out.error = why;
            return out;
        }
    } else if (!positional.isEmpty()) {
        // Names the first argument too many. When a window is opened, position 0 is the screen, so
        // the surplus starts at 1; with the other commands the screen was the option's value, so
        // position 0 is already one too many.
        out.error = QStringLiteral("argument en trop «\u00A0%1\u00A0» (voir ondes --help) / unexpected argument")
                        .arg(positional[line.command == Command::Run ? 1 : 0]);
        return out;
    }
    // QApplication expects the program's name as its first argument, so one is supplied when the
    // list is empty.
    line.qtArguments = {arguments.isEmpty() ? QStringLiteral("ondes") : arguments.constFirst()};
    for (const QString& name : qtOptionsWithValue) {
        // Written back as two arguments whichever way it was typed: --platform=offscreen becomes
        // -platform and offscreen. An option given twice is passed on twice, since the check for
        // repeats covers only the program's own table.
        for (const QString& v : parser.values(name)) line.qtArguments << QLatin1Char('-') + name << v;
    }
    for (const QString& name : qtSwitches) {
        if (parser.isSet(name)) line.qtArguments << QLatin1Char('-') + name;
    }
    // Also copied out of the Qt arguments so that the caller need not search them. If it was given
    // several times, value returns the last one.
    if (parser.isSet(QStringLiteral("platform"))) line.platform = parser.value(QStringLiteral("platform"));
    if (parser.isSet(QStringLiteral("display"))) line.display = parser.value(QStringLiteral("display"));
    // Last, because it compares settings that come from different options and from the positional
    // argument. An empty text here means that the whole line is accepted.
    out.error = complete(line);
    return out;
}

// Declares the options on a parser of its own, so the help lists the same ones that
// parseCommandLine accepts. The held spaces are restored only after the text has been wrapped;
// done earlier, lines could break beside a guillemet again.
QString helpText() {
    QCommandLineParser parser;
    declare(parser);
    return parser.helpText().replace(heldSpace, noBreakSpace);
}

}  // namespace ondes::qt
