// The game's entry point: the real back ends are linked in; the run is the
// shell's.
#include "shell/program.h"

int main() { return shell::game_main(); }
