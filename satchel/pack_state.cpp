/*
 * Runs one "Pack and Save" as a small state machine held in pack_state, which the window's menu
 * command and its zero-delay timer both drive. request_pack_and_save moves the state out of idle
 * or done; advance_pack_state then performs one step per call through the window's callbacks in
 * pack_steps. pack_status_text maps each state to the status line that redraw shows.
 */
#include "satchel/pack_state.h"

namespace satchel {

uint8_t pack_state = pack_idle;

void request_pack_and_save()
{
    // A command that arrives in pack_requested, pack_due or save_requested_again changes nothing,
    // so the caller sees no change and schedules no further step.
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
        // The packing runs synchronously inside this call; the redraw in the previous step is what
        // put "Processing..." on screen first.
        if (!steps.pack()) {
            // Whatever stands at the bundle's place is not this packing's.
            pack_state = pack_idle;
            steps.redraw();
            steps.refuse();
            return false;
        }
        pack_state = pack_done;
        steps.redraw();
        steps.save();
        // Saving is the last step, so no further step is due even though the save succeeded.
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

const char* pack_status_text(uint8_t state, pack_result last)
{
    if (state == pack_idle) return pack_failure_text(last);
    if (state == pack_requested) return "Processing... Please wait.";
    if (state == pack_done) return "Process done.";
    // pack_due and save_requested_again show an empty line; redraw is never called while the state
    // is pack_due.
    return "";
}

const char* pack_failure_text(pack_result result)
{
    switch (result) {
    case pack_result::no_user_files: return "User files not found. Satchel must run in the Tessmor Lumarindale folder.";
    case pack_result::not_written: return "Can't write packed file.";
    case pack_result::old_bundle_left: return "Can't write packed file. Can't remove the old one.";
    case pack_result::packed: break;
    }
    return "";
}

}  // namespace satchel
