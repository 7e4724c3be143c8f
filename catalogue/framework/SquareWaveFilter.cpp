/*
 * Runs a resonant two-integrator filter followed by a second smoothing stage, one sample per
 * channel slot. setCutoffResonance derives c0 to c3, which step then applies. At low damping it
 * also reads the states step left behind, so its result depends on the recent signal.
 */
#include "catalogue/framework/SquareWaveFilter.h"

#include <algorithm>

namespace Halden::T4M
{
void SquareWaveFilter::reset()
{
    peak = 1.0e-8f;
    for (Channel& c : channels)
        c = Channel {};
}

void SquareWaveFilter::setCutoffResonance (float cutoff, float resonance)
{
    float f = cutoff * 3.14159274f;
    // Both branches meet at 2.5, where each gives about 1.85.
    f = f < 2.5f ? f - 0.0416f * f * f * f : f - 0.65f;
    c0 = f;

    const float r = resonance < 0.0f ? 0.0f : std::min (1.0f, resonance);
    const float q = 1.0f - r;
    const float k = mode == 0 ? 4.4f : 3.2f;
    float damping = (k - (k - 1.0f) * q) * (1.5f * q * q * q);
    c2 = damping;

    // Low damping: follow the channels' energy so that resonance cannot run away.
    if (damping < 0.2f)
    {
        float g = channels[0].low * channels[0].low + channels[0].band * channels[0].band;
        for (int i = 1; i < numChannels; ++i)
        {
            const float e = channels[i].low * channels[i].low + channels[i].band * channels[i].band;
            g = std::max (g, e);
            if (e == 0.0f)
                break;
        }

        const float p = 0.05f * g - 0.05f;
        // Rises at once, up to 1, but falls by a fifth of the distance per call: from 0.2 towards
        // 0 it goes to 0.16.
        peak = p > peak ? std::min (p, 1.0f) : (p - peak) * 0.2f + peak;
        if (peak > damping)
        {
            damping = peak;
            c2 = peak;
        }
    }

    // Near the top of the range: more damping, and the cutoff held below the stable limit.
    const float lim = 1.95f - 0.8f * damping;
    if (f > lim)
    {
        const float t = std::min (1.0f, f - lim);
        damping = ((mode == 0 || mode == 1 ? 0.72f : 0.25f) - damping) * t + damping;
        c2 = damping;
        // The damping has just moved, so the limit is taken again; 0.72 gives 1.374.
        const float lim2 = 1.95f - 0.8f * damping;
        if (f > lim2)
        {
            f = lim2;
            c0 = lim2;
        }
    }

    c1 = f;
    // Both factors are 1 at damping 1, so c1 leaves f without a jump; at 1.5 they are 0.45 and
    // 0.75.
    if (mode <= 2 && damping > 1.0f)
        c1 = (mode == 0 ? 2.1f - 1.1f * damping : 1.5f - 0.5f * damping) * f;

    c3 = std::min (f, 1.0f);
}

float SquareWaveFilter::step (int slot, float s)
{
    Channel& c = channels[slot];
    const float h = s - c.low - c2 * c.band + c.prevInput;
    // Runs before low is updated, so the second stage works on the previous sample's low.
    c.stage2State = (c.low - c.stage2Out - c.stage2State) * c3 + c.stage2State;
    c.band = h * c0 + c.band;
    c.stage2Out = c.stage2State * c3 + c.stage2Out;
    c.prevInput = s + 1.0e-8f;
    c.low = c.band * c1 + c.low;
    return c.stage2Out;
}
} // namespace Halden::T4M
