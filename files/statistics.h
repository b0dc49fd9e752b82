#pragma once
// Per-account, per-level statistics: one statistics file per episode with
// ten records per account, and the current account's records of one
// episode in memory.
#include <cstddef>
#include <cstdint>

namespace files {

// One level of one account as stored: twelve codec fields.
struct level_statistics_record {
    char best_steps[33];  // 0 = no best yet
    char best_time[33];   // ms
    char steps_to_first_completion[33];
    char time_to_first_completion[33];  // ms, bits 0..31
    char first_completion_steps[33];    // 0 = never solved
    char first_completion_time[33];
    char total_steps[33];
    char total_time[33];  // ms, bits 0..31
    char launches_to_first_completion[33];
    char launches[33];
    char deaths[33];
    // Bits 32..47 of time_to_first_completion in bits 0..15, bits 32..47 of
    // total_time in bits 16..31.
    char high_parts[33];
};
static_assert(sizeof(level_statistics_record) == 396);
static_assert(offsetof(level_statistics_record, steps_to_first_completion) == 66);
static_assert(offsetof(level_statistics_record, total_time) == 231);
static_assert(offsetof(level_statistics_record, high_parts) == 363);

constexpr int32_t levels_per_episode = 10;
constexpr int32_t stats_record_size = sizeof(level_statistics_record);
constexpr int32_t stats_fields_per_record = stats_record_size / 33;
constexpr int32_t stats_fields_per_account = stats_fields_per_record * levels_per_episode;
constexpr int32_t stats_account_size = stats_record_size * levels_per_episode;

// The episode whose records the arrays below hold (0 = none).
extern int32_t stats_episode;
extern uint32_t best_steps_per_level[levels_per_episode];
extern uint32_t best_time_per_level[levels_per_episode];
extern uint32_t steps_to_first_completion[levels_per_episode];
extern uint64_t time_to_first_completion[levels_per_episode];
extern uint32_t first_completion_steps[levels_per_episode];
extern uint32_t first_completion_time[levels_per_episode];
extern uint32_t total_steps[levels_per_episode];
extern uint64_t total_time[levels_per_episode];
extern uint32_t launches_to_first_completion[levels_per_episode];
extern uint32_t launches[levels_per_episode];
extern uint32_t deaths_per_level[levels_per_episode];

// The part of the current attempt already added to the totals. Set by the
// level start and by saving and loading positions.
extern uint32_t booked_steps;
extern uint32_t booked_time_ms;

void stats_file_path(int32_t episode, char* out, size_t size);

bool load_episode_stats(int32_t episode);
void write_level_stats(int32_t episode, int32_t level, bool with_best);
void update_level_stats(int32_t episode, int32_t level, uint32_t steps, uint32_t ms, bool completed, bool new_best);
// Adds what was played since the baselines to the level's totals (in
// memory; the baselines stay).
void book_played(int32_t level, uint32_t steps, uint32_t ms);
// A level start: one more launch (and one towards the first completion
// while unsolved), written without the best fields.
void book_level_launch(int32_t episode, int32_t level);
// A completion is a new best when there was none, it took fewer steps, or
// as many steps in less time.
bool is_new_best(uint32_t best_steps, uint32_t best_time, uint32_t steps, uint32_t ms);
void reset_level_first_completion(int32_t episode, int32_t level);

// Makes the open statistics file hold its first `fields` fields, writing
// blank ones where it ends early. Fields it holds whole are kept.
bool extend_stats_file(int fd, int64_t fields);

}  // namespace files
