#pragma once
// Music: one track at a time, streamed from an Ogg file. Tracks rest on disk
// in a marked form (.vkm, the first 13 bytes replaced by a marker) and are
// turned back into .ogg only while they play. A fade machine driven once per
// frame fades out, switches to the requested track and fades in.
#include <cstdint>
#include <vector>

#include "platform/sound/sound.h"
#include "platform/system/system.h"

namespace audio {

constexpr int music_marker_size = 13;
extern const uint8_t music_marker[music_marker_size];  // "VK_MUSIC_FILE"
extern const uint8_t ogg_start[music_marker_size];     // an Ogg file's first page header start

extern snd::stream_id music_stream;
extern int32_t music_current;  // -1 none
extern int32_t music_pending;  // -1 none
extern float music_fade_level;
extern float music_fade_step;  // 0: no fade
extern int32_t music_last_unmarked;
// Per track, music_track_count entries.
extern std::vector<uint8_t> music_unmarked;
extern std::vector<uint8_t> music_times_saved;
extern std::vector<sys::file_times> music_file_times;

// Each in a static buffer of its own.
const char* music_ogg_path(int32_t track);
const char* music_scrambled_path(int32_t track);
// 0: the playable file opens, 1: the stored one does, -1: neither.
int find_music_file(int32_t track);

void scan_music_files();
void mark_music_file(int32_t track, bool force);
void restore_music_file_times(int32_t track);
bool unmark_music_file(int32_t track);
void mark_all_music_files();

void stop_music();
void start_music(int32_t track, bool loop);
void request_music(int32_t track);
// Fades the music to silence over `frames` frames; nothing follows.
void fade_music_to_silence(int32_t frames);
void music_tick();
void set_music_fade_volume(int32_t level);

}  // namespace audio
