#pragma once
// Dispmode's windows: the main dialog and the About box, built with FLTK.

namespace dispmode {

// Reads the setting, shows the dialog (or the error box when no settings
// file is found) and returns when it is closed. The exit code.
int run_dispmode_dialog();

}  // namespace dispmode
