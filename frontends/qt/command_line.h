/** \file command_line.h
 *  \brief The program's command line: one table of options, read by Qt's parser before any
 *  Qt application exists (the display check, the scale and the offscreen platform depend on
 *  it), and Qt's own options passed on to Qt.
 */
#pragma once

#include <QSize>
#include <QString>
#include <QStringList>
#include <string>
#include <vector>

#include "commands/prepared_screen.h"

namespace ondes::qt {

/// What one start of the program does.
enum class Command {
    Run,      ///< the windows, on the first screen or the one named
    Picture,  ///< `--image SCREEN ... -o FILE`: a frame's picture, no window shown
    Data,     ///< `--donnees SCREEN ... -o FILE.csv`: the markers as a table, no window shown
    Help,
    Version,
};

/// Everything the command line asked for.
struct CommandLine {
    Command command = Command::Run;
    std::string screen;      ///< the screen named (Run: opened from the menu; Picture: drawn)
    bool enlarge = false;    ///< `--agrandir`
    ScreenSettings settings; ///< `--pas`, `--vitesse`, `--vue`
    std::vector<int> follow; ///< `--suivre`: the markers followed step by step
    QSize size;              ///< `--taille`; empty: the design size
    QString output;          ///< `-o`
    QString platform;        ///< Qt's `-platform`, empty when not given
    QString display;         ///< Qt's `-display`, empty when not given
    QStringList qtArguments; ///< the program's name, then Qt's own options as given
};

/// A parse: the command line, or what is wrong with it in one line, "French / English".
struct ParsedCommandLine {
    CommandLine line;
    QString error;
};

/// Reads the arguments, the program's name first. Checks what can be checked without a screen
/// loaded; a screen's own bounds (its speed bar, its views) are checked once it is open.
ParsedCommandLine parseCommandLine(const QStringList& arguments);

/// `--help`: generated from the table of options, in French.
QString helpText();

}  // namespace ondes::qt
