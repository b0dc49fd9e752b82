// The recording sound back end under the channel contract that the OpenAL
// back end keeps too.
#include "platform/sound/sound_record.h"

#include "tests/platform/sound_contract.h"

namespace test_support {

namespace {

bool start_record()
{
    snd::record_sound::reset();
    return snd::init(44100);
}

void finish(snd::channel_id short_one) { snd::record_sound::finish_channel(short_one); }

}  // namespace

INSTANTIATE_TEST_SUITE_P(Record, SoundChannelContract, ::testing::Values(sound_backend{"record", start_record, finish}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace test_support
