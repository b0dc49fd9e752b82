#include "screens/intro_video.h"

#include <cstdio>
#include <cstring>

#include "audio/music.h"
#include "core/drawing_objects.h"
#include "core/error_log.h"
#include "core/picture_drawing.h"
#include "core/program_state.h"
#include "files/intro_video_file.h"
#include "files/texture_cache.h"
#include "platform/system/system.h"

namespace screens {

uint8_t video_open = 0;
int video_file = -1;
int64_t video_file_pos = 0;
uint32_t video_frame_count = 0, video_max_frame = 0;
std::vector<uint32_t> video_frame_sizes;
std::vector<uint8_t> video_frame_buffer;
int32_t video_frame_index = 0;
int32_t video_alpha = 255;
gfx::jpeg_decoder* video_decompressor = nullptr;
files::texture_slot video_texture;

namespace {

int64_t video_file_size = 0;

void log_video(const char* why)
{
    char text[200];
    snprintf(text, sizeof text, "Intro video \"%s\" not played on: %s", files::intro_video_path, why);
    shell::log_error(1, text);
}

// The video cannot go on: everything is released and the menu follows.
void leave_to_menu(const char* why)
{
    log_video(why);
    audio::stop_music();
    intro_video_close();
    shell::change_state(shell::state_main_menu);
}

// Reads frame i into the frame buffer, checked against the buffer and the
// bytes left in the file; the file is read in order.
const char* read_frame(int32_t i, uint32_t* size)
{
    *size = video_frame_sizes[static_cast<size_t>(i)];
    if (*size == 0 || *size > video_max_frame) return "a frame is larger than the largest frame";
    if (*size > video_file_size - video_file_pos) return "a frame runs past the end of the file";
    if (sys::file_seek(video_file, video_file_pos, sys::seek_set) != video_file_pos ||
        sys::file_read(video_file, video_frame_buffer.data(), *size) != static_cast<int>(*size))
        return "a frame is unreadable";
    video_file_pos += *size;
    return nullptr;
}

// Decodes the frame buffer straight into the texture, at the lock's pitch;
// the frame must have the texture's size.
const char* decode_frame(uint32_t size)
{
    int width = 0, height = 0;
    if (!gfx::jpeg_size(video_decompressor, video_frame_buffer.data(), size, &width, &height))
        return "a frame does not decode";
    gfx::texture_desc desc = gfx::texture_level_desc(video_texture.texture);
    if (width != desc.width || height != desc.height) return "a frame differs in size from the first";
    gfx::locked_rect locked;
    if (!gfx::texture_lock(video_texture.texture, &locked)) return "the video texture cannot be locked";
    bool decoded = gfx::jpeg_decode(video_decompressor, video_frame_buffer.data(), size, locked.bits, desc.width,
                                    desc.height, locked.pitch);
    gfx::texture_unlock(video_texture.texture);
    return decoded ? nullptr : "a frame does not decode";
}

// A skip: held keys count, so a key held from before the video skips it at
// once.
bool skip_held()
{
    return sys::key_down(sys::vk_escape) || sys::key_down(sys::vk_space) || sys::key_down(sys::vk_return) ||
           shell::mouse_left_down || shell::mouse_right_down;
}

}  // namespace

void intro_video_start()
{
    if (video_open) return;
    video_open = 1;
    video_decompressor = gfx::jpeg_decoder_create();
    if (!video_decompressor) return leave_to_menu("no JPEG decompressor");
    video_frame_index = 0;
    video_file = sys::file_open(files::intro_video_path, sys::open_read);
    if (video_file < 0) return leave_to_menu("file missing");
    files::intro_video_header header;
    const char* why = nullptr;
    if (!files::read_intro_video_header(video_file, &header, &why)) return leave_to_menu(why);
    video_frame_count = header.frame_count;
    video_max_frame = header.max_frame_size;
    video_frame_sizes = std::move(header.frame_sizes);
    video_frame_buffer.assign(video_max_frame, 0);
    video_file_size = header.file_size;
    video_file_pos = header.first_frame;
    uint32_t size = 0;
    if ((why = read_frame(0, &size))) return leave_to_menu(why);

    // Made anew, not looked up in the cache: the frames change under one name.
    files::release_texture_slot(&video_texture);
    if (files::create_texture_from_memory(&video_texture.texture, nullptr, video_frame_buffer.data(), size))
        return leave_to_menu("the first frame does not decode");
    files::set_slot_name(&video_texture, files::intro_video_path);

    video_alpha = 255;
    shell::change_state(shell::state_intro_frames);
    // Played once, not looped; without audio the video plays silently.
    audio::start_music(intro_music_track, false);
}

void intro_video_frame()
{
    if (!video_open) {
        shell::change_state(shell::state_main_menu);
        return;
    }
    gfx::sprite_begin(shell::main_sprite, gfx::sprite_alpha_blend);
    shell::draw_picture(video_texture, nullptr, 0, 0, shell::tint(255, video_alpha));
    gfx::sprite_end(shell::main_sprite);

    ++video_frame_index;
    if (video_alpha < 255) video_alpha -= 10;
    if (video_frame_index > static_cast<int32_t>(video_frame_count) - 1 || video_alpha < 1) {
        audio::stop_music();
        intro_video_close();
        shell::change_state(shell::state_main_menu);
        return;
    }
    if (video_alpha == 255 && skip_held()) {
        // The picture and the music fade out over 25 frames.
        video_alpha = 245;
        audio::fade_music_to_silence(25);
    }
    // The frame decoded now is drawn in the next call.
    uint32_t size = 0;
    const char* why = read_frame(video_frame_index, &size);
    if (!why) why = decode_frame(size);
    if (why) leave_to_menu(why);
}

void intro_video_close()
{
    if (!video_open) return;
    gfx::jpeg_decoder_release(video_decompressor);
    video_decompressor = nullptr;
    if (video_file >= 0) sys::file_close(video_file);
    video_file = -1;
    video_frame_sizes.clear();
    video_frame_sizes.shrink_to_fit();
    video_frame_buffer.clear();
    video_frame_buffer.shrink_to_fit();
    files::release_texture_slot(&video_texture);
    video_open = 0;
}

}  // namespace screens
