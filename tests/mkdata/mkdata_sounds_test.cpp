// Samples and music decode through libsndfile in the forms the game stores.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <set>

#include "tools/mkdata/sound_io.h"
#include "tools/mkdata/sounds.h"

namespace {

// Read cursor over a borrowed byte vector for libsndfile's virtual I/O; the vector must outlive
// the open SNDFILE, and pos may be moved past the end by seek.
struct memory_reader {
    const std::vector<uint8_t>* bytes;
    sf_count_t pos = 0;
};

sf_count_t length(void* u) { return static_cast<sf_count_t>(static_cast<memory_reader*>(u)->bytes->size()); }
sf_count_t seek(sf_count_t off, int whence, void* u)
{
    auto* m = static_cast<memory_reader*>(u);
    // SEEK_SET counts from 0, SEEK_CUR from pos and any other whence from the end, so seek(-4,
    // SEEK_END) on 100 bytes leaves pos at 96.
    m->pos = (whence == SEEK_SET ? 0 : whence == SEEK_CUR ? m->pos : length(u)) + off;
    return m->pos;
}
sf_count_t read(void* p, sf_count_t n, void* u)
{
    auto* m = static_cast<memory_reader*>(u);
    // Clamps to the bytes left: with 100 bytes, pos 90 and n 20 it copies 10, and a pos past the
    // end gives 0 rather than a negative count.
    n = std::max<sf_count_t>(0, std::min(n, length(u) - m->pos));
    std::memcpy(p, m->bytes->data() + m->pos, static_cast<size_t>(n));
    m->pos += n;
    return n;
}
// The file is only opened with SFM_READ, so writing reports nothing written.
sf_count_t write(const void*, sf_count_t, void*) { return 0; }
sf_count_t tell(void* u) { return static_cast<memory_reader*>(u)->pos; }

// Decodes a whole file from memory; false when libsndfile refuses it.
bool decode(const std::vector<uint8_t>& bytes, SF_INFO* info, std::vector<short>* samples)
{
    memory_reader m{&bytes};
    // Callbacks in SF_VIRTUAL_IO's field order: file length, seek, read, write, tell.
    SF_VIRTUAL_IO io{length, seek, read, write, tell};
    *info = {};
    SNDFILE* f = sf_open_virtual(&io, SFM_READ, info, &m);
    if (!f) return false;
    // Interleaved: one short per channel per frame.
    samples->resize(static_cast<size_t>(info->frames * info->channels));
    sf_count_t got = sf_readf_short(f, samples->data(), info->frames);
    sf_close(f);
    // A short read counts as failure, so a truncated stream is refused even though it opened.
    return got == info->frames;
}

TEST(MkdataSounds, EverySlotIsADistinctWavAt22050HzMono16Bit)
{
    // Whole decoded waveforms; insert reports false only for an exact duplicate.
    std::set<std::vector<short>> seen;
    for (int slot = 0; slot < mkdata::sample_count; ++slot) {
        SF_INFO info;
        std::vector<short> s;
        ASSERT_TRUE(decode(mkdata::wav_file(mkdata::synthesise_sample(slot)), &info, &s)) << slot;
        EXPECT_EQ(info.samplerate, 22050) << slot;
        EXPECT_EQ(info.channels, 1) << slot;
        EXPECT_EQ(info.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16) << slot;
        EXPECT_GT(info.frames, 500) << slot;
        int peak = 0;
        for (short v : s) peak = std::max(peak, std::abs(static_cast<int>(v)));
        EXPECT_GT(peak, 3000) << "slot " << slot << " is nearly silent";
        EXPECT_TRUE(seen.insert(s).second) << "slot " << slot << " sounds like another slot";
    }
}

TEST(MkdataSounds, LoopSlotsJoinTheirEndToTheirStartWithoutAClick)
{
    int loops = 0;
    for (int slot = 0; slot < mkdata::sample_count; ++slot) {
        if (!mkdata::is_loop_slot(slot)) continue;
        ++loops;
        std::vector<int16_t> s = mkdata::synthesise_sample(slot);
        int largest_step = 0;
        // The biggest jump between neighbouring samples inside the slot; the wrap from last to
        // first sample must be no larger, so looping adds no sharper edge.
        for (size_t i = 1; i < s.size(); ++i) largest_step = std::max(largest_step, std::abs(s[i] - s[i - 1]));
        EXPECT_LE(std::abs(s.front() - s.back()), largest_step) << "loop slot " << slot;
    }
    EXPECT_EQ(loops, 34);
    EXPECT_TRUE(mkdata::is_loop_slot(4) && mkdata::is_loop_slot(155) && !mkdata::is_loop_slot(54));
}

TEST(MkdataSounds, MarkedMusicDecodesAsOggVorbisOnceItsStartIsRestored)
{
    // Capture pattern "OggS", then the first page's version and header-type bytes and the start of
    // its zero granule position.
    const uint8_t ogg_start[13] = {'O', 'g', 'g', 'S', 0, 2, 0, 0, 0, 0, 0, 0, 0};
    for (int track = 0; track < mkdata::music_track_count; ++track) {
        std::vector<uint8_t> bytes = mkdata::music_ogg(track);
        ASSERT_GT(bytes.size(), 1000u) << track;
        // The game's restore only works when the file really starts this way.
        ASSERT_EQ(std::memcmp(bytes.data(), ogg_start, 13), 0) << track;
        ASSERT_TRUE(mkdata::mark_music_bytes(&bytes));
        // Marking replaces exactly those 13 bytes, so copying ogg_start back restores the stream.
        EXPECT_EQ(std::memcmp(bytes.data(), "VK_MUSIC_FILE", 13), 0);
        SF_INFO info;
        std::vector<short> s;
        EXPECT_FALSE(decode(bytes, &info, &s)) << "a marked file must not play";
        std::memcpy(bytes.data(), ogg_start, 13);
        ASSERT_TRUE(decode(bytes, &info, &s)) << track;
        EXPECT_EQ(info.format, SF_FORMAT_OGG | SF_FORMAT_VORBIS);
        // For example at 44100 Hz this asks for at least 132300 frames.
        EXPECT_GE(info.frames, 3 * info.samplerate) << "track " << track << " is shorter than three seconds";
    }
}

TEST(MkdataSounds, MusicIsTheSameOnEveryRunAndJunkIsRefused)
{
    // libsndfile draws the stream serial from the clock; ours is fixed.
    EXPECT_EQ(mkdata::music_ogg(1), mkdata::music_ogg(1));
    std::vector<uint8_t> junk{'O', 'g', 'g', 'S', 1};
    // Five bytes cannot hold an Ogg page header, so the serial cannot be set.
    EXPECT_FALSE(mkdata::set_ogg_serial(&junk, 1));
    std::vector<uint8_t> short_file{'O', 'g', 'g'};
    // Three bytes are fewer than the 13-byte marker.
    EXPECT_FALSE(mkdata::mark_music_bytes(&short_file));
}

}  // namespace
