// The real program's command line, started as a user starts it: what it accepts, what it
// refuses (status 2, one line on standard error, no file), and Qt's own options reaching Qt.
// Run on a virtual X server of 1920 x 1080 ($DISPLAY), so that --agrandir has a display to fill.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QLocale>
#include <cmath>
#include <cstring>
#include <functional>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "tests/support/small_disk.h"

namespace {

// The default is taken only when ONDES_BIN is not set; being relative, it is then looked up from
// the directory the tests run in.
QString program() { return qEnvironmentVariable("ONDES_BIN", QStringLiteral("./ondes")); }

// The tests' environment with no platform forced on Qt, and without DISPLAY unless asked for.
QProcessEnvironment environment(bool withDisplay) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // A platform set for the test run itself would choose for Qt, and the tests of -platform and
    // of a missing display would then no longer depend on what they pass.
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    if (!withDisplay) env.remove(QStringLiteral("DISPLAY"));
    return env;
}

struct Outcome {
    // Stays -1 when there is no exit code to give. The tests expect 0, 1 or 2, so a run that hung
    // or crashed cannot pass for one of those.
    int status = -1;
    QString out, err;
};

// Starts the program, waits for its end and then takes both streams, which QProcess buffers
// meanwhile. A run that lasts longer than `waitMs`, or a program that cannot be started, comes
// back as a default Outcome: status -1 and no text. The child is killed and waited for first, so
// that none outlives the call. DISPLAY is passed on unless the caller says false.
Outcome run(const QStringList& args, bool withDisplay = true, int waitMs = 30000) {
    QProcess p;
    p.setProcessEnvironment(environment(withDisplay));
    p.start(program(), args);
    if (!p.waitForFinished(waitMs)) {
        p.kill();
        p.waitForFinished();
        return {};
    }
    // exitCode() means something only after a normal exit, so a crash is turned into -1 here.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

// Counts line ends, not pieces of text: "x\n" is 1 but "x" is 0. Expecting 1 therefore also asks
// that the message end its line.
int lines(const QString& text) { return int(text.count(QLatin1Char('\n'))); }

// One row of the tables below. `what` names the test and is what a failure prints; status 0 means
// the file must be written, and `saysFrench` is then not looked at, which is why accepted rows
// leave it as {}.
struct Case {
    const char* what;
    QStringList args;  // "OUT" stands for the file to write, "OUT.pdf" for one of that ending
    int status;
    QString saysFrench;  // a part of the one line a refusal prints
};

// GoogleTest finds this overload by the argument's namespace when it prints a parameter; without
// it a row would be shown as raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }

// Runs the case, "OUT" standing for `file` in a folder of its own. Accepted: nothing on standard
// error, and `written` checks the file. Refused: one line saying why in French, and no file.
void expectOutcome(const Case& c, const QString& file, bool withDisplay, const std::function<void(const QString&)>& written) {
    // A new folder for each case, removed with its contents on return. The check that a refused
    // run left no file depends on nothing being there beforehand.
    QTemporaryDir dir;
    QString out = dir.filePath(file);
    QStringList args = c.args;
    for (QString& a : args) {
        // Only a whole "OUT" or a beginning "OUT." is replaced, so a literal name such as "x.png"
        // goes through as it is. For "OUT.pdf", mid(3) is ".pdf": the argument becomes out.pdf in
        // the folder, and `out` moves with it so that the checks below look at that file. Where a
        // row gives both "OUT" and "OUT.pdf", the later one is checked.
        if (a == QStringLiteral("OUT")) a = out;
        else if (a.startsWith(QStringLiteral("OUT."))) a = out = dir.filePath(QStringLiteral("out") + a.mid(3));
    }
    const Outcome r = run(args, withDisplay);
    EXPECT_EQ(r.status, c.status) << r.err.toStdString();
    if (c.status == 0) {
        // Any text at all fails an accepted run, a warning from Qt included, even if the status is
        // 0.
        EXPECT_EQ(r.err, QString());
        written(out);
    } else {
        EXPECT_EQ(lines(r.err), 1) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(c.saysFrench)) << r.err.toStdString();
        // Being turned away as an unknown option would mean that the rule the row is about was
        // never reached, though the status might be the expected one.
        EXPECT_FALSE(r.err.contains(QStringLiteral("option inconnue"))) << r.err.toStdString();
        // The French way: a non-breaking space before « : », « ; », « ? », « ! » and inside « ».
        EXPECT_FALSE(r.err.contains(QRegularExpression(QStringLiteral(" [:;?!]|« | »")))) << r.err.toStdString();
        EXPECT_FALSE(QFile::exists(out));
    }
}

// Holds no state: the class gives the suite its name, which ties the TEST_P to the table
// instantiated under the same name.
class CommandLine : public ::testing::TestWithParam<Case> {};

// QImage is null for a file that is absent as well as for one it cannot decode, so this one check
// covers both. It runs with the display passed on, which the row with --agrandir may ask about.
TEST_P(CommandLine, AcceptsOrRefusesWithOneLine) {
    expectOutcome(GetParam(), QStringLiteral("image.png"), true,
                  [](const QString& out) { EXPECT_FALSE(QImage(out).isNull()) << "no picture written"; });
}

INSTANTIATE_TEST_SUITE_P(
    Bounds, CommandLine,
    ::testing::Values(
        Case{"negative speed", {"--image", "Form1", "--vitesse", "-3", "-o", "OUT"}, 2, "vitesse invalide «\u00A0-3\u00A0»"},
        Case{"speed beyond Form1's bar", {"--image", "Form1", "--vitesse", "51", "-o", "OUT"}, 2, "hors de l'intervalle 0 à 50"},
        Case{"speed beyond Form3's bar", {"--image", "Form3", "--vitesse", "101", "-o", "OUT"}, 2, "hors de l'intervalle 0 à 100"},
        Case{"speed at Form1's maximum", {"--image", "Form1", "--vitesse", "50", "-o", "OUT"}, 0, {}},
        Case{"speed at Form3's maximum", {"--image", "Form3", "--vitesse", "100", "-o", "OUT"}, 0, {}},
        Case{"speed at sup_ondes's maximum", {"--image", "sup_ondes", "--vitesse", "100", "-o", "OUT"}, 0, {}},
        Case{"speed joined by =", {"--image", "Form1", "--vitesse=4", "-o", "OUT"}, 0, {}},
        Case{"first view", {"--image", "sup_ondes", "--vue", "1", "-o", "OUT"}, 0, {}},
        Case{"last view", {"--image", "sup_ondes2", "--vue", "5", "-o", "OUT"}, 0, {}},
        Case{"view 0", {"--image", "sup_ondes", "--vue", "0", "-o", "OUT"}, 2, "vue invalide"},
        Case{"view 6", {"--image", "sup_ondes", "--vue", "6", "-o", "OUT"}, 2, "vue invalide"},
        Case{"no height", {"--image", "Form1", "--taille", "10x0", "-o", "OUT"}, 2, "taille invalide"},
        Case{"no width", {"--image", "Form1", "--taille", "0x10", "-o", "OUT"}, 2, "taille invalide"},
        Case{"size of one number", {"--image", "Form1", "--taille", "640", "-o", "OUT"}, 2, "taille invalide"},
        Case{"negative steps", {"--image", "Form1", "--pas", "-1", "-o", "OUT"}, 2, "nombre de pas invalide"},
        Case{"steps beyond the integers", {"--image", "Form1", "--pas", "99999999999", "-o", "OUT"}, 2,
             "invalide «\u00A099999999999\u00A0» (de 0 à 1000000)"},
        Case{"steps beyond a million", {"--image", "Form1", "--pas", "1000001", "-o", "OUT"}, 2,
             "nombre de pas invalide «\u00A01000001\u00A0» (de 0 à 1000000)"},
        Case{"a size for a PDF", {"--image", "Form1", "--taille", "100x100", "-o", "OUT.pdf"}, 2,
             "--taille ne vaut que pour une image PNG"},
        Case{"a size for a PNG", {"--image", "Form1", "--taille", "100x100", "-o", "OUT"}, 0, {}},
        Case{"a particle marked twice", {"--image", "Form1", "--mesures", "--marquer", "3,3", "-o", "OUT"}, 2,
             "particules invalides «\u00A03,3\u00A0»"},
        Case{"two particles marked", {"--image", "Form1", "--mesures", "--marquer", "3,6", "-o", "OUT"}, 0, {}},
        Case{"a particle marked twice on the windows", {"--marquer", "6,6"}, 2, "particules invalides «\u00A06,6\u00A0»"},
        Case{"a marked particle not driven on the windows", {"--mesures", "--marquer", "5,90", "Form1"}, 2,
             "particule 90 hors de l'intervalle 0 à 80"},
        Case{"a marked particle not driven on the first screen", {"--marquer", "81"}, 2, "particule 81 hors de l'intervalle 0 à 80"},
        Case{"value missing at the end", {"--image", "Form1", "-o"}, 2, "valeur manquante après «\u00A0-o\u00A0»"},
        Case{"a picture's option without --image", {"--pas", "3"}, 2, "ne s'emploie qu'avec --image"},
        Case{"two screens to open", {"Form1", "Form2"}, 2, "argument en trop «\u00A0Form2\u00A0»"},
        Case{"unknown screen to open", {"Form9"}, 2, "écran inconnu «\u00A0Form9\u00A0»"},
        Case{"two output files", {"--image", "Form1", "-o", "OUT", "-o", "OUT.pdf"}, 2, "«\u00A0-o\u00A0» donnée deux fois"},
        Case{"two screens to draw", {"--image", "Form1", "--image", "Form2", "-o", "OUT"}, 2, "«\u00A0--image\u00A0» donnée deux fois (Form1, Form2)"},
        Case{"two speeds", {"--image", "Form1", "--vitesse", "4", "--vitesse=9", "-o", "OUT"}, 2, "«\u00A0--vitesse\u00A0» donnée deux fois (4, 9)"},
        Case{"two sets of marks on the windows", {"--marquer", "3,6", "--marquer", "6,9"}, 2, "«\u00A0--marquer\u00A0» donnée deux fois"},
        Case{"enlarged picture and a size", {"--agrandir", "--image", "Form1", "--taille", "80x60", "-o", "OUT"}, 2,
             "--agrandir et --taille"},
        // The laboratory's settings: decimal points or commas, each within its bounds.
        Case{"the laboratory set", {"--image", "labo", "--source", "impulsion", "--amplitude", "1,5", "--duree", "0.5",
                                    "--celerite", "4", "--amortissement", "0,1", "--extremite", "libre", "--pas", "100", "-o", "OUT"}, 0, {}},
        Case{"the laboratory at its bounds", {"--image", "labo", "--amplitude", "2", "--periode", "0,5", "--celerite", "20",
                                              "--amortissement", "2", "-o", "OUT"}, 0, {}},
        Case{"a mode", {"--image", "labo", "--mode", "8", "--extremite", "fixe", "-o", "OUT"}, 0, {}},
        Case{"amplitude beyond", {"--image", "labo", "--amplitude", "2,5", "-o", "OUT"}, 2, "amplitude invalide «\u00A02,5\u00A0» (de 0,00 à 2,00 cm)"},
        Case{"negative amplitude", {"--image", "labo", "--amplitude", "-0.1", "-o", "OUT"}, 2, "amplitude invalide"},
        Case{"period below", {"--image", "labo", "--periode", "0,4", "-o", "OUT"}, 2, "période invalide «\u00A00,4\u00A0»"},
        Case{"duration beyond", {"--image", "labo", "--duree", "6", "-o", "OUT"}, 2, "durée invalide"},
        Case{"celerity below", {"--image", "labo", "--celerite", "0,2", "-o", "OUT"}, 2, "célérité invalide"},
        Case{"damping not a number", {"--image", "labo", "--amortissement", "peu", "-o", "OUT"}, 2, "amortissement invalide «\u00A0peu\u00A0»"},
        Case{"mode 9", {"--image", "labo", "--mode", "9", "-o", "OUT"}, 2, "mode invalide «\u00A09\u00A0»"},
        Case{"mode 0", {"--image", "labo", "--mode", "0", "-o", "OUT"}, 2, "mode invalide «\u00A00\u00A0»"},
        Case{"unknown source", {"--image", "labo", "--source", "vent", "-o", "OUT"}, 2, "source invalide «\u00A0vent\u00A0»"},
        Case{"unknown end", {"--image", "labo", "--extremite", "molle", "-o", "OUT"}, 2, "extrémité invalide «\u00A0molle\u00A0»"},
        Case{"the hand in a picture", {"--image", "labo", "--source", "main", "-o", "OUT"}, 2, "--source main"},
        Case{"a mode with a free end", {"--image", "labo", "--mode", "2", "--extremite", "libre", "-o", "OUT"}, 2, "--mode"},
        Case{"a mode with a pulse", {"--image", "labo", "--mode", "2", "--source", "impulsion", "-o", "OUT"}, 2, "--mode"},
        Case{"the laboratory's settings elsewhere", {"--image", "Form5", "--celerite", "3", "-o", "OUT"}, 2,
             "sont les réglages de l'écran labo"},
        Case{"the laboratory's settings with no screen", {"--celerite", "3"}, 2, "sont les réglages de l'écran labo"},
        Case{"the laboratory's speed beyond its bar", {"--image", "labo", "--vitesse", "101", "-o", "OUT"}, 2, "hors de l'intervalle 0 à 100"}),
    [](const auto& info) {
        // GoogleTest takes only letters, digits and underscores in a test's name, so other
        // characters become '_': "speed joined by =" gives speed_joined_by__. Two rows of one
        // table must still differ after this, or GoogleTest rejects the duplicate name. The cast
        // is needed because isalnum is undefined for a negative char.
        std::string name;
        for (const char* p = info.param.what; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

// The table for the spreadsheet: refused as pictures are, and otherwise a file that reads back
// as numbers the French way.
class DataCommandLine : public ::testing::TestWithParam<Case> {};

// Follows the same protocol as the pictures, with DISPLAY taken away. An accepted table must begin
// with the UTF-8 byte order mark; the numbers themselves are read back in a test of their own.
// ASSERT_TRUE leaves just the lambda, which is allowed because the lambda returns nothing.
TEST_P(DataCommandLine, AcceptsOrRefusesWithOneLine) {
    expectOutcome(GetParam(), QStringLiteral("data.csv"), false /* no display needed */, [](const QString& out) {
        QFile f(out);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_TRUE(f.readAll().startsWith("\xEF\xBB\xBF"));
    });
}

// Some rows use --image, but those are refusals, so the check of the table's first bytes does not
// apply to them; a new row with status 0 has to write a .csv. The folder rows give literal paths
// because the message must quote them. 2147483647 is the largest 32-bit integer: it can be read as
// a number and must still be refused by the bound of a million.
INSTANTIATE_TEST_SUITE_P(
    Bounds, DataCommandLine,
    ::testing::Values(
        Case{"markers after steps", {"--donnees", "Form1", "--pas", "10", "-o", "OUT"}, 0, {}},
        Case{"followed markers", {"--donnees", "sup_ondes", "--suivre", "0,40,80", "--pas", "10", "--vue", "4", "-o", "OUT"}, 0, {}},
        Case{"a marker not driven", {"--donnees", "Form1", "--suivre", "81", "-o", "OUT"}, 2, "vont de 0 à 80"},
        Case{"followed beyond a million steps", {"--donnees", "Form1", "--suivre", "6", "--pas", "2147483647", "-o", "OUT"}, 2,
             "nombre de pas invalide «\u00A02147483647\u00A0» (de 0 à 1000000)"},
        Case{"a marker not a number", {"--donnees", "Form1", "--suivre", "6,x", "-o", "OUT"}, 2,
             "marqueurs invalides «\u00A06,x\u00A0» (des indices séparés par des virgules, par exemple 6,46) / marker indices separated by commas"},
        Case{"a marker followed twice", {"--donnees", "Form1", "--suivre", "6,46,6", "-o", "OUT"}, 2, "marqueur 6 suivi deux fois"},
        Case{"two sets of followed markers", {"--donnees", "Form1", "--suivre", "6", "--suivre", "46", "-o", "OUT"}, 2,
             "«\u00A0--suivre\u00A0» donnée deux fois (6, 46)"},
        Case{"two tables", {"--donnees", "Form1", "--donnees", "Form2", "-o", "OUT"}, 2, "«\u00A0--donnees\u00A0» donnée deux fois"},
        Case{"no csv ending", {"--donnees", "Form1", "-o", "data.txt"}, 2, "finir par .csv"},
        Case{"no output", {"--donnees", "Form1"}, 2, "fichier de sortie manquant"},
        Case{"a picture's size", {"--donnees", "Form1", "--taille", "80x60", "-o", "OUT"}, 2, "ne s'emploie qu'avec --image"},
        Case{"followed without the table", {"--image", "Form1", "--suivre", "6", "-o", "x.png"}, 2, "ne s'emploie qu'avec --donnees"},
        Case{"speed beyond the bar", {"--donnees", "Form2", "--vitesse", "51", "-o", "OUT"}, 2, "hors de l'intervalle 0 à 50"},
        Case{"unknown screen", {"--donnees", "Form9", "-o", "OUT"}, 2, "écran inconnu"},
        Case{"a folder that does not exist", {"--donnees", "Form1", "-o", "/no-such-folder-of-ondes/x.csv"}, 2,
             "impossible d'écrire «\u00A0/no-such-folder-of-ondes/x.csv\u00A0»\u00A0: le dossier n'existe pas"},
        Case{"a folder of /proc that does not exist", {"--donnees", "Form1", "-o", "/proc/x/y.csv"}, 2,
             "impossible d'écrire «\u00A0/proc/x/y.csv\u00A0»\u00A0: le dossier n'existe pas"},
        Case{"a folder of /proc", {"--donnees", "Form1", "-o", "/proc/self/y.csv"}, 2,
             "aucun fichier ne peut être créé dans ce dossier"},
        Case{"views on a screen without", {"--donnees", "Form1", "--vue", "2", "-o", "OUT"}, 2, "n'a pas de vues"},
        Case{"three marked particles", {"--image", "Form1", "--marquer", "1,2,3", "-o", "x.png"}, 2,
             "particules invalides «\u00A01,2,3\u00A0» (une ou deux particules distinctes, par exemple 6,26)"},
        Case{"a marked particle not driven", {"--image", "Form1", "--marquer", "6,81", "-o", "x.png"}, 2, "particule 81 hors de l'intervalle 0 à 80"},
        Case{"chronophotograph of 9", {"--image", "Form1", "--chrono", "9:0,5", "-o", "x.png"}, 2,
             "chronophotographie invalide «\u00A09:0,5\u00A0» (K:DT, K de 1 à 8 instants, DT compris entre 0 (exclu) et 10 s,"},
        Case{"chronophotograph without interval", {"--image", "Form1", "--chrono", "4", "-o", "x.png"}, 2,
             "chronophotographie invalide"},
        Case{"the laboratory followed", {"--donnees", "labo", "--source", "impulsion", "--celerite", "2,5", "--suivre", "20,180",
                                         "--pas", "50", "-o", "OUT"}, 0, {}},
        Case{"the laboratory's last particle", {"--donnees", "labo", "--suivre", "201", "-o", "OUT"}, 2, "vont de 0 à 200"},
        Case{"the hand in a table", {"--donnees", "labo", "--source", "main", "-o", "OUT"}, 2, "--source main"}),
    [](const auto& info) {
        // The result is also what a filter selects by: the row "no csv ending" runs as
        // Bounds/DataCommandLine.AcceptsOrRefusesWithOneLine/no_csv_ending.
        std::string name;
        for (const char* p = info.param.what; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

// The folder is made readable and enterable but not writable, then a table and a picture are each
// asked for in it. Permission bits do not hold root back, so the refusal could not be seen from a
// root account.
TEST(CommandLineData, AFolderNotOpenToTheUserIsSaidInFrench) {
    if (::geteuid() == 0) GTEST_SKIP() << "every folder is open to root";
    QTemporaryDir dir;
    ASSERT_TRUE(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
    for (const char* command : {"--donnees", "--image"}) {
        // The std::string makes this a comparison of text; two const char* would compare
        // addresses. The ending has to suit the command, because a table whose name does not end
        // in .csv is refused for that instead of for the folder.
        const QString out = dir.filePath(command == std::string("--image") ? "x.png" : "x.csv");
        const Outcome r = run({command, "Form1", "-o", out}, false);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(lines(r.err), 1) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QStringLiteral("impossible d'écrire «\u00A0%1\u00A0»\u00A0: permission refusée").arg(out))) << r.err.toStdString();
    }
    // Write permission is given back so that QTemporaryDir can remove whatever the folder holds
    // when it goes out of scope.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST(CommandLineData, Form1FollowedReadsBackAsNumbers) {
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("y.csv"));
    const Outcome r = run({"--donnees", "Form1", "--suivre", "6,46", "--pas", "20", "-o", out}, false);
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    // Skips the three bytes of the byte order mark, which would otherwise become the first
    // character of the header cell and make the comparison with "t (s)" fail.
    const QString text = QString::fromUtf8(bytes.mid(3));
    const QStringList rows = text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // One header and the steps 0 to 20, which are 21 rows. The last row ends with a line end too;
    // SkipEmptyParts drops the empty piece split() finds after it.
    ASSERT_EQ(rows.size(), 22);
    EXPECT_EQ(rows[0], QStringLiteral("t (s);y6 (cm);y46 (cm)"));
    const QLocale french(QLocale::French, QLocale::France);
    for (int k = 1; k < rows.size(); ++k) {
        const QStringList cells = rows[k].split(QLatin1Char(';'));
        ASSERT_EQ(cells.size(), 3);
        bool ok = false;
        // Row k holds step k - 1, so row 1 is at 0 s and row 21 at 20 * 0.008 = 0.16 s. An
        // increment of 0.008 is what ExperimentScreen::speed() gives for a bar at 4, that is 4 /
        // 500.
        EXPECT_NEAR(french.toDouble(cells[0], &ok), 0.008 * (k - 1), 1e-9);
        EXPECT_TRUE(ok) << cells[0].toStdString();
        // After the first step, y = -2747.5 cos(6.28 (t / 5 - i / 40)) twips, in cm.
        if (k < 2) continue;
        const double t = 0.008 * (k - 1);
        for (int c = 1; c <= 2; ++c) {
            const int i = c == 1 ? 6 : 46;
            // An inch is 1440 twips or 2.54 cm, so the amplitude of 2747.5 twips is about 4.846
            // cm. The 0.0006 cm allowed is about a third of a twip: it covers the rounding of the
            // cell, yet a value one whole twip off (0.0018 cm) fails. 40.0 keeps the division
            // real; in whole numbers 6 / 40 would be 0.
            EXPECT_NEAR(french.toDouble(cells[c], &ok), -2747.5 * std::cos(6.28 * (t / 5 - i / 40.0)) * 2.54 / 1440, 0.0006);
            EXPECT_TRUE(ok) << cells[c].toStdString();
        }
    }
}

/// Runs the program to its end and gives its status and the most memory it held (kilobytes),
/// `limit` bytes of address space for it if not 0.
std::pair<int, long> runMeasured(const QStringList& args, rlim_t limit = 0, QString* err = nullptr) {
    QProcess p;
    p.setProcessEnvironment(environment(false));
    // The modifier runs in the child between fork and exec, so the limit binds the program and not
    // the tests. Keep it to plain system calls, since allocating or locking there can deadlock.
    // Soft and hard limits are equal, so an unprivileged program cannot raise its own again.
    if (limit) {
        p.setChildProcessModifier([limit] {
            const rlimit l{limit, limit};
            ::setrlimit(RLIMIT_AS, &l);
        });
    }
    p.start(program(), args);
    p.waitForFinished(120000);
    if (err) *err = QString::fromUtf8(p.readAllStandardError());
    // RUSAGE_CHILDREN covers only children that have ended and been waited for, so this has to
    // come after waitForFinished(). Linux gives ru_maxrss in kilobytes.
    rusage children{};
    ::getrusage(RUSAGE_CHILDREN, &children);  // the largest of the children so far: the measured runs grow
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, children.ru_maxrss};
}

// Runs one command with a thousand steps and with a million, and compares the peaks. The growth
// allowed is 8 * 1024 KB for 999000 more rows, about 8 bytes a row, which is less than the text of
// a row with its four cells: rows kept until the end would go over it. The order of the two runs
// must stay, because the peak read is the largest of the children so far.
TEST(CommandLineData, FollowedStepsAreWrittenAsTheyComeAndMemoryStaysFlat) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer keeps freed memory aside: its peak says nothing of the program's";
#endif
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("y.csv"));
    // The short run first: the children's peak only grows, so the long one's is its own.
    const auto [shortStatus, shortPeak] = runMeasured({"--donnees", "sup_ondes", "--suivre", "0,20,40", "--pas", "1000", "-o", out});
    ASSERT_EQ(shortStatus, 0);
    const auto [longStatus, longPeak] = runMeasured({"--donnees", "sup_ondes", "--suivre", "0,20,40", "--pas", "1000000", "-o", out});
    ASSERT_EQ(longStatus, 0);
    // Held in memory, the million rows took over 100 MB more than a thousand did.
    EXPECT_LT(longPeak - shortPeak, 8 * 1024) << shortPeak << " KB for 1000 steps, " << longPeak << " KB for a million";
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    qint64 rows = 0;
    QByteArray last;
    // The file is read a line at a time, so the test does not hold it whole either. `last` keeps
    // the latest line that is not empty, for the checks on the end of the table.
    while (!f.atEnd()) {
        const QByteArray line = f.readLine();
        if (!line.isEmpty()) last = line;
        ++rows;
    }
    EXPECT_EQ(rows, 1 + 1000001);  // the header, steps 0 to a million
    // Three separators make four cells: the time and the markers 0, 20 and 40. Together with the
    // line end checked next, this shows that the last row was written to its end.
    EXPECT_EQ(last.count(';'), 3) << last.toStdString();
    EXPECT_TRUE(last.endsWith("\r\n"));
}

// A picture larger than the memory the program may take: refused with one line, whatever the
// limit, never an abort nor a picture written blank.
TEST(CommandLineMemory, APictureWithoutTheMemoryForItIsRefused) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer takes more address space than any limit leaves";
#else
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("big.png"));
    // 5000 x 5000 pixels: two images of 100 MB while it is drawn.
    int refused = 0, written = 0;
    // 5000 * 5000 pixels of 4 bytes make 100 MB an image, so two do not fit in 150 MB of address
    // space. How much the libraries take beside them varies, so no limit is tied to an outcome:
    // each run may be refused or written, and is checked for whichever it was. `megabytes << 20`
    // turns the figure into bytes: 150 becomes 157286400.
    for (const rlim_t megabytes : {150, 250, 400, 900}) {
        SCOPED_TRACE(megabytes);
        // Takes away the picture of an earlier pass, which a refused run would otherwise seem to
        // have left behind.
        QFile::remove(out);
        QString err;
        const int status = runMeasured({"--image", "Form1", "--pas", "40", "--taille", "5000x5000", "-o", out}, megabytes << 20, &err).first;
        if (status == 0) {
            ++written;
            const QImage picture(out);
            ASSERT_EQ(picture.size(), QSize(5000, 5000));
            // The chain drawn, not a white page: a marker's green at the middle of some column.
            int green = 0;
            // Looks at every third pixel down the middle column, 1667 in all, and adds 1 for each
            // that is exactly this green; a pixel blended with its surroundings does not count.
            for (int y = 0; y < picture.height(); y += 3) green += picture.pixel(picture.width() / 2, y) == qRgb(0, 255, 0);
            EXPECT_GT(green, 0) << "a blank picture";
        } else {
            ++refused;
            // An abort for want of memory is not a normal exit, so runMeasured() gives -1 for it
            // and this fails. The program has to notice the shortage itself and leave with 2.
            EXPECT_EQ(status, 2) << err.toStdString();
            EXPECT_EQ(lines(err), 1) << err.toStdString();
            EXPECT_TRUE(err.contains(QStringLiteral("mémoire insuffisante"))) << err.toStdString();
            EXPECT_FALSE(QFile::exists(out));
        }
    }
    // The two branches above check different things, so the limits have to lead into each of them
    // at least once. If the program's need for memory changes, the list of limits may have to
    // change with it.
    EXPECT_GT(refused, 0) << "no limit refused it: the test proves nothing";
    EXPECT_GT(written, 0) << "no limit let it be written";
#endif
}

TEST(CommandLineSpelling, AJoinedValueIsTheSameAsASeparateOne) {
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a.png")), b = dir.filePath(QStringLiteral("b.png"));
    ASSERT_EQ(run({"--image", "Form1", "--pas", "30", "--vitesse", "40", "-o", a}).status, 0);
    ASSERT_EQ(run({"--image", "Form1", "--pas=30", "--vitesse=40", "-o", b}).status, 0);
    // The same 30 steps at the speed the screen is designed with. If --vitesse were ignored in
    // both spellings, the pictures a and b would still be equal; their difference from this one
    // shows that the value arrived.
    const Outcome designed = run({"--image", "Form1", "--pas", "30", "-o", dir.filePath(QStringLiteral("c.png"))});
    ASSERT_EQ(designed.status, 0);
    // QImage compares size and pixels, so the two files need not be the same byte for byte.
    EXPECT_EQ(QImage(a), QImage(b));
    EXPECT_NE(QImage(a), QImage(dir.filePath(QStringLiteral("c.png")))) << "the speed made no difference";
}

TEST(CommandLineScreens, AnUnknownScreenListsTheValidOnes) {
    // A screen is named in two ways, as the window to open and as the value of --image; a wrong
    // name must get the same kind of answer from each.
    for (const QStringList& args : {QStringList{"Form9"}, QStringList{"--image", "Form9", "-o", "x.png"}}) {
        const Outcome r = run(args);
        EXPECT_EQ(r.status, 2);
        // The ten names looked for below therefore have to stand together on a single line.
        EXPECT_EQ(lines(r.err), 1);
        for (const char* s : {"Form1", "Form2", "Form3", "Form4", "Form5", "Form6", "sup_signal", "sup_ondes", "sup_ondes2", "labo"}) {
            EXPECT_TRUE(r.err.contains(QLatin1String(s))) << s << " missing from " << r.err.toStdString();
        }
    }
}

TEST(CommandLineEnlarged, APictureAtTheDisplaysResolutionOrWhyNot) {
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("big.png"));
    // The display is needed here although no window opens: its size sets the enlargement. 784 *
    // 1.8 = 1411.2 and 409 * 1.8 = 736.2, which gives the 1411 x 736 expected below.
    const Outcome r = run({"--agrandir", "--image", "Form5", "-o", out});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    // Form5's frame is 784 x 409 pixels; 1920 x 1080 enlarges the design 1.8 times.
    EXPECT_EQ(QImage(out).size(), QSize(1411, 736));
    // Without a display there is no size to enlarge to, and the option is refused as an argument,
    // with status 2. The name is a new one, big.png.png, because the first picture still stands at
    // `out` and would defeat the check that no file was written.
    const Outcome blind = run({"--agrandir", "--image", "Form5", "-o", out + ".png"}, false);
    EXPECT_EQ(blind.status, 2);
    EXPECT_EQ(lines(blind.err), 1);
    EXPECT_TRUE(blind.err.contains(QStringLiteral("--agrandir"))) << blind.err.toStdString();
    EXPECT_FALSE(blind.err.contains(QStringLiteral("option inconnue")));
    EXPECT_FALSE(QFile::exists(out + ".png"));
}

// Started with windows, the program runs until it is closed: "reaches Qt" means it is still
// running after a while instead of having refused its arguments or found no display.
bool keepsRunning(const QStringList& args, bool withDisplay, QString& err) {
    QProcess p;
    p.setProcessEnvironment(environment(withDisplay));
    p.start(program(), args);
    // A run that ends within 1.5 s counts as not having kept running, whatever its status. One
    // that goes on is killed and waited for below, as nobody is there to close its windows.
    const bool ended = p.waitForFinished(1500);
    // Read before the kill and in both cases, so that a failed expectation can show what the
    // program had printed.
    err = QString::fromUtf8(p.readAllStandardError());
    if (!ended) {
        p.kill();
        p.waitForFinished();
    }
    return !ended;
}

TEST(CommandLineQtOptions, ReachQtAndTheDisplayCheck) {
    QString err;
    // With no DISPLAY, -platform offscreen is what lets it start at all.
    EXPECT_TRUE(keepsRunning({"-platform", "offscreen"}, false, err)) << err.toStdString();
    // The joined spelling with two dashes, followed by a screen: the option must go to Qt and
    // Form3 still be taken as the screen to open.
    EXPECT_TRUE(keepsRunning({"--platform=offscreen", "Form3"}, false, err)) << err.toStdString();
    // The laboratory's settings reach its window, the hand included.
    EXPECT_TRUE(keepsRunning({"labo", "--source", "main", "--celerite", "3,5", "--extremite", "libre"}, true, err)) << err.toStdString();
    // -display names the server the check opens: the right one with no DISPLAY at all...
    EXPECT_TRUE(keepsRunning({"-display", qEnvironmentVariable("DISPLAY")}, false, err)) << err.toStdString();
    // ... and a server nobody serves, whatever DISPLAY says.
    const Outcome wrong = run({"-display", ":4711", "-geometry", "200x100"});
    // A display that cannot be reached ends with 1, where refused arguments end with 2. The status
    // thus also shows that -display and -geometry were accepted with their values.
    EXPECT_EQ(wrong.status, 1);
    EXPECT_TRUE(wrong.err.contains(QStringLiteral(":4711"))) << wrong.err.toStdString();
}

TEST(CommandLineHelp, ListsEveryOptionOnceInFrenchAndTheManualPageToo) {
    // No display is passed, so the help has to be printed and the program to end before one is
    // needed.
    const Outcome help = run({"--help"}, false);
    ASSERT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.startsWith(QStringLiteral("Utilisation : ondes"))) << help.out.toStdString();
    EXPECT_TRUE(help.out.contains(QStringLiteral("Options :")));
    EXPECT_FALSE(help.out.contains(QStringLiteral("Displays"))) << "an English description";
    EXPECT_FALSE(help.out.contains(QStringLiteral("-platform"))) << "Qt's own options are Qt's to describe";
    // simplified() makes one plain space of each run of white space, so a phrase is found even
    // where the help breaks its line. It does the same to non-breaking spaces, which is why the
    // check for them below searches the output as it was printed.
    EXPECT_TRUE(help.out.simplified().contains(QString::fromUtf8("après N appuis sur"))) << help.out.toStdString();
    EXPECT_FALSE(help.out.contains(QStringLiteral("--pas appuis")));
    // Wrapped the French way: a guillemet stays with its word, « ; » and « : » with the one before.
    const QChar noBreak(0x00A0);
    EXPECT_TRUE(help.out.contains(QStringLiteral("«%1Visualiser%1»").arg(noBreak))) << help.out.toStdString();
    for (const QString& line : help.out.split(QLatin1Char('\n'))) {
        const QString text = line.trimmed();
        if (text.isEmpty()) continue;
        // trimmed() has taken off the indent, so these two checks see the first and last printed
        // characters of the line, wherever the wrapping fell.
        EXPECT_FALSE(text.endsWith(QStringLiteral("«"))) << line.toStdString();
        for (const char* after : {"»", ";", ":"}) EXPECT_FALSE(text.startsWith(QString::fromUtf8(after))) << line.toStdString();
    }
    // Every option the help lists, the manual page describes, and no other.
    QStringList listed;
    // Finds an option at the start of the text or after ", ", with one dash or two: "-h, --help"
    // gives "-h" and "--help".
    const QRegularExpression option(QStringLiteral("(?:^|, )(--?[a-z]+)"), QRegularExpression::MultilineOption);
    // Keeps the text between the two headings, so that the usage line and the arguments add
    // nothing to the list.
    const QString optionsPart = help.out.section(QStringLiteral("Options :"), 1).section(QStringLiteral("Arguments :"), 0, 0);
    for (const QString& line : optionsPart.split(QLatin1Char('\n'))) {
        // An entry begins with two spaces and a dash. Lines that carry on a description do not,
        // and are passed over.
        if (!line.startsWith(QStringLiteral("  -"))) continue;
        // Only the first two words are searched, enough for a short and a long name such as "-h,
        // --help". An option merely mentioned in a description is left out.
        auto it = option.globalMatch(line.trimmed().section(QLatin1Char(' '), 0, 1));
        while (it.hasNext()) listed << it.next().captured(1);
    }
    // Guards the comparison at the end: if the layout of the help changed and nothing was
    // recognised, an equally empty list from the manual page would match it.
    EXPECT_GE(listed.size(), 9) << help.out.toStdString();
    // The path of the page's source comes from the environment; if ONDES_MANUAL is not set, the
    // name is empty, open() fails and the test stops here.
    QFile manual(qEnvironmentVariable("ONDES_MANUAL"));
    ASSERT_TRUE(manual.open(QIODevice::ReadOnly)) << "ONDES_MANUAL";
    QStringList described;
    // Cuts the page down to its OPTIONS section, from that heading to the next .SH, so options
    // named in other sections do not count.
    const QStringList page = QString::fromUtf8(manual.readAll())
                                 .section(QStringLiteral(".SH OPTIONS\n"), 1)
                                 .section(QStringLiteral("\n.SH "), 0, 0)
                                 .split(QLatin1Char('\n'));
    // The bound is i + 1 because the entry is the line after .TP; a .TP on the last line has none
    // and is not looked at.
    for (int i = 0; i + 1 < page.size(); ++i) {
        if (page[i] != QStringLiteral(".TP")) continue;
        // ".B \-\-pas " N, or ".BR \-h ", " \-\-help": each option named on the line after .TP
        QString entry = page[i + 1];
        // The page's source writes a dash as \-, so `\-\-pas` has to become `--pas` before it can
        // equal the help's spelling.
        entry.replace(QStringLiteral("\\-"), QStringLiteral("-"));
        auto it = QRegularExpression(QStringLiteral("(?:^|[\\s\"])(--?[a-z]+)")).globalMatch(entry);
        while (it.hasNext()) described << it.next().captured(1);
    }
    // The two may list their options in different orders, so both are sorted. Repeats are kept, so
    // an option described twice on one side alone makes the lists differ. Joined into one string,
    // each is shown whole when they do.
    listed.sort();
    described.sort();
    EXPECT_EQ(described.join(' ').toStdString(), listed.join(' ').toStdString());
}

// What stands at the output's name is replaced only if it is a plain file, reached through a
// link or not: a device node (as root), a pipe, a folder or a link to nothing is refused with
// one line and left as it was.
struct StandingCase {
    const char* what;
    QStringList args;  // "OUT" stands for the name written
    const char* kind;  // what stands there: "fifo", "device", "folder", "file"
    bool throughLink;  // the name is a link to it ("nothing": a link to no file)
    bool rootOnly;
};

void PrintTo(const StandingCase& c, std::ostream* os) { *os << c.what; }

class WhatStandsThere : public ::testing::TestWithParam<StandingCase> {};

// Puts something at the output's name, notes its mode and inode, runs the program and compares.
// `thing` is what stands there and `out` the link to it when the row asks for one; the program is
// given `out` in that case and `thing` otherwise.
TEST_P(WhatStandsThere, OnlyAPlainFileIsReplaced) {
    const StandingCase& c = GetParam();
    if (c.rootOnly && ::geteuid() != 0) GTEST_SKIP() << "a device node is made by root only";
    QTemporaryDir dir;
    const QString kind = QString::fromLatin1(c.kind);
    // The ending follows the command, because a table is refused for a name without .csv, and that
    // refusal would hide the one looked for here.
    const QString ending = c.args.contains(QStringLiteral("--donnees")) ? QStringLiteral(".csv") : QStringLiteral(".png");
    const QString thing = dir.filePath(QStringLiteral("thing") + ending), out = dir.filePath(QStringLiteral("out") + ending);
    const QByteArray at = QFile::encodeName(thing);
    // Starts true because the kind "nothing" makes nothing: QFile::link() then creates a link to a
    // name where no file is.
    bool made = true;
    if (kind == QStringLiteral("fifo")) made = ::mkfifo(at.constData(), 0644) == 0;
    if (kind == QStringLiteral("device")) made = ::mknod(at.constData(), S_IFCHR | 0666, makedev(1, 3)) == 0;
    if (kind == QStringLiteral("folder")) made = QDir().mkdir(thing);
    // The temporary QFile creates the file and closes it at once, still empty. A size above 0
    // after the run therefore shows that the program wrote through the link.
    if (kind == QStringLiteral("file")) made = QFile(thing).open(QIODevice::WriteOnly);
    if (c.throughLink) made = made && QFile::link(thing, out);
    ASSERT_TRUE(made) << std::strerror(errno);
    const QString name = c.throughLink ? out : thing;
    // stat() is asked about `thing` and not about the link, so it tells what became of the target.
    // For a link to nothing it fails, and `existed` is false.
    struct stat before{};
    const bool existed = ::stat(at.constData(), &before) == 0;
    QStringList args = c.args;
    // The anchors limit the replacement to an argument that is exactly "OUT".
    args.replaceInStrings(QRegularExpression(QStringLiteral("^OUT$")), name);
    // Opening a pipe for writing waits until somebody reads from it, and nobody does here. A
    // program that tried would be killed by run() after 30 s and give status -1, so the test fails
    // instead of hanging.
    const Outcome r = run(args, false);
    struct stat after{};
    const bool exists = ::stat(at.constData(), &after) == 0;
    // The one kind that has to be accepted. This branch also expects `out` to be a link still, so
    // it fits rows with throughLink set.
    if (kind == QStringLiteral("file")) {
        ASSERT_EQ(r.status, 0) << r.err.toStdString();
        EXPECT_TRUE(S_ISREG(after.st_mode));
        EXPECT_GT(after.st_size, 0) << "the file the link leads to was not written";
        EXPECT_TRUE(QFileInfo(out).isSymLink()) << "the link was replaced, not the file it leads to";
        return;
    }
    EXPECT_EQ(r.status, 2) << r.err.toStdString();
    EXPECT_EQ(lines(r.err), 1) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(kind == QStringLiteral("nothing") ? QStringLiteral("lien qui ne mène à aucun fichier")
                                                                 : QStringLiteral("n'est pas un fichier ordinaire")))
        << r.err.toStdString();
    // For a link to nothing both must be false: a program that wrote through the link would have
    // created `thing`.
    ASSERT_EQ(exists, existed);
    if (existed) {
        // The mode includes the type of the file, so a pipe turned into a plain file shows here.
        // The inode shows a replacement even by something of the same type and permissions.
        EXPECT_EQ(after.st_mode, before.st_mode) << "what stood there was replaced";
        EXPECT_EQ(after.st_ino, before.st_ino) << "what stood there was replaced";
    }
    if (c.throughLink) {
        EXPECT_TRUE(QFileInfo(out).isSymLink());
    }
    // Counts what is in the folder: 2 for a link to a pipe, 1 for a link to nothing. QDir::System
    // is needed for pipes, devices and broken links to be listed, and QDir::Hidden for a temporary
    // file whose name begins with a dot.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden).size(),
              int(existed) + int(c.throughLink))
        << "something was left beside it";
}

// The rows share out the two commands, so pictures and tables both meet a link and a thing that is
// not a plain file. `what` is used as the test's name unchanged and has to be letters, digits or
// underscores. The two device rows run as root only, while the test of a folder without write
// permission is skipped for root, so no single run covers them both.
INSTANTIATE_TEST_SUITE_P(
    AtTheOutputsName, WhatStandsThere,
    ::testing::Values(
        StandingCase{"Pipe", {"--image", "Form1", "-o", "OUT"}, "fifo", false, false},
        StandingCase{"LinkToAPipe", {"--donnees", "Form1", "-o", "OUT"}, "fifo", true, false},
        StandingCase{"Folder", {"--donnees", "Form1", "-o", "OUT"}, "folder", false, false},
        StandingCase{"LinkToNothing", {"--image", "Form1", "-o", "OUT"}, "nothing", true, false},
        StandingCase{"DeviceNode", {"--donnees", "Form1", "-o", "OUT"}, "device", false, true},
        StandingCase{"LinkToADeviceNode", {"--image", "Form1", "-o", "OUT"}, "device", true, true},
        StandingCase{"LinkToAFile", {"--image", "Form1", "-o", "OUT"}, "file", true, false}),
    [](const auto& info) { return std::string(info.param.what); });

// A file written over an old one on a disk that is full, or has room for only part of the new
// one: refused as a failure, and the old file byte for byte as it was. With room, the same
// command writes the new file whole.
struct FullDiskCase {
    const char* what;
    // `before` writes the old file while there is room. `after` is run twice, on the full disk and
    // again with room, and must lead to other contents than `before`, since the last run is
    // checked to differ from the old file.
    QStringList before, after;  // "OUT" stands for the file
    const char* file;
    long room;  // bytes left on the disk
};

void PrintTo(const FullDiskCase& c, std::ostream* os) { *os << c.what; }

class FullDisk : public ::testing::TestWithParam<FullDiskCase> {};

// Three runs at one name: the old file is written, the new one is refused for want of room, then
// the same command succeeds. The last run shows that the refusal came from the disk and not from
// the arguments.
TEST_P(FullDisk, TheOldFileStaysAndTheFailureIsSaid) {
    const FullDiskCase& c = GetParam();
    ondes::testing::SmallDisk disk(400);
    if (!disk.mounted()) GTEST_SKIP() << disk.why;
    const QString out = disk.filePath(QString::fromLatin1(c.file));
    // Takes the list by value, so the row's own arguments, used more than once, keep their "OUT".
    const auto with = [&](QStringList args) {
        args.replaceInStrings(QRegularExpression(QStringLiteral("^OUT$")), out);
        return args;
    };
    const Outcome first = run(with(c.before), false);
    ASSERT_EQ(first.status, 0) << first.err.toStdString();
    const QByteArray old = ondes::testing::bytesOf(out);

    // Filled only now that the old file has its place, so that `room` is what remains for the new
    // one. With 0 nothing more fits; with a few kilobytes the writing can begin and fail part of
    // the way.
    disk.fill(c.room);
    const Outcome full = run(with(c.after), false);
    EXPECT_EQ(full.status, 2) << full.err.toStdString();
    EXPECT_EQ(lines(full.err), 1) << full.err.toStdString();
    EXPECT_TRUE(full.err.contains(QStringLiteral("plus de place sur le disque\u00A0; l'ancien fichier est resté tel quel")))
        << full.err.toStdString();
    // Compared inside EXPECT_TRUE, so that a failure prints the message and not the bytes of two
    // files.
    EXPECT_TRUE(ondes::testing::bytesOf(out) == old) << "the old file was changed";
    // A temporary file that the failed run had begun must be gone as well: the listing has to hold
    // the old file's name alone.
    EXPECT_EQ(disk.files(), QStringList{QString::fromLatin1(c.file)}) << "something was left beside it";

    disk.empty();
    const Outcome room = run(with(c.after), false);
    ASSERT_EQ(room.status, 0) << room.err.toStdString();
    const QByteArray written = ondes::testing::bytesOf(out);
    EXPECT_NE(written, old);
    // Each format is checked so that a file cut short would show: the PNG has to decode, the PDF
    // needs its opening and closing marks, and the table has to end with a whole line. trimmed()
    // allows for a line end after %%EOF.
    if (out.endsWith(QStringLiteral(".png"))) {
        EXPECT_FALSE(QImage::fromData(written, "PNG").isNull());
    } else if (out.endsWith(QStringLiteral(".pdf"))) {
        EXPECT_TRUE(written.startsWith("%PDF") && written.trimmed().endsWith("%%EOF"));
    } else {
        EXPECT_TRUE(written.startsWith("\xEF\xBB\xBF") && written.endsWith("\r\n"));
    }
    EXPECT_EQ(disk.files(), QStringList{QString::fromLatin1(c.file)});
}

// In the rows with room for a part, the new file has to be larger than that room. The followed
// table has 5001 rows of at least 7 bytes, three cells of one digit, two separators and the line
// end, so over 35000 bytes against 16384. Lowering --pas too far would let it fit, and the refusal
// expected would not come.
INSTANTIATE_TEST_SUITE_P(
    OverAnOldFile, FullDisk,
    ::testing::Values(
        FullDiskCase{"Png", {"--image", "Form1", "-o", "OUT"}, {"--image", "Form1", "--pas", "40", "-o", "OUT"}, "keep.png", 0},
        FullDiskCase{"Pdf", {"--image", "Form1", "-o", "OUT"}, {"--image", "Form1", "--pas", "40", "-o", "OUT"}, "keep.pdf", 0},
        FullDiskCase{"Csv", {"--donnees", "Form1", "-o", "OUT"}, {"--donnees", "Form1", "--pas", "10", "-o", "OUT"}, "keep.csv", 0},
        FullDiskCase{"LargePngWithRoomForPart", {"--image", "Form1", "-o", "OUT"},
                     {"--image", "Form1", "--pas", "40", "--taille", "2000x1500", "-o", "OUT"}, "keep.png", 8 * 1024},
        FullDiskCase{"FollowedCsvWithRoomForPart", {"--donnees", "Form1", "--suivre", "6", "-o", "OUT"},
                     {"--donnees", "Form1", "--suivre", "6,46", "--pas", "5000", "-o", "OUT"}, "keep.csv", 16 * 1024}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
