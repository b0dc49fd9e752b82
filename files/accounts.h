#pragma once
// User accounts: the accounts file (a header field holding install_stamp,
// then one record per account), the default account and the login state.
#include <cstddef>
#include <cstdint>

namespace files {

// One account as stored in the accounts file: three codec fields.
struct user_account_record {
    char name[33];               // 5 to 10 digits and capitals, space-padded
    char campaign_position[33];  // 1-based global number of the current level
    char account_progress[33];   // levels 1 .. this are open
};
static_assert(sizeof(user_account_record) == 99);
static_assert(offsetof(user_account_record, campaign_position) == 33);
static_assert(offsetof(user_account_record, account_progress) == 66);

constexpr int32_t accounts_header_size = 33;
constexpr int32_t account_record_size = sizeof(user_account_record);
constexpr int32_t campaign_position_field = offsetof(user_account_record, campaign_position);
constexpr int32_t account_progress_field = offsetof(user_account_record, account_progress);
constexpr int32_t max_accounts = 100;

extern const char accounts_path[];
extern const char default_user_path[];

extern char login_name[11];        // 10 characters, space-padded
extern char current_username[11];  // login_name cut at the first space
extern char default_username[11];  // first byte 0 = no default account
extern uint8_t logged_in;
extern uint8_t account_activated;
extern uint8_t accounts_file_corrupt;
// The current account's record offset and ordinal; -1 while nobody is
// logged in, so no per-user record can be addressed by mistake.
extern int32_t account_offset;
extern int32_t user_index;
// Kept within 1 .. total_levels in memory.
extern int32_t campaign_position;
extern int32_t account_progress;
extern int32_t account_offsets[max_accounts];
extern int32_t account_count;

// Start-up: logged out, no default, then the accounts are listed and the
// episodes scanned. Run once during loading.
void start_accounts();

void write_accounts_header();
bool accounts_file_mismatch();
void list_accounts();
bool login_user();
void log_out();
void take_login_name();
void fill_login_from_default();
bool is_default_user();
void save_default_user(bool clear);
void load_default_user();
// Writes a level number into the current account; a write that fails is
// logged and the file keeps its value.
void save_account_number(int32_t field_offset, uint32_t value);
// campaign_position into the current account, unless it is still the value
// read at login: a stored value kept within the levels found this run (an
// episode folder missing) stays in the file as it was.
void save_campaign_position();
// False when refused: a corrupt accounts file, 100 accounts already, or a
// record could not be written (logged). The account's records in every
// episode are written first, the accounts file last and whole, so a refused
// or interrupted creation leaves the accounts as they were.
bool create_user_files();

// Completion of a level: opens the next one when it was not yet open.
void unlock_next_level(int32_t episode, int32_t level);

}  // namespace files
