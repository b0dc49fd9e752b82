/*
 * Keeps the music tracks on disk in their marked .vkm form and turns only the playing track back
 * into .ogg. Marking writes the marker over the first 13 bytes and renames the file; unmarking
 * writes the Ogg header bytes back and renames it the other way. scan_music_files must run first:
 * it sizes the per-track tables, records file times and re-marks tracks left as .ogg. start_music
 * re-marks the previous track through stop_music and unmarks the new one before streaming it.
 * request_music and fade_music_to_silence only set a fade step, which music_tick applies once per
 * frame; it switches to the pending track when the fade reaches 0.
 */
#include "audio/music.h"

#include <cstdio>

#include "audio/sound_bank.h"
#include "files/episode_scan.h"
#include "files/settings.h"

namespace audio {

const uint8_t music_marker[music_marker_size] = {'V', 'K', '_', 'M', 'U', 'S', 'I', 'C', '_', 'F', 'I', 'L', 'E'};
const uint8_t ogg_start[music_marker_size] = {0x4F, 0x67, 0x67, 0x53, 0x00, 0x02, 0, 0, 0, 0, 0, 0, 0};

snd::stream_id music_stream = 0;
int32_t music_current = -1;
int32_t music_pending = -1;
float music_fade_level = 0.0f;
float music_fade_step = 0.0f;
// This is the track whose file currently lies as .ogg; stop_music re-marks it.
int32_t music_last_unmarked = -1;
std::vector<uint8_t> music_unmarked;
std::vector<uint8_t> music_times_saved;
std::vector<sys::file_times> music_file_times;

namespace {

// A single-precision 10,000 / 63: the volume is full from fade level 63 up.
constexpr double fade_factor = 158.73016357421875;

// The bound is the size scan_music_files gave the tables. Before a scan, every track is unknown,
// so marking and unmarking do nothing and start_music plays nothing.
bool track_known(int32_t track) { return track >= 0 && static_cast<size_t>(track) < music_unmarked.size(); }

void track_path(int32_t track, const char* ext, char* out, size_t size)
{
    // Tracks 0..4 are the game's q files. From track 5 on, the number is the episode folder plus
    // 4: track 5 is ep_0001 and track 12 is ep_0008.
    if (track < 5)
        snprintf(out, size, "data\\sounds\\q%.2d.%s", track, ext);
    else
        snprintf(out, size, "data\\episodes\\ep_%.4d\\music.%s", track - 4, ext);
}

bool write_start(const char* path, const uint8_t* bytes)
{
    int fd = sys::file_open(path, sys::open_write);
    if (fd < 0) return false;
    // Success needs all 13 bytes written and a clean close.
    bool ok = sys::file_write(fd, bytes, music_marker_size) == music_marker_size;
    if (sys::file_close(fd) != 0) ok = false;
    return ok;
}

// Marker in, renamed to the stored name, times put back. A step that fails
// leaves the file as it was, still playable, and still counted as unmarked.
void mark_file(int32_t track)
{
    // The two paths sit in separate static buffers, so both stay valid together on the next line.
    const char* ogg = music_ogg_path(track);
    bool marked = write_start(ogg, music_marker);
    if (marked && !sys::rename_file(ogg, music_scrambled_path(track))) {
        write_start(ogg, ogg_start);
        marked = false;
    }
    // On a failed step, the flag follows whether the .ogg still exists, so a later mark_music_file
    // tries again.
    music_unmarked[static_cast<size_t>(track)] = marked ? 0 : sys::file_exists(ogg);
    if (marked) restore_music_file_times(track);
}

}  // namespace

const char* music_ogg_path(int32_t track)
{
    static char path[64];
    track_path(track, "ogg", path, sizeof path);
    return path;
}

const char* music_scrambled_path(int32_t track)
{
    static char path[64];
    track_path(track, "vkm", path, sizeof path);
    return path;
}

int find_music_file(int32_t track)
{
    for (int form = 0; form < 2; form++) {
        int fd = sys::file_open(form == 0 ? music_ogg_path(track) : music_scrambled_path(track), sys::open_read);
        if (fd >= 0) {
            sys::file_close(fd);
            return form;
        }
    }
    return -1;
}

void scan_music_files()
{
    size_t count = files::music_track_count > 0 ? static_cast<size_t>(files::music_track_count) : 0;
    music_unmarked.assign(count, 0);
    music_times_saved.assign(count, 0);
    music_file_times.assign(count, sys::file_times{});
    music_last_unmarked = -1;
    for (size_t i = 0; i < count; i++) {
        int32_t track = static_cast<int32_t>(i);
        // A track found only as .ogg is re-marked with force, because the tables were just zeroed
        // and would otherwise skip it.
        bool playable_only = false;
        int fd = sys::file_open(music_scrambled_path(track), sys::open_read);
        if (fd < 0) {
            fd = sys::file_open(music_ogg_path(track), sys::open_read);
            playable_only = true;
        }
        if (fd < 0) break;  // later tracks are neither timed nor converted
        // The times are taken before any marking, so restore_music_file_times can put them back on
        // the .vkm.
        if (sys::file_get_times(fd, &music_file_times[i])) music_times_saved[i] = 1;
        sys::file_close(fd);
        // Left playable by a run that did not end cleanly.
        if (playable_only) mark_music_file(track, true);
    }
}

void mark_music_file(int32_t track, bool force)
{
    if (!track_known(track)) return;
    if (music_unmarked[static_cast<size_t>(track)] || force) mark_file(track);
}

void restore_music_file_times(int32_t track)
{
    if (!track_known(track) || !music_times_saved[static_cast<size_t>(track)]) return;
    int fd = sys::file_open(music_scrambled_path(track), sys::open_write);
    if (fd < 0) return;
    sys::file_set_times(fd, music_file_times[static_cast<size_t>(track)]);
    sys::file_close(fd);
}

// If an .ogg is present, only its header bytes are restored. Otherwise the .vkm gets the header
// bytes and is renamed; if the rename fails, the marker is written back.
bool unmark_music_file(int32_t track)
{
    if (!track_known(track)) return false;
    const char* ogg = music_ogg_path(track);
    if (sys::file_exists(ogg)) {
        if (!write_start(ogg, ogg_start)) return false;
    } else {
        const char* vkm = music_scrambled_path(track);
        if (!sys::file_exists(vkm) || !write_start(vkm, ogg_start)) return false;
        if (!sys::rename_file(vkm, ogg)) {
            write_start(vkm, music_marker);
            return false;
        }
    }
    music_unmarked[static_cast<size_t>(track)] = 1;
    music_last_unmarked = track;
    return true;
}

void mark_all_music_files()
{
    for (size_t i = 0; i < music_unmarked.size(); i++)
        if (music_unmarked[i]) mark_music_file(static_cast<int32_t>(i), false);
}

void stop_music()
{
    // Everything here depends on music_last_unmarked, so with no unmarked track the stream is left
    // alone.
    if (!audio_ok || music_last_unmarked == -1) return;
    snd::stream_stop(music_stream);
    snd::stream_free(music_stream);
    music_stream = 0;
    // The file is re-marked only after the stream is freed, so it is not rewritten while it is
    // being read.
    mark_music_file(music_last_unmarked, false);
    music_last_unmarked = -1;
    music_fade_level = 0.0f;
    music_current = -1;
    music_fade_step = 0.0f;
}

void start_music(int32_t track, bool loop)
{
    if (!audio_ok) return;
    stop_music();
    // A new track starts at the ceiling level, not faded in from 0.
    set_music_fade_volume(files::music_fade_ceiling);
    music_fade_level = static_cast<float>(files::music_fade_ceiling);
    // If unmarking fails, no stream is created and music_current stays as stop_music left it.
    if (!unmark_music_file(track)) return;
    music_fade_step = 0.0f;
    music_current = track;
    music_stream = snd::stream_create(music_ogg_path(track), loop);
    snd::stream_play(music_stream);
}

void request_music(int32_t track)
{
    // Fading runs at 0.5 a tick; from a ceiling of 63, reaching silence takes 126 ticks.
    if (track == music_current) {
        if (music_fade_level < static_cast<float>(files::music_fade_ceiling)) music_fade_step = 0.5f;
    } else {
        music_pending = track;
        music_fade_step = -0.5f;
    }
}

void fade_music_to_silence(int32_t frames)
{
    // Clearing the pending track means music_tick starts nothing once silence is reached. Example:
    // level 40 over 80 frames gives a step of -0.5.
    music_pending = -1;
    music_fade_step = -music_fade_level / static_cast<float>(frames);
}

void music_tick()
{
    if (music_fade_step == 0.0f) return;
    music_fade_level += music_fade_step;
    float ceiling = static_cast<float>(files::music_fade_ceiling);
    if (music_fade_level > ceiling) {
        music_fade_level = ceiling;
        music_fade_step = 0.0f;
    } else if (music_fade_level < 0.0f) {
        music_fade_level = 0.0f;
        music_fade_step = 0.0f;
    }
    set_music_fade_volume(static_cast<int32_t>(music_fade_level));
    // Clamping turns an overshoot into exactly 0, which lets the switch happen. A pending value of
    // -1 blocks the switch.
    if (music_fade_level == 0.0f && music_pending != music_current && music_pending >= 0)
        start_music(music_pending, true);
}

void set_music_fade_volume(int32_t level)
{
    if (!audio_ok) return;
    // The slider maps to a share: 0 gives 1, 90 gives 0.5 and 180 gives 0.
    float share = static_cast<float>((180.0 - files::music_slider) / 180.0);
    // Example: level 30 × fade_factor is 4761.9, which truncates to 4761; with a share of 0.5 that
    // gives 2380.5, which clamp_level turns into 2380.
    double scaled = static_cast<double>(static_cast<int64_t>(level * fade_factor));
    snd::set_stream_volume(clamp_level(static_cast<double>(share) * scaled));
}

}  // namespace audio
