#pragma once
// Where the Save dialog starts: the user's Documents folder.
#include <string>

namespace satchel {

// XDG_DOCUMENTS_DIR of the user-dirs file (in $XDG_CONFIG_HOME, else
// ~/.config) when that folder exists, else $HOME; "." when there is no home.
std::string documents_folder();

// The folder a user-dirs text names for XDG_DOCUMENTS_DIR, "$HOME" expanded
// to `home`; empty when it names none.
std::string documents_dir_in(const std::string& user_dirs, const std::string& home);

}  // namespace satchel
