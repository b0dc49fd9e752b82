#pragma once
// The steps of one "Pack and Save": the window is redrawn with its message
// before the packing starts and after it ends, then the Save dialog opens.
// A later command only opens the Save dialog again. A packing that fails
// offers no Save dialog: the window says why, and the next command packs
// again.
#include <cstdint>

#include "satchel/user_file_bundle.h"

namespace satchel {

enum : uint8_t {
    pack_idle = 0,
    pack_requested = 1,
    pack_due = 2,
    pack_done = 3,
    save_requested_again = 4,
};
extern uint8_t pack_state;

// What the steps call on the window.
struct pack_steps {
    void (*redraw)();
    bool (*pack)();  // false when no bundle fit to save was made
    void (*save)();
    void (*refuse)();  // after a failed packing: says why
};

// The menu command or its accelerator. While a packing is still on its way
// the command is not taken again, so the packing is never skipped.
void request_pack_and_save();
// Runs the step that is due after a message; true when another step is due
// at once.
bool advance_pack_state(const pack_steps& steps);
// The line shown under the instructions in each state; while idle after a
// packing that came to `last`, why nothing was offered.
const char* pack_status_text(uint8_t state, pack_result last = pack_result::packed);
// Why a packing that came to `result` offers nothing to save; empty when it
// packed.
const char* pack_failure_text(pack_result result);

}  // namespace satchel
