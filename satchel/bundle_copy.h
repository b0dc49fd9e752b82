#pragma once
// Saving the packed bundle where the player chose: the copy, and the name
// the Save dialog's answer becomes.
#include <string>

namespace satchel {

enum class copy_result {
    done,          // copied, and the bundle deleted
    no_source,     // the bundle cannot be opened
    no_target,     // the target cannot be made (or is the bundle itself)
    write_failed,  // reading, writing or closing the copy failed
};

// Copies bundle_path (in the current folder, where it was packed) to
// `target`, a path of the system taken as it stands, in blocks of 16,384
// bytes. Only a copy that was written and closed whole deletes the bundle;
// any failure keeps it.
copy_result copy_packed_file(const char* target);

// The name with ".vkp" added when its last part has no extension.
std::string with_default_extension(const std::string& path);

// The Save dialog's file type as FLTK takes it, "name\tpattern". Its
// dialogs, GTK's and its own, show it as the name, then the pattern in
// brackets: the name's last space keeps the two apart.
extern const char bundle_file_type[];

}  // namespace satchel
