// The block render of a voice and of a group of voices: the start delay, the settings' refresh, and the
// render kind's loop.
#include "engine/parts/MorrowElement.h"
#include "engine/voices/MorrowVoice.h"
#include "engine/voices/VoiceInternals.h"
#include "engine/voices/VoicePrefetch.h"

#include <algorithm>
#include <climits>

void MorrowVoice::render (float* bus, int n)
{
    if (beginRender (bus, n))
        renderKindLoop (bus, n);
}

void MorrowVoice::renderGroup (MorrowVoice* const* voices, int count, float* bus, int n, int hintFrames)
{
    // A group of one renders as the voice alone would, without the bookkeeping of voices sharing a loop.
    if (count == 1)
    {
        MorrowVoice& v = *voices[0];
        if (hintFrames > 0)
            voice_prefetch::record (v);
        int frames = n;
        if (v.beginRender (bus, frames))
        {
            if (hintFrames > 0)
                voice_prefetch::sampleBlock (v, hintFrames - (n - frames));
            v.renderKindLoop (bus, frames);
        }
        return;
    }
    renderSharedGroup (voices, count, bus, n, hintFrames);
}

void MorrowVoice::renderSharedGroup (MorrowVoice* const* voices, int count, float* bus, int n, int hintFrames)
{
    constexpr int quad = 4;
    count = std::clamp (count, 0, maxGroup);
    float* buses[maxGroup] = {};
    int frames[maxGroup] = {};
    bool plays[maxGroup] = {};
    // A voice shares a loop when it plays the whole span and draws no random numbers while it renders: the
    // voices draw from one sequence, and each must get the numbers it gets when the voices run one by one.
    bool shares[maxGroup] = {};
    int sharing = 0; // the voices that share, from the first on
    const bool hints = hintFrames > 0;
    if (hints)
        for (int k = 0; k < count; ++k)
            voice_prefetch::record (*voices[k]);
    for (int k = 0; k < count; ++k)
    {
        buses[k] = bus;
        frames[k] = n;
        plays[k] = voices[k]->beginRender (buses[k], frames[k]);
        if (plays[k] && hints)
            voice_prefetch::sampleBlock (*voices[k], hintFrames - (n - frames[k]));
        shares[k] = plays[k] && frames[k] == n && ! voices[k]->drawsRandomWhileRendering();
        if (shares[k] && sharing == k)
            ++sharing;
    }
    if (sharing == maxGroup && voice_detail::renderSampleOctet (voices, bus, n))
        return;
    // Each voice's frames reach the bus after those of the voices before it: four that share a loop render
    // together, then pairs, then voices one by one, in order.
    for (int k = 0; k < count;)
    {
        bool quadShares = k + quad <= count;
        for (int j = k; j < k + quad && j < count; ++j)
            quadShares = quadShares && shares[j];
        if (quadShares && voice_detail::renderSampleQuad (voices + k, bus, n))
        {
            k += quad;
            continue;
        }
        if (! plays[k])
        {
            ++k;
            continue;
        }
        if (k + 1 < count && shares[k] && shares[k + 1]
            && voice_detail::renderSamplePair (*voices[k], *voices[k + 1], bus, n))
        {
            k += 2;
            continue;
        }
        voices[k]->renderKindLoop (buses[k], frames[k]);
        ++k;
    }
}

bool MorrowVoice::drawsRandomWhileRendering() const noexcept
{
    // The random shapes of the voice's LFO, and a pending re-pitch (random pitch, LFO restart).
    return (lfos.lfo.shape >= MorrowLfo::randomSteps && lfos.lfo.shape <= MorrowLfo::randomWalk) || repitchCountdown >= 0;
}

bool MorrowVoice::beginRender (float*& bus, int& n)
{
    if (state >= voice_state::finished || bus == nullptr || n <= 0)
        return false;

    // 1. The global LFO values of this sub-block
    lfos.globalLfoCursor = 0;

    // 2. Start delay
    if (startDelay != 0)
    {
        if (startDelay < 0 || startDelay >= n)
        {
            if (startDelay > INT_MIN + n)
                startDelay -= n;
            return false;
        }
        bus += 2 * startDelay;
        n -= startDelay;
        startDelay = 0;
    }
    if (part == nullptr)
        return false;

    // 3. Settings changed since the last look
    const std::int32_t version = part->settingsVersion();
    if (version != settingsVersion)
    {
        settingsVersion = version;
        applySettings();
    }
    return true;
}

void MorrowVoice::renderKindLoop (float* bus, int n)
{
    switch (renderKind)
    {
        case voice_kind::compressedMono:
        case voice_kind::compressedMonoLow:
        case voice_kind::int16Mono:
        case voice_kind::floatMono:
        case voice_kind::compressedStereo4Pole:
        case voice_kind::compressedStereo:
        case voice_kind::int16Stereo4Pole:
        case voice_kind::int16Stereo:
        case voice_kind::floatStereo:
        case voice_kind::compressedStereoLean: voice_detail::renderSample (*this, bus, n); break;
        case voice_kind::phaseModulation: voice_detail::renderPhaseModulation (*this, bus, n); break;
        case voice_kind::drawbar: voice_detail::renderOrgan (*this, bus, n); break;
        case voice_kind::wavetableSingle:
        case voice_kind::wavetableStacked: voice_detail::renderWavetable (*this, bus, n); break;
        case voice_kind::analog:
        case voice_kind::analogLadder:
        case voice_kind::analogDual:
        case voice_kind::analogDualLadder: voice_detail::renderAnalog (*this, bus, n); break;
        default: break; // other kinds render nothing
    }
}
