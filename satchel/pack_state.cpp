#include "satchel/pack_state.h"

namespace satchel {

uint8_t pack_state = pack_idle;

void request_pack_and_save()
{
    if (pack_state == pack_idle) pack_state = pack_requested;
    else if (pack_state == pack_done) pack_state = save_requested_again;
}

bool advance_pack_state(const pack_steps& steps)
{
    switch (pack_state) {
    case pack_requested:
        // Shows "Processing..." before the work starts.
        steps.redraw();
        pack_state = pack_due;
        return true;
    case pack_due:
        steps.pack();
        pack_state = pack_done;
        steps.redraw();
        steps.save();
        return false;
    case save_requested_again:
        pack_state = pack_done;
        steps.redraw();
        steps.save();
        return false;
    default:
        return false;
    }
}

const char* pack_status_text(uint8_t state)
{
    if (state == pack_requested) return "Processing... Please wait.";
    if (state == pack_done) return "Process done.";
    return "";
}

}  // namespace satchel
