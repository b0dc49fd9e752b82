/*
 * Logs each device call through record::add and record::addf instead of drawing. device_create and
 * device_release only set or clear a flag that device_exists reports, and device_create always
 * returns ok.
 */
#include "platform/gfx/gfx.h"
#include "platform/record/record_log.h"

namespace gfx {

namespace {
bool created = false;
}

int device_create(void*, const device_params& p)
{
    record::addf("gfx.device_create width=%d height=%d refresh=%d", p.width, p.height, p.refresh_rate);
    // Nothing is created, so only this flag marks a device as live.
    created = true;
    return ok;
}

void device_release()
{
    record::add("gfx.device_release");
    created = false;
}

bool device_exists() { return created; }

void clear(uint32_t argb) { record::addf("gfx.clear colour=%08X", argb); }
void begin_scene() { record::add("gfx.begin_scene"); }
void end_scene() { record::add("gfx.end_scene"); }
void present() { record::add("gfx.present"); }

}  // namespace gfx
