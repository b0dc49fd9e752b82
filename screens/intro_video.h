#pragma once
// The intro video at start-up: the JPEG frames of pack5.vkd shown full screen
// 45 ms apart with their own music track. Esc, Space, Enter or a mouse button
// fades it out. State 14 opens the video, state 15 plays it and ends in the
// main menu; a video that cannot be played goes straight to the menu.
#include <cstdint>
#include <vector>

#include "core/texture_slot.h"
#include "platform/gfx/gfx.h"

namespace screens {

constexpr int32_t intro_music_track = 4;

// The file, the buffers and the texture exist (cleared by the start-up).
extern uint8_t video_open;
// pack5.vkd, open while the video plays; the offset of the next frame.
extern int video_file;
extern int64_t video_file_pos;
extern uint32_t video_frame_count, video_max_frame;
extern std::vector<uint32_t> video_frame_sizes;
extern std::vector<uint8_t> video_frame_buffer;  // one frame, video_max_frame bytes
// The frame being shown.
extern int32_t video_frame_index;
// Brightness: 255 while playing, from 245 down by 10 a frame after a skip.
extern int32_t video_alpha;
// Kept for the whole video.
extern gfx::jpeg_decoder* video_decompressor;
// The current frame, drawn full screen.
extern files::texture_slot video_texture;

// The handler of state 14: opens the video and makes the texture of its first
// frame, then state 15 with the intro music.
void intro_video_start();
// The handler of state 15: draws the current frame and decodes the next.
void intro_video_frame();
// Releases what intro_video_start made; nothing when the video is not open.
void intro_video_close();

}  // namespace screens
