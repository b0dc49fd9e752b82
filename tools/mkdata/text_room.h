#pragma once
// Where the screens' pictures leave plain room for what the game sets over
// them at fixed places: its texts (in both languages, at their longest) and
// its own small pictures. The pictures draw their panels here and keep their
// own art out; the tests hold the game's texts to these rectangles.
#include "tools/mkdata/canvas.h"

namespace mkdata::text_room {

// The login screen (passscr.vkg): one panel inside its frame. Its prompt and
// messages run nearly across the screen: a message with a name of ten wide
// letters takes some 1660 units.
inline constexpr rect login_panel{100, 164, 1820, 826};

// The level results (bks.vkg of each episode): the title from y 80, the hint
// down to 1033, the English detail lines from x 100 to about 1810.
inline constexpr rect results_panel{70, 60, 1850, 1040};

// The open book (book.vkg, book2.vkg): the two pages' paper clear of the fold
// and of the page edges. A line of the book font starts 36 units into the
// left page, so it holds some 44 characters.
inline constexpr rect book_left_page{364, 84, 930, 936};
inline constexpr rect book_right_page{990, 84, 1596, 936};

// The episode selection's background (epps.vkg): the bands of the title and
// the paging texts at the top and of the hint at the bottom.
inline constexpr rect selection_top{0, 0, 1920, 72};
inline constexpr rect selection_bottom{0, 1020, 1920, 1080};
// The episode's banner (epp.vkg, drawn at (20, 80 + 240 row)): the band of
// the caption, the band under the ten level buttons (the unlocked ones are
// drawn half transparent), and the corner left for the banner's own art.
inline constexpr rect banner_caption{14, 14, 1320, 74};
inline constexpr rect banner_buttons{14, 77, 1871, 175};
inline constexpr rect banner_art{1340, 14, 1871, 74};

}  // namespace mkdata::text_room
