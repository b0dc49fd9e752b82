/*
 * Gives user-file tests a game folder with data, data\opdata and data\episodes, reached through
 * game-style backslash paths. SetUp seeds the CRT random generator with 7, fixes the install stamp
 * and sets the cached level key to -1, so that anything drawn from them is the same in every run.
 * Helpers add empty episodes, run a first start, set the 10-byte login name and read or write
 * whole files by game path. payload_at and field_of convert between a 33-byte encoded field and
 * its 10 payload bytes through files::decode_field and files::encode_field.
 */
#pragma once
// A game folder of its own for each test, with data\opdata and the
// episodes asked for.
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "files/accounts.h"
#include "files/codec.h"
#include "files/episode_scan.h"
#include "files/settings.h"
#include "files/statistics.h"
#include "platform/system/system.h"
#include "tests/support/game_fixture.h"
#include "tests/support/temp_folder.h"

namespace test_support {

class UserFilesTest : public GameTest {
protected:
    temp_folder folder;

    void SetUp() override
    {
        GameTest::SetUp();
        sys::make_directory("data");
        sys::make_directory("data\\opdata");
        sys::make_directory("data\\episodes");
        sys::crt_srand(7);
        files::install_stamp = 123457;
        // -1 leaves no cached level key from one test to the next.
        files::cached_level_key = -1;
    }
    void TearDown() override
    {
        // The user is logged out before the base fixture's teardown runs.
        files::log_out();
        GameTest::TearDown();
    }

    static void add_episode(int episode)
    {
        char dir[64];
        // %.4d zero-pads the number, so episode 3 becomes ep_0003. edata.vkd is then written as
        // 1644 zero bytes.
        snprintf(dir, sizeof dir, "data\\episodes\\ep_%.4d", episode);
        sys::make_directory(dir);
        char path[64];
        files::episode_file_path(episode, "edata.vkd", path, sizeof path);
        write_file(path, std::string(1644, '\0'));
    }

    // The first start of an installation with `episodes` episodes.
    static void first_start(int episodes)
    {
        // Episodes are numbered from 1, and the episode folders exist before the accounts header
        // is written and the accounts are started.
        for (int e = 1; e <= episodes; e++) add_episode(e);
        files::write_accounts_header();
        files::start_accounts();
    }

    static bool create(const char* name)
    {
        set_login_name(name);
        return files::create_user_files();
    }

    static void set_login_name(const char* name)
    {
        // The name is left-aligned in 10 bytes padded with spaces and then terminated, so "ann"
        // becomes "ann" and seven spaces.
        std::memset(files::login_name, ' ', 10);
        std::memcpy(files::login_name, name, std::strlen(name));
        files::login_name[10] = 0;
    }

    static std::string read_file(const char* game_path)
    {
        char native[4096];
        sys::native_path(game_path, native, sizeof native);
        std::ifstream in(native, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    static void write_file(const char* game_path, const std::string& bytes)
    {
        char native[4096];
        sys::native_path(game_path, native, sizeof native);
        std::ofstream out(native, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    static std::string stats_path(int episode)
    {
        char path[64];
        files::stats_file_path(episode, path, sizeof path);
        return path;
    }

    // The ten payload bytes of the field at `offset` of a file's bytes.
    static std::string payload_at(const std::string& bytes, size_t offset)
    {
        // A field takes 33 bytes, so any offset whose field would run past the end gives a marker
        // instead of being decoded.
        if (offset + 33 > bytes.size()) return "<past end>";
        uint8_t out[10];
        files::decode_field(bytes.data() + offset, out);
        return std::string(reinterpret_cast<char*>(out), 10);
    }

    // A field for ten payload characters.
    static std::string field_of(const char* payload10)
    {
        char text[33];
        // The 33 encoded characters are not terminated, so the string is built with its exact
        // length.
        files::encode_field(reinterpret_cast<const uint8_t*>(payload10), text);
        return std::string(text, 33);
    }
};

}  // namespace test_support
