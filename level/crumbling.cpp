#include "level/crumbling.h"

namespace level {

// The crumbling floors themselves (the crumble list, its timers and the
// cracks) are not built yet; a started cell stays as it is.
void start_crumble(int x, int y)
{
    (void)x;
    (void)y;
}

}  // namespace level
