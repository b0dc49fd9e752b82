#pragma once
// Satchel's window, menu, accelerators, About box and Save dialog, built
// with FLTK.

namespace satchel {

// Creates the window and runs until it is closed or a save succeeded. The
// exit code.
int run_satchel_window();

}  // namespace satchel
