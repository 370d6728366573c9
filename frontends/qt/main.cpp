// ondes: mechanical waves for the physics classroom. Opens on the transverse-wave screen.
#include "program.h"

int main(int argc, char** argv) { return ondes::qt::runProgram(argc, argv); }
