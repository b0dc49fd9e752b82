// The OpenAL back end started in a process of its own: OpenAL Soft reads its
// configuration once per process, so each start sees the environment the
// test gives it. Prints "init=1 hrtf=H" (H: 1 while the output mixes through
// HRTF) or "init=0" on stdout.
#include <AL/alc.h>
#include <AL/alext.h>

#include <cstdio>

#include "platform/sound/sound.h"

int main()
{
    if (!snd::init(44100)) {
        printf("init=0\n");
        return 0;
    }
    ALCint hrtf = -1;
    alcGetIntegerv(alcGetContextsDevice(alcGetCurrentContext()), ALC_HRTF_SOFT, 1, &hrtf);
    printf("init=1 hrtf=%d\n", hrtf);
    snd::shutdown();
    return 0;
}
