#include "dsp/effects/MorFX.h"

#include "dsp/common/TempoRule.h"
#include "dsp/effects/SampleGuards.h"
#include "dsp/effects/StereoLanes.h"

MorFX::MorFX() = default;

MorFX::MorFX (const ParameterTable& table) : MorFXParameters (table) {}

MorFX::~MorFX() = default;

void MorFX::setSampleRate (float rate)
{
    rate = usableSampleRate (rate);
    sampleRate = rate;
    sampleTime = 1.0f / rate;
    prepare();
    applyStoredParameters();
    startSettled = true;
    afterRate();
}

bool MorFX::process (float* frames, int count, double position, bool* silent, bool bounded)
{
    if (frames == nullptr || count <= 0 || ! isPrepared())
        return false;
    takePendingChanges();
    afterChanges();
    if (passesUntouched())
    {
        // Switched out: what the working values settle on no longer matters, and once the effect is switched
        // back in they glide from where they are.
        startSettled = false;
        return false;
    }
    inputSilent = silent != nullptr && *silent;
    if (! enterBlock (count, silent))
    {
        tailEnded (count);
        return false;
    }
    if (! inputSilent)
        inaudibleTail.forget();
    blockSettles = startSettled;
    startSettled = false;
    inputBounded = bounded;
    render (frames, count, position, silent);
    // Whatever came in, nothing leaves above +24 dBFS.
    stereo_lanes::boundValues (frames, frames, 2 * count);
    return true;
}

void MorFX::boundInput (float* frames, int count) const noexcept
{
    if (! inputBounded)
        stereo_lanes::boundValues (frames, frames, 2 * count);
}

bool MorFX::enterBlock (int count, bool* silent)
{
    return enterBlockUnderTailRule (tailCounter, tailRearm(), count, silent);
}

void MorFX::render (float*, int, double, bool*) {}
void MorFX::setKeyTrackSource (const float*) {}
void MorFX::applyParameter (int) {}
void MorFX::applyTempo() {}

void MorFX::setTempo (float bpm, float)
{
    if (! isUsableTempo (bpm))
        return;
    pendingBpm.store (bpm, std::memory_order_relaxed);
    tempoPending.store (true, std::memory_order_release);
}

bool MorFX::takePendingTempo() noexcept
{
    if (! tempoPending.load (std::memory_order_relaxed) || ! tempoPending.exchange (false, std::memory_order_acquire))
        return false;
    tempoBpm = pendingBpm.load (std::memory_order_relaxed);
    return true;
}

double MorFX::samplesPerBeat() const noexcept
{
    return framesPerBeat (tempoBpm, 0.0, sampleRate);
}

void MorFX::takePendingChanges()
{
    if (takePendingTempo())
        applyTempo();
    const auto pending = takePendingParameters();
    if (pending == 0)
        return;
    for (int i = 0; i < numParameters; ++i)
        if ((pending & (1u << i)) != 0)
            applyParameter (i);
}

void MorFX::applyStoredParameters()
{
    takePendingTempo();
    forgetPendingParameters();
    for (int i = 0; i < numParameters; ++i)
        applyParameter (i);
}
