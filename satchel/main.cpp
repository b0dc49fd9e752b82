// Satchel: packs the game's user files into one bundle and saves it where
// the player chooses.
#include "satchel/satchel_window.h"

int main() { return satchel::run_satchel_window(); }
