#pragma once

#include "engine/voices/MorrowVoice.h"
#include "engine/voices/VoiceChain.h"
#include "engine/voices/VoiceDsp.h"
#include "engine/voices/VoiceSampleReading.h"

#include <algorithm>

// The full path of a sample voice's frame (control update, silent-frame rule, processing hooks, countdowns)
// and how many frames from here may skip it.
namespace sample_render
{
namespace
{
using sample_reading::Format;
using voice_dsp::filterStep;

enum class Silent
{
    never,
    skipFrame,
    skipFrameReleaseOnly
};

inline bool gainsSilent (const MorrowVoice& v) noexcept
{
    return v.outputGains.gainLeft == 0.0f && v.outputGains.gainLeftStep == 0.0f && v.outputGains.gainRight == 0.0f
           && v.outputGains.gainRightStep == 0.0f;
}

// One frame with everything a frame may need: the control update, the silent-frame rule, the processing
// hooks and the per-frame countdowns.
template <Format format, int channels, bool twoStage, Silent silent, bool hooks>
void sampleFrame (MorrowVoice& v, float* __restrict bus)
{
    if (--v.tickCountdown < 0)
        v.updateControl();

    float frame[2];
    sample_reading::readVoiceFrame<format, channels> (v, frame);
    v.lastSample = frame[0];

    if constexpr (silent != Silent::never)
    {
        if (gainsSilent (v))
        {
            if constexpr (silent == Silent::skipFrameReleaseOnly)
            {
                if (v.releaseCountdown > 0 && --v.releaseCountdown == 0)
                    v.release();
            }
            else
                v.tickCountdowns();
            return;
        }
    }

    if (hooks && v.hooksActive && v.clipBeforeFilter)
        voice_chain::runHooks (v, frame);

    const float f1 = v.f1, f2 = v.cutoff, f3 = v.f3, d = v.resonance;
    float out[2];
    filterStep<twoStage> (v.filter[0], frame[0], f1, f2, f3, d);
    out[0] = voice_chain::selected (v, v.outputLeft, frame[0]);
    if constexpr (channels == 2)
    {
        filterStep<twoStage> (v.filter[1], frame[1], f1, f2, f3, d);
        out[1] = voice_chain::selected (v, v.outputRight, frame[1]);
    }
    else
        out[1] = out[0];

    if (hooks && v.hooksActive && ! v.clipBeforeFilter)
    {
        voice_chain::runHooks (v, out);
        if constexpr (channels == 1)
            out[1] = out[0];
    }

    voice_chain::addToBus (v, out, bus);
}

// How many frames from here need nothing but the plain chain (reader, filter, gains): no control update
// falls due and no countdown reaches its end. 0 when the next frame needs sampleFrame.
inline int plainRunLength (const MorrowVoice& v, int remaining) noexcept
{
    int run = std::min (remaining, v.tickCountdown);
    if (v.repitchCountdown >= 0)
        run = std::min (run, v.repitchCountdown);
    if (v.releaseCountdown > 0)
        run = std::min (run, v.releaseCountdown - 1);
    return std::max (run, 0);
}

// How many frames from here can run as a plain run (0: the next frame takes the full path).
template <Silent silent, bool hooks>
inline int plainFrames (const MorrowVoice& v, int remaining) noexcept
{
    if ((hooks && v.hooksActive) || (silent != Silent::never && gainsSilent (v)))
        return 0;
    return plainRunLength (v, remaining);
}
} // namespace
} // namespace sample_render
