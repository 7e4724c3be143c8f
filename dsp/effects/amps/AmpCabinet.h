#pragma once

#include "platform/UnforkedPages.h"

#include <vector>

// The cabinet of the amp-cab simulator for one channel: an input filter, a two-tap comb over a short ring, a
// body filter and a high-pass, set by a voicing. Only the audio thread runs it once prepared.

// The coefficients a cabinet model sets.
struct CabinetVoicing
{
    int model = -1;
    float highPassCoefficient = 0.0f, highPassDamping = 2.0f;
    float inputCoefficient = 0.0f, inputDamping = 2.0f;
    float bandGain = 0.0f, highPassGain = 0.0f, tapGain = 0.0f;
    float bodyCoefficient = 0.0f, bodyDamping = 1.0f;
    float level = 0.0f;
    int tap1 = 1, tap2 = 1; // comb taps, in frames behind the write
};

class AmpCabinet
{
public:
    // A silent ring of `frames` (allocates when its length changes; not on the audio thread) and filters at rest.
    void prepare (int frames);

    // Clears the ring and the filters.
    void clear() noexcept;

    // Takes on the state of `other`, a cabinet of the same ring length (allocates nothing).
    void copyStateOf (const AmpCabinet& other) noexcept;

    // One sample through the cabinet voiced by `v`: the sample goes into the ring at `write` (the shared write
    // position of the rings) and the taps read behind it. The cabinet's level is not applied.
    float run (const CabinetVoicing& v, float x, int write) noexcept;

    bool finite() const noexcept;

private:
    int at (int write, int delay) const noexcept
    {
        const int n = (int) ring.size();
        return write + delay >= n ? write + delay - n : write + delay;
    }

    vantor::platform::UnforkedVector<float> ring;
    float cb = 0.0f, cl = 0.0f, sb = 0.0f, sl = 0.0f, ob = 0.0f, ol = 0.0f, previousComb = 0.0f;
};
