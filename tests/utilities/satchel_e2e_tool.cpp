// What the Satchel end-to-end test needs besides Satchel itself:
//   satchel_e2e_tool users FOLDER NAME...
//       the game's first start in FOLDER (installation stamp, accounts
//       header, data version), then one account per NAME made by the game's
//       own account code, each with a completed first level on record
//   satchel_e2e_tool pack FOLDER OUT
//       the bundle of FOLDER's user files made by the library call, moved to
//       OUT
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "files/accounts.h"
#include "files/settings.h"
#include "files/statistics.h"
#include "files/version_file.h"
#include "platform/system/system.h"
#include "satchel/user_file_bundle.h"

namespace {

int make_users(int count, char** names)
{
    files::load_settings();
    if (files::install_stamp == 0) {
        files::install_stamp = 24681357;
        files::write_accounts_header();
        if (!files::save_settings()) return 1;
    }
    files::write_data_version(3);
    files::start_accounts();
    for (int i = 0; i < count; i++) {
        std::memset(files::login_name, ' ', 10);
        std::memcpy(files::login_name, names[i], std::min<size_t>(std::strlen(names[i]), 10));
        files::login_name[10] = 0;
        if (!files::create_user_files() || !files::load_episode_stats(1)) {
            fprintf(stderr, "cannot create %s\n", names[i]);
            return 1;
        }
        files::update_level_stats(1, 0, 40 + static_cast<uint32_t>(i), 9000, true, true);
    }
    return 0;
}

int pack(const char* out)
{
    if (satchel::pack_user_files() != satchel::pack_result::packed) return 1;
    std::error_code ec;
    std::filesystem::rename("data/opdata/data.vkp", out, ec);
    return ec ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv)
{
    std::string what = argc > 2 ? argv[1] : "";
    if (what.empty() || chdir(argv[2]) != 0) {
        fprintf(stderr, "usage: satchel_e2e_tool users FOLDER NAME... | pack FOLDER OUT\n");
        return 2;
    }
    if (what == "users" && argc > 3) return make_users(argc - 3, argv + 3);
    if (what == "pack" && argc == 4) return pack(argv[3]);
    return 2;
}
