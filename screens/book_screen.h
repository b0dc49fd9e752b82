#pragma once
// The book: the illustrated story in chapters, one per episode, shown as an
// open book. Read from the main menu (return state 2) or shown before an
// episode's first level with its intro page (return state 1: the book then
// starts the prepared level). Chapters of episodes the account has not yet
// reached stay closed.
#include <cstdint>

#include "files/texture_cache.h"

namespace screens {

extern int32_t book_spread;
extern int32_t last_open_chapter;
extern int32_t book_fade;
extern int32_t intro_alpha;
extern int32_t intro_countdown;

// screen_background holds book.vkg (even spreads); the book's other pictures
// are in core/screen_state.h, since the level start releases them.
extern int32_t book_picture_number;

// The handler of the book state, once a frame.
void book_screen();
// The spread whose first line is at book_read_pos.
void draw_book_pages();
// The picture named by book_line at (x, y), at its own size.
void draw_book_image(int32_t x, int32_t y);

}  // namespace screens
