// The OpenAL output device: opened at start (quietly when nothing can play),
// paused and resumed, watched while the game runs, and opened again when it
// went away (a USB headset unplugged, the sound server restarted).
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "platform/sound/channel_pool.h"
#include "platform/sound/openal_internal.h"
#include "platform/sound/sound.h"
#include "platform/sound/sound_openal.h"

namespace snd {

namespace openal {

std::mutex api_lock;
ALCdevice* device = nullptr;
ALCcontext* context = nullptr;
int stream_global = global_volume_max;

float stream_gain() { return static_cast<float>(stream_global) / global_volume_max; }

}  // namespace openal

using namespace openal;

namespace {

// Far more than the game's pools need together; OpenAL Soft's default is 256.
constexpr ALCint source_request = 1024;

int frequency = 44100;
bool loopback = false;
bool paused = false;
LPALCDEVICEPAUSESOFT device_pause = nullptr;
LPALCDEVICERESUMESOFT device_resume = nullptr;
LPALCRENDERSAMPLESSOFT render_samples = nullptr;

std::atomic<bool> unplugged_for_test{false};
std::atomic<bool> lost{false};

// The watch over a real device: looks at it five times a second, and once it
// went away, for a new one every second.
std::thread watch;
std::mutex watch_lock;
std::condition_variable watch_wake;
bool watch_quit = false;

// The sound libraries say on the terminal, at length, why a device does not
// open. Where the player chose no driver, a machine without sound simply
// runs silent; the looks for a device that came back are never worth a word.
ALCdevice* open_default_device(bool quiet)
{
    if (unplugged_for_test) return nullptr;
    if (!quiet) return alcOpenDevice(nullptr);
    fflush(stderr);
    int saved = dup(STDERR_FILENO);
    int null_fd = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved < 0 || null_fd < 0 || dup2(null_fd, STDERR_FILENO) < 0) {
        if (saved >= 0) close(saved);
        if (null_fd >= 0) close(null_fd);
        return alcOpenDevice(nullptr);
    }
    ALCdevice* d = alcOpenDevice(nullptr);
    fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
    close(null_fd);
    return d;
}

// A context on the device; HRTF off, so that headphones hear the game's own
// stereo rather than a virtual room.
ALCcontext* make_context(ALCdevice* d, bool on_loopback)
{
    ALCint attrs[16];
    int n = 0;
    if (on_loopback) {
        const ALCint format[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_SHORT_SOFT};
        for (ALCint a : format) attrs[n++] = a;
    }
    attrs[n++] = ALC_FREQUENCY;
    attrs[n++] = frequency;
    attrs[n++] = ALC_MONO_SOURCES;
    attrs[n++] = source_request;
    if (alcIsExtensionPresent(d, "ALC_SOFT_HRTF")) {
        attrs[n++] = ALC_HRTF_SOFT;
        attrs[n++] = ALC_FALSE;
    }
    attrs[n] = 0;
    ALCcontext* c = alcCreateContext(d, attrs);
    if (c && alcMakeContextCurrent(c)) return c;
    if (c) alcDestroyContext(c);
    return nullptr;
}

void find_pause_calls()
{
    device_pause = nullptr;
    device_resume = nullptr;
    if (alcIsExtensionPresent(device, "ALC_SOFT_pause_device")) {
        device_pause = reinterpret_cast<LPALCDEVICEPAUSESOFT>(alcGetProcAddress(device, "alcDevicePauseSOFT"));
        device_resume = reinterpret_cast<LPALCDEVICERESUMESOFT>(alcGetProcAddress(device, "alcDeviceResumeSOFT"));
    }
}

bool start_on(ALCdevice* d, bool on_loopback)
{
    if (!d) return false;
    ALCcontext* c = make_context(d, on_loopback);
    if (!c) {
        alcCloseDevice(d);
        return false;
    }
    device = d;
    context = c;
    loopback = on_loopback;
    paused = false;
    lost = false;
    reset_volumes();
    alListenerf(AL_GAIN, 1.0f);
    return true;
}

// Everything the game made moves to the new device: the samples are decoded
// again, the streams go on from where their decoding stands, the volumes and
// the pause are kept. False when no context can be made there.
bool move_to(ALCdevice* d)
{
    std::lock_guard<std::mutex> api(api_lock);
    if (!context) {
        alcCloseDevice(d);
        return false;
    }
    lock_all_streams();
    release_sample_sources();
    release_stream_sources();
    alcMakeContextCurrent(nullptr);
    ALCcontext* c = make_context(d, false);
    bool moved = c != nullptr;
    if (moved) {
        alcDestroyContext(context);
        alcCloseDevice(device);
        device = d;
        context = c;
    } else {
        alcCloseDevice(d);
        alcMakeContextCurrent(context);  // stay on the old one and look again later
    }
    find_pause_calls();
    alListenerf(AL_GAIN, 1.0f);
    remake_sample_sources();
    remake_stream_sources();
    if (paused && device_pause) device_pause(device);
    unlock_all_streams();
    return moved;
}

void watch_output()
{
    std::unique_lock<std::mutex> hold(watch_lock);
    auto next_look = std::chrono::steady_clock::now();
    while (!watch_quit) {
        watch_wake.wait_for(hold, std::chrono::milliseconds(200));
        if (watch_quit) break;
        if (!lost) {
            if (!device_connected()) {
                lost = true;
                fprintf(stderr, "Sound: the output device went away; the game is silent until one is back.\n");
            }
            continue;
        }
        auto now = std::chrono::steady_clock::now();
        if (now < next_look) continue;
        next_look = now + std::chrono::seconds(1);
        ALCdevice* d = open_default_device(true);
        if (!d) continue;
        hold.unlock();
        bool moved = move_to(d);
        hold.lock();
        if (moved) {
            lost = false;
            fprintf(stderr, "Sound: an output device is back.\n");
        }
    }
}

void stop_watch()
{
    {
        std::lock_guard<std::mutex> hold(watch_lock);
        watch_quit = true;
    }
    watch_wake.notify_all();
    if (watch.joinable()) watch.join();
    watch_quit = false;
}

}  // namespace

namespace openal {

bool device_connected()
{
    if (unplugged_for_test) return false;
    if (!device || !alcIsExtensionPresent(device, "ALC_EXT_disconnect")) return true;
    ALCint connected = ALC_TRUE;
    alcGetIntegerv(device, ALC_CONNECTED, 1, &connected);
    return connected != ALC_FALSE;
}

bool output_lost() { return lost; }

}  // namespace openal

bool init(int rate)
{
    std::lock_guard<std::mutex> api(api_lock);
    if (context) return true;
    frequency = rate;
    // A driver the player chose reports its own troubles.
    const char* driver = getenv("ALSOFT_DRIVERS");
    bool quiet = driver == nullptr || *driver == 0;
    if (!start_on(open_default_device(quiet), false)) return false;
    find_pause_calls();
    watch = std::thread(watch_output);
    return true;
}

bool init_loopback(int rate)
{
    std::lock_guard<std::mutex> api(api_lock);
    if (context) return true;
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return false;
    auto open_loopback =
        reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    render_samples = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!open_loopback || !render_samples) return false;
    frequency = rate;
    return start_on(open_loopback(nullptr), true);
}

void render_loopback(int16_t* out, int frames)
{
    std::lock_guard<std::mutex> api(api_lock);
    if (!context || !loopback || paused) {
        std::memset(out, 0, static_cast<size_t>(frames) * 2 * sizeof(int16_t));
        return;
    }
    render_samples(device, out, frames);
}

void shutdown()
{
    stop_watch();  // first: a move to a new device takes the lock below
    std::lock_guard<std::mutex> api(api_lock);
    if (!context) return;
    free_all_streams();
    free_all_samples();
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context);
    alcCloseDevice(device);
    context = nullptr;
    device = nullptr;
    device_pause = nullptr;
    device_resume = nullptr;
    render_samples = nullptr;
    loopback = paused = false;
    lost = false;
}

void pause()
{
    std::lock_guard<std::mutex> api(api_lock);
    if (!context) return;
    paused = true;
    // A loopback device cannot be paused; its render call stands still instead.
    if (!loopback && device_pause) device_pause(device);
}

void resume()
{
    std::lock_guard<std::mutex> api(api_lock);
    if (!context) return;
    paused = false;
    if (!loopback && device_resume) device_resume(device);
}

void unplug_output_for_test(bool unplugged) { unplugged_for_test = unplugged; }

bool output_connected()
{
    std::lock_guard<std::mutex> api(api_lock);
    return context != nullptr && !lost;
}

}  // namespace snd
