/** \file picture_command.h
 *  \brief `ondes --image SCREEN [--pas N] [--vitesse V] [--vue K] [--taille LxH] -o FILE`:
 *  the picture of a screen's frame at a given moment, written with no window on show.
 */
#pragma once

#include <string>
#include <vector>

namespace ondes {

/// Runs the command on the arguments that follow "--image" (the screen first). Returns the
/// program's exit status: 0, or 2 after one line on standard error for a bad argument or a
/// file that cannot be written.
int pictureCommand(int argc, char** argv, const std::vector<std::string>& args);

}  // namespace ondes
