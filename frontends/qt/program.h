/** \file program.h
 *  \brief The program's `main`: the command line read, then the command it chose run (the
 *  windows, a frame's picture, the markers' data, the help or the version).
 */
#pragma once

namespace ondes::qt {

/// The whole program: parses, checks the display, runs the command; the exit status (0; 1
/// with no display; 2 for a bad argument or a picture that cannot be written).
int runProgram(int argc, char** argv);

}  // namespace ondes::qt
