#pragma once

#include "tests/dsp/effects/EffectMeasures.h"

#include <cmath>
#include <vector>

// Measures of a reverb's sound: its decay time from the energy decay of its response, where the first sound of
// an impulse comes out, and what its send form returns.
namespace effect_test
{
// The reverberation time (seconds to fall 60 dB) of a response, from its backward-integrated energy: the time
// the energy takes to fall from -5 dB to -25 dB below its total, times three. A response that never falls that
// far gives its whole length times three.
inline double rt60FromEnergyDecay (const Frames& frames, float rate)
{
    const std::size_t count = frames.size() / 2;
    std::vector<double> remaining (count + 1, 0.0);
    for (std::size_t i = count; i-- > 0;)
        remaining[i] = remaining[i + 1] + (double) frames[2 * i] * frames[2 * i]
                       + (double) frames[2 * i + 1] * frames[2 * i + 1];
    if (! (remaining[0] > 0.0))
        return 0.0;
    const auto crossing = [&] (double dB)
    {
        const double level = remaining[0] * std::pow (10.0, dB / 10.0);
        for (std::size_t i = 0; i < count; ++i)
            if (remaining[i] < level)
                return (double) i;
        return (double) count;
    };
    return 3.0 * (crossing (-25.0) - crossing (-5.0)) / rate;
}

// The wet response of a configured effect to 10 ms of noise, rendered for `seconds`.
inline Frames burstResponse (MorFX& effect, float rate, double seconds)
{
    Frames frames = noise ((int) (0.01f * rate), 0.5f);
    frames.resize (2 * (std::size_t) (seconds * rate), 0.0f);
    run (effect, frames);
    return frames;
}

// The RT60 of effect `id` with its Mix at 1 and the given settings, from a response `seconds` long.
inline double rt60Of (unsigned int id, float rate, std::vector<Setting> settings, double seconds)
{
    std::unique_ptr<MorFX> effect (createMorFX (id, nullptr, 0));
    settings.push_back ({ 0, 1.0f });
    configure (*effect, rate, settings);
    return rt60FromEnergyDecay (burstResponse (*effect, rate, seconds), rate);
}

// A reverb made as a send effect (with `sendTag`) returns only its wet signal: Mix 1 and Mix 0.5 differ only in
// level, and the insert form (tag 0) at Mix 0.5 adds three quarters of the dry signal to the same wet one.
inline void expectSendFormDropsTheDry (unsigned int id, int sendTag)
{
    const float rate = 48000.0f;
    const auto render = [rate, id] (int tag, float mix)
    {
        std::unique_ptr<MorFX> reverb (createMorFX (id, nullptr, tag));
        configure (*reverb, rate, { { 0, mix } });
        Frames frames = noise ((int) (0.3f * rate), 0.5f);
        run (*reverb, frames);
        return frames;
    };
    const Frames full = render (sendTag, 1.0f);
    const Frames half = render (sendTag, 0.5f);
    const Frames insert = render (0, 0.5f);
    const Frames input = noise ((int) (0.3f * rate), 0.5f);
    for (std::size_t i = 0; i < full.size(); ++i)
    {
        ASSERT_NEAR (full[i], 2.0f * half[i], 1e-5f) << "id " << id << ", sample " << i;
        ASSERT_NEAR (insert[i], half[i] + 0.75f * input[i], 1e-5f) << "id " << id << ", sample " << i;
    }
    EXPECT_GT (rms (full, 0, 0, (int) (full.size() / 2)), 0.01) << "id " << id;
}
} // namespace effect_test
