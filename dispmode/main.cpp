// Dispmode: chooses the game's display mode without starting the game.
#include "dispmode/dispmode_dialog.h"

int main() { return dispmode::run_dispmode_dialog(); }
