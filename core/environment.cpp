#include "core/environment.h"

#include "core/episode_env.h"

namespace frame {

uint8_t backdrop_drawn = 0;
float day_phase = 0;
float day_rate = 0;
files::texture_slot dusk_overlay;

int32_t sky_adjusted_alpha(int32_t a)
{
    if (a == 255) return 255;
    // Wide arithmetic: sky_alpha comes from the episode's file.
    const int64_t lifted = a + (255 - static_cast<int64_t>(level::episode_env.sky_alpha)) / 2;
    return static_cast<int32_t>(lifted + (255 - lifted) * 66 / 128);
}

}  // namespace frame
