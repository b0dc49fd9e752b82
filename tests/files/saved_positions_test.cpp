// The slot files of saved positions: where each part of a record lies, one
// record per user and position, torn tails, failed writes, and the field
// checks that keep a damaged or foreign record out of play.
#include "files/saved_positions.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "core/error_log.h"
#include "files/codec.h"
#include "platform/system/system.h"
#include "tests/files/user_files_fixture.h"

namespace {

using files::save_image;
using files::save_record_size;

// The fixture's level is episode 2, level index 4, which puts its records in slot005 of ep_0002
// (the slot number is the level index plus one).
constexpr int32_t episode = 2;
constexpr int32_t level_index = 4;
// Every read passes this stamp, so a record whose install_stamp differs is reported as foreign
// rather than loaded.
constexpr uint32_t stamp = 123457;
const char* const slot_path = "data\\episodes\\ep_0002\\saves\\slot005.vks";

class SavedPositionsTest : public test_support::UserFilesTest {
protected:
    // SetUp resets it to valid_image(), so each test starts from a record that every field check
    // accepts.
    std::unique_ptr<save_image> image = std::make_unique<save_image>();

    void SetUp() override
    {
        UserFilesTest::SetUp();
        add_episode(episode);
        *image = valid_image();
    }
    void TearDown() override
    {
        // Lifts any write cap a test set, so a test that stops early inside its budget loop cannot
        // make later tests' saves fail.
        sys::set_write_budget(-1);
        UserFilesTest::TearDown();
    }

    // A small level in play that every check accepts.
    static save_image valid_image()
    {
        save_image i{};
        i.globals.level_episode = episode;
        i.globals.level_index = level_index;
        // The range cases below refuse these four boundaries when one drops below the one before
        // it, when first_machine_object is 0, or when the count passes 256.
        i.globals.first_machine_object = 2;
        i.globals.first_static_object = 2;
        i.globals.first_decoration_object = 3;
        i.globals.object_count = 3;
        i.globals.install_stamp = stamp;
        // The message id must not exceed frame::last_message_id.
        i.globals.level_message.id = 2;
        // Object 0 stays zeroed; objects 1 and 2 are the only ones in play.
        i.objects[1].kind = level::kind_block;
        i.objects[1].interactive = 1;
        i.objects[1].cell_x = 10;
        i.objects[1].cell_y = 20;
        i.objects[2].kind = level::kind_exit;
        i.objects[2].interactive = i.objects[2].is_static = 1;
        i.characters[0].present = 1;
        // Current, previous and hit cells must all lie on the grid, 0 to 63 across and 0 to 35
        // down, going by the out-of-grid cases below.
        i.characters[0].cell_x = i.characters[0].prev_x = i.characters[0].hit_x = 5;
        i.characters[0].cell_y = i.characters[0].prev_y = i.characters[0].hit_y = 30;
        // The others are absent, with their starts far off the level.
        i.characters[1].cell_x = i.characters[2].cell_x = 400;
        // The raindrop count must stay at or under 1000; 1001 is refused.
        i.level_state.raindrop_slots = 700;
        return i;
    }
    static bool save(const char* name, uint32_t position, const save_image& i)
    {
        // Sets files::login_name first, because the record key passed on is that global.
        set_login_name(name);
        return files::write_slot_record(episode, level_index, files::login_name, position, i);
    }
    static int64_t find(const char* name, uint32_t position)
    {
        set_login_name(name);
        return files::find_slot_record(episode, level_index, files::login_name, position);
    }
    static files::slot_read read(int64_t offset, save_image* out)
    {
        return files::read_slot_record(episode, level_index, offset, stamp, out);
    }
    static std::string error_log() { return read_file(shell::error_log_path); }
};

TEST_F(SavedPositionsTest, ARecordHoldsTheNameThePositionAndTheFiveBlocksInPlace)
{
    // Episode 2 and level index 4 give ep_0002 and slot005.
    EXPECT_STREQ(files::save_slot_path(episode, level_index), slot_path);
    image->characters[1].px_x = 1234;
    image->globals.step_count = 77;
    image->terrain[5] = 8;
    image->objects[2].px_y = 456;
    image->level_state.rain_level = 0.5f;
    ASSERT_TRUE(save("ALPHA1", 2, *image));
    const std::string bytes = read_file(slot_path);
    // The first save leaves exactly one record in the file.
    ASSERT_EQ(bytes.size(), static_cast<size_t>(save_record_size));
    // The name field at byte 0 holds the login name padded with spaces to ten characters.
    EXPECT_EQ(payload_at(bytes, 0), "ALPHA1    ");
    // Reads an int32 in the machine's byte order at a raw offset in the file.
    auto i32_at = [&](size_t at) {
        int32_t v;
        std::memcpy(&v, bytes.data() + at, 4);
        return v;
    };
    // The position follows the 33-byte name field, and the first data block starts at byte 37.
    EXPECT_EQ(i32_at(33), 2);
    // These offsets are written out by hand, so any change to a block's size or order fails here
    // instead of quietly moving data.
    EXPECT_EQ(i32_at(37 + 4016 + 0x18), 1234);
    EXPECT_EQ(i32_at(12085 + 25272), 77);
    EXPECT_EQ(i32_at(37405), static_cast<int32_t>(stamp));
    EXPECT_EQ(bytes[37469 + 5], 8);
    // Objects are 244 bytes apart: objects[2].px_y sits at 39773 + 2 × 244 + 0x80 = 40389.
    EXPECT_EQ(i32_at(39773 + 2 * 244 + 0x80), 456);
    float rain;
    std::memcpy(&rain, bytes.data() + 102237 + 4, 4);
    EXPECT_EQ(rain, 0.5f);

    save_image back{};
    ASSERT_EQ(read(find("ALPHA1", 2), &back), files::slot_read::taken);
    // A read must return the image byte for byte, padding included.
    EXPECT_EQ(std::memcmp(&back, image.get(), sizeof back), 0);
}

TEST_F(SavedPositionsTest, EachUserAndPositionHasOneRecordKeptInPlace)
{
    ASSERT_TRUE(save("ALPHA1", 2, *image));
    // A name that agrees with ALPHA1 only in its first characters must still get its own record.
    ASSERT_TRUE(save("ALPHA12345", 2, *image));  // matches ALPHA1 only in its first characters
    ASSERT_TRUE(save("BETA22", 2, *image));
    ASSERT_TRUE(save("ALPHA1", 0, *image));
    // Four different name and position pairs give four records, added in the order they were
    // saved.
    EXPECT_EQ(sys::file_size(slot_path), 4 * save_record_size);
    EXPECT_EQ(find("ALPHA1", 2), 0);
    EXPECT_EQ(find("ALPHA12345", 2), save_record_size);
    EXPECT_EQ(find("BETA22", 2), 2 * save_record_size);
    EXPECT_EQ(find("ALPHA1", 0), 3 * save_record_size);
    EXPECT_EQ(find("ALPHA1", 1), -1);
    // BETA2 is a prefix of BETA22 but must not match it.
    EXPECT_EQ(find("BETA2", 2), -1);

    // Saving position 2 again writes over its own record.
    image->globals.step_count = 9;
    ASSERT_TRUE(save("ALPHA1", 2, *image));
    EXPECT_EQ(sys::file_size(slot_path), 4 * save_record_size);
    save_image back{};
    // Only record 0 took the new step count; the ALPHA12345 record right after it still holds 0.
    ASSERT_EQ(read(0, &back), files::slot_read::taken);
    EXPECT_EQ(back.globals.step_count, 9);
    ASSERT_EQ(read(save_record_size, &back), files::slot_read::taken);
    EXPECT_EQ(back.globals.step_count, 0);
}

TEST_F(SavedPositionsTest, ATornTailIsNeverReadAndTheNextNewRecordTakesItsPlace)
{
    ASSERT_TRUE(save("ALPHA1", 0, *image));
    // A crash while BETA22's first record was written: its name and position
    // made it, the rest did not.
    std::string bytes = read_file(slot_path);
    // The torn tail is a valid name and position 1 followed by 5000 filler bytes, well short of a
    // full record.
    const std::string torn = field_of("BETA22    ") + std::string("\x01\0\0\0", 4) + std::string(5000, 'x');
    write_file(slot_path, bytes + torn);
    // A record without its full length is never found, even when its key matches.
    EXPECT_EQ(find("BETA22", 1), -1);

    image->globals.step_count = 31;
    ASSERT_TRUE(save("BETA22", 1, *image));
    // The new record starts where the torn one did, so the file ends after exactly two records.
    EXPECT_EQ(sys::file_size(slot_path), 2 * save_record_size);
    EXPECT_EQ(find("BETA22", 1), save_record_size);
    save_image back{};
    ASSERT_EQ(read(save_record_size, &back), files::slot_read::taken);
    EXPECT_EQ(back.globals.step_count, 31);
    // The record before the tail keeps every byte.
    EXPECT_EQ(read_file(slot_path).substr(0, save_record_size), bytes);
}

TEST_F(SavedPositionsTest, TheSavesFolderIsMadeOnTheFirstSaveAndAFailedWriteKeepsTheFile)
{
    EXPECT_FALSE(sys::directory_exists("data\\episodes\\ep_0002\\saves"));
    // With no slot file the lookup gives -1 instead of failing.
    EXPECT_EQ(find("ALPHA1", 0), -1);  // no file yet
    ASSERT_TRUE(save("ALPHA1", 0, *image));
    EXPECT_TRUE(sys::directory_exists("data\\episodes\\ep_0002\\saves"));
    const std::string before = read_file(slot_path);

    // The disk fills up before, inside and at the end of the new record; and
    // while a record is written over.
    for (int64_t budget : {int64_t{0}, save_record_size + 100, 2 * save_record_size - 1}) {
        SCOPED_TRACE(budget);
        sys::set_write_budget(budget);
        EXPECT_FALSE(save("BETA22", 0, *image));
        EXPECT_FALSE(save("ALPHA1", 0, valid_image()));
        // The cap is lifted before comparing, so reading the file back is not limited.
        sys::set_write_budget(-1);
        EXPECT_EQ(read_file(slot_path), before);
    }
    EXPECT_EQ(find("BETA22", 0), -1);

    // A slot file that cannot be replaced (here a folder in its place).
    const char* level_1 = "data\\episodes\\ep_0002\\saves\\slot001.vks";
    // A folder at the slot file's path makes the write fail and adds a line to the error log
    // naming that path.
    ASSERT_TRUE(sys::make_directory(level_1));
    set_login_name("ALPHA1");
    EXPECT_FALSE(files::write_slot_record(episode, 0, files::login_name, 0, *image));
    EXPECT_NE(error_log().find("Position not saved: \"" + std::string(level_1) + "\" cannot be written"),
              std::string::npos);

    // A saves folder that cannot be made.
    add_episode(3);
    // A plain file where the saves folder belongs makes the folder impossible to create.
    write_file("data\\episodes\\ep_0003\\saves", "not a folder");
    set_login_name("ALPHA1");
    EXPECT_FALSE(files::write_slot_record(3, 0, files::login_name, 0, *image));
    EXPECT_NE(error_log().find("the folder \"data\\episodes\\ep_0003\\saves\" cannot be made"), std::string::npos);
}

TEST_F(SavedPositionsTest, AnotherInstallationsRecordAndANameThatDoesNotDecodeLoadNothing)
{
    image->globals.install_stamp = stamp + 1;
    ASSERT_TRUE(save("ALPHA1", 0, *image));
    save_image back{};
    // The sentinel step count shows that a foreign record leaves the output image untouched.
    back.globals.step_count = 55;
    EXPECT_EQ(read(find("ALPHA1", 0), &back), files::slot_read::foreign);
    EXPECT_EQ(back.globals.step_count, 55);  // nothing was read
    EXPECT_NE(error_log().find("written by another installation"), std::string::npos);

    // A name field in no table of the codec matches nobody.
    std::string bytes = read_file(slot_path);
    // All 33 bytes of the name field are overwritten, so the field no longer decodes to any name.
    bytes.replace(0, 33, std::string(33, '~'));
    write_file(slot_path, bytes);
    EXPECT_EQ(find("ALPHA1", 0), -1);
}

TEST_F(SavedPositionsTest, EachFieldOutOfRangeRefusesTheRecord)
{
    struct field_case {
        const char* what;
        std::function<void(save_image&)> damage;
    };
    // Several cases share one message, because the log names the check and not the field.
    const field_case cases[] = {
        {"a position of another level", [](save_image& i) { i.globals.level_index = level_index + 1; }},
        {"a position of another level", [](save_image& i) { i.globals.level_episode = episode + 1; }},
        {"a level load pending", [](save_image& i) { i.globals.level_load_pending = 1; }},
        {"active character out of range", [](save_image& i) { i.globals.active_character = 3; }},
        {"active character out of range", [](save_image& i) { i.globals.active_character = -1; }},
        {"object ranges out of order", [](save_image& i) { i.globals.first_machine_object = 0; }},
        {"object ranges out of order", [](save_image& i) { i.globals.first_static_object = 1; }},
        {"object ranges out of order", [](save_image& i) { i.globals.first_decoration_object = 1; }},
        {"object ranges out of order", [](save_image& i) { i.globals.object_count = 2; }},
        {"object ranges out of order", [](save_image& i) { i.globals.object_count = 257; }},
        {"light object out of range", [](save_image& i) { i.globals.light_object = 256; }},
        {"light object out of range", [](save_image& i) { i.globals.light_object = -1; }},
        {"object grid entry out of range", [](save_image& i) { i.globals.object_grid[2303] = 256; }},
        {"object grid entry out of range", [](save_image& i) { i.globals.static_object_grid[0] = 0xffffffff; }},
        {"message out of range", [](save_image& i) { i.globals.level_message.id = frame::last_message_id + 1; }},
        {"projectile row off the grid",
         [](save_image& i) {
             i.globals.projectiles[19] = {1, {}, 100, 1080, 1, 0, {}};
         }},
        {"projectile direction out of range",
         [](save_image& i) {
             i.globals.projectiles[0] = {1, {}, 100, 30, 0, 0, {}};
         }},
        {"crumbling cell off the grid", [](save_image& i) { i.globals.crumble_list[39] = {64, 0, {}, 5}; }},
        {"crumbling cell off the grid", [](save_image& i) { i.globals.crumble_list[0] = {0, 36, {}, 1}; }},
        {"character riding an object out of range", [](save_image& i) { i.characters[2].riding = 256; }},
        {"character track index out of range", [](save_image& i) { i.characters[1].track_index = 240; }},
        {"character track index out of range", [](save_image& i) { i.characters[0].track_index = -1; }},
        {"character cells off the grid", [](save_image& i) { i.characters[0].cell_y = 36; }},
        {"character cells off the grid", [](save_image& i) { i.characters[0].prev_x = -1; }},
        {"character cells off the grid", [](save_image& i) { i.characters[0].hit_x = 64; }},
        {"cell off the grid", [](save_image& i) { i.objects[2].cell_x = 64; }},
        {"target count too large",
         [](save_image& i) {
             i.objects[2].kind = level::kind_lever;
             i.objects[2].target_count = 21;
         }},
        {"raindrop count out of range", [](save_image& i) { i.level_state.raindrop_slots = 1001; }},
    };
    // The undamaged image faults nothing, so each refusal below comes from its own damage alone.
    EXPECT_EQ(files::save_image_fault(*image, episode, level_index), nullptr);
    for (const field_case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts from a fresh image, so damage never builds up from one case to the
        // next.
        save_image damaged = valid_image();
        c.damage(damaged);
        // Writing does not check fields; a damaged record is stored and refused only when read.
        ASSERT_TRUE(save("ALPHA1", 0, damaged));
        save_image back = valid_image();
        back.globals.step_count = 66;
        EXPECT_EQ(read(0, &back), files::slot_read::refused);
        // The refusal is logged with the name of the check that failed.
        EXPECT_NE(error_log().find(std::string("not loaded: ") + c.what), std::string::npos);
    }

    // What play documents off the grid stays allowed: a block leaving the
    // level, a character that fell out of it (no longer present), a finished
    // crumble entry, a spent projectile.
    save_image fine = valid_image();
    // Object 1, the block, sits on row 37, past the last row, as a block leaving the level would.
    fine.objects[1].cell_y = 37;
    fine.characters[0].present = 0;
    fine.characters[0].fall_count = 1000;
    // Row 40 is accepted because the character is no longer present.
    fine.characters[0].cell_y = 40;
    fine.globals.crumble_list[3] = {200, 200, {}, 0};
    fine.globals.projectiles[3] = {0, {}, 0, -5000, 7, 0, {}};
    ASSERT_TRUE(save("ALPHA1", 0, fine));
    save_image back{};
    EXPECT_EQ(read(0, &back), files::slot_read::taken);
}

TEST_F(SavedPositionsTest, ARecordCutShortIsNotFound)
{
    ASSERT_TRUE(save("ALPHA1", 0, *image));
    std::string bytes = read_file(slot_path);
    write_file(slot_path, bytes.substr(0, bytes.size() - 1));
    // Cutting one byte leaves a record that is one byte short, so the lookup misses it.
    EXPECT_EQ(find("ALPHA1", 0), -1);
    save_image back{};
    // Reading at offset 0 reports missing instead of decoding a partial record.
    EXPECT_EQ(read(0, &back), files::slot_read::missing);
    // Decoding refuses a buffer one byte shorter than a record.
    EXPECT_FALSE(files::decode_save_record(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size() - 1, &back));
}

}  // namespace
