/*
 * Finds the folder where the Save dialog opens by reading the XDG user-dirs file and falling back
 * to the home folder. documents_dir_in parses text alone, so it can be used without touching the
 * environment; documents_folder supplies HOME, XDG_CONFIG_HOME, the file's contents and the check
 * that the named folder exists.
 */
#include "satchel/documents_folder.h"

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace satchel {

namespace {

bool is_directory(const std::string& path)
{
    struct stat st;
    return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

std::string documents_dir_in(const std::string& user_dirs, const std::string& home)
{
    // Lines of the form XDG_DOCUMENTS_DIR="$HOME/Documents" or an absolute
    // path in quotes; '#' starts a comment.
    std::istringstream lines(user_dirs);
    std::string line, found;
    while (std::getline(lines, line)) {
        size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line[start] == '#') continue;
        const std::string key = "XDG_DOCUMENTS_DIR=";
        // The key must begin at the line's first non-blank character; lines that set other
        // directories are skipped.
        if (line.compare(start, key.size(), key) != 0) continue;
        std::string value = line.substr(start + key.size());
        size_t end = value.find_last_not_of(" \t\r");
        value = end == std::string::npos ? "" : value.substr(0, end + 1);
        // Trailing blanks and a carriage return are trimmed first, so the value must be quoted at
        // both ends and at least 2 characters long.
        if (value.size() < 2 || value.front() != '"' || value.back() != '"') continue;
        value = value.substr(1, value.size() - 2);
        // "$HOME" counts only as a whole first part: with home "/h", "$HOME/Docs" gives "/h/Docs"
        // and "$HOME" gives "/h", but "$HOMEX/Docs" and relative paths are ignored. A later valid
        // line overwrites an earlier one.
        if (value.compare(0, 5, "$HOME") == 0 && (value.size() == 5 || value[5] == '/'))
            found = home + value.substr(5);
        else if (!value.empty() && value[0] == '/')
            found = value;
    }
    return found;
}

std::string documents_folder()
{
    const char* home_env = std::getenv("HOME");
    std::string home = home_env && home_env[0] ? home_env : "";
    const char* config_env = std::getenv("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is ignored in favour of ~/.config.
    std::string config = config_env && config_env[0] == '/' ? config_env : home + "/.config";
    std::ifstream file(config + "/user-dirs.dirs");
    if (file) {
        std::stringstream text;
        text << file.rdbuf();
        std::string documents = documents_dir_in(text.str(), home);
        // An empty result or a folder that does not exist falls back to home.
        if (is_directory(documents)) return documents;
    }
    return home.empty() ? "." : home;
}

}  // namespace satchel
