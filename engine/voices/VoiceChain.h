#pragma once

#include "engine/voices/MorrowVoice.h"
#include "engine/voices/VoiceDsp.h"

// The tail every generator shares: processing hooks around the filter, the mirror rule, the gain ramps
// into the bus and the per-sample countdowns.
namespace voice_chain
{
inline void runHooks (MorrowVoice& v, float* frame)
{
    v.inserts.eq1Hook (v, frame);
    v.inserts.eq2Hook (v, frame);
    v.inserts.clipHook (v, frame);
}

inline float selected (const MorrowVoice& v, const float* output, float x) noexcept
{
    return v.mirror != 0 ? 2.0f * x - *output : *output;
}

// A frame's output out[0..1] through the gain ramps into bus[0..1], then the per-sample countdowns.
inline void addToBus (MorrowVoice& v, const float* out, float* bus)
{
    v.outputGains.gainLeft += v.outputGains.gainLeftStep;
    bus[0] += v.outputGains.gainLeft * out[0];
    v.outputGains.gainRight += v.outputGains.gainRightStep;
    bus[1] += v.outputGains.gainRight * out[1];
    v.tickCountdowns();
}

// One mono frame x through the chain into bus[0..1]. `hooks`: the kind calls the clipper and EQ hooks.
template <bool twoStage, bool hooks>
inline void monoFrame (MorrowVoice& v, float x, float* bus)
{
    float frame[2] = { x, x };
    if (hooks && v.hooksActive && v.clipBeforeFilter)
        runHooks (v, frame);
    voice_dsp::filterStep<twoStage> (v.filter[0], frame[0], v.f1, v.cutoff, v.f3, v.resonance);
    float out[2];
    out[0] = out[1] = selected (v, v.outputLeft, frame[0]);
    if (hooks && v.hooksActive && ! v.clipBeforeFilter)
    {
        runHooks (v, out);
        out[1] = out[0];
    }
    addToBus (v, out, bus);
}

// One stereo frame through the chain (both filter stages on each channel).
inline void stereoFrame (MorrowVoice& v, float left, float right, float* bus)
{
    float frame[2] = { left, right };
    if (v.hooksActive && v.clipBeforeFilter)
        runHooks (v, frame);
    voice_dsp::filterStep<true> (v.filter[0], frame[0], v.f1, v.cutoff, v.f3, v.resonance);
    voice_dsp::filterStep<true> (v.filter[1], frame[1], v.f1, v.cutoff, v.f3, v.resonance);
    float out[2] = { selected (v, v.outputLeft, frame[0]), selected (v, v.outputRight, frame[1]) };
    if (v.hooksActive && ! v.clipBeforeFilter)
        runHooks (v, out);
    addToBus (v, out, bus);
}
} // namespace voice_chain
