// Rendering: host blocks cut at timed and arpeggiator events, sub-block mixing through the ten buses,
// the insert and send effects of the parts in walk order, the pan law and the master ramp.
#include "engine/core/Morrow.h"

#include "dsp/common/Random.h"
#include "dsp/effects/MorFX.h"
#include "engine/MixBuses.h"
#include "engine/ProgramType.h"
#include "engine/core/GlobalLfoMode.h"
#include "engine/core/MasterMix.h"
#include "engine/parts/MorrowElement.h"
#include "engine/voices/MorrowVoice.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr float denormalGuard = 1e-8f;
constexpr float sendGain = 1.41f;
constexpr float sendThreshold = 0.0001f;
constexpr int maximumArpeggiatorEventsPerSpan = 256;
constexpr float rebuildFadeSeconds = 0.005f; // the fade out before and in after a patch load

void clearFrames (float* bus, int n) noexcept
{
    std::fill (bus, bus + 2 * n, 0.0f);
}

void addFrames (float* destination, const float* source, int n) noexcept
{
    for (int i = 0; i < 2 * n; ++i)
        destination[i] += source[i];
}

void scaleFrames (float* bus, int n, float left, float right) noexcept
{
    for (int j = 0; j < n; ++j)
    {
        bus[2 * j] *= left;
        bus[2 * j + 1] *= right;
    }
}
} // namespace

void Morrow::applyAudioRequests()
{
    if (pendingTempo.waiting)
    {
        pendingTempo.waiting = false;
        applyTempo (pendingTempo.bpm, pendingTempo.beatsPerSample, pendingTempo.songPosition, pendingTempo.reference,
                    pendingTempo.flags);
    }

    for (int l = 0; l < 2; ++l)
        if (float phase = 0.0f; globalParams.takeLfoRestart (l, phase))
            globalLfos.lfos()[l].start (phase, globalParams.lfoWaveform (l));

    // The arpeggiator follows the phrase record it was given; a replaced record is detached here before
    // the writer may delete it.
    if (const ContentBlock* record = nullptr; phrases.takeSequenceChange (record))
    {
        constexpr std::size_t sequenceStart = 124 * 4;
        if (record != nullptr && record->size() > sequenceStart)
            arpeggiator.setSequence (reinterpret_cast<const std::int32_t*> (record->data() + sequenceStart),
                                     static_cast<int> ((record->size() - sequenceStart) / 4));
        else
            arpeggiator.setSequence (nullptr, 0);
    }

    if (seedRequest.exchange (false, std::memory_order_acquire))
        ::seedRandom (seedValue.load (std::memory_order_relaxed));

    // The host's requests to free voices.
    allocator.applyFreeRequests();

    // Host automation of the quick-edit controls that could not be applied on arrival.
    applyPendingControls();

    controllers.dynamics = shared.dynamics;
    controllers.basePitchOffset = globalParams.basePitchOffset();
    controllers.totalPitchOffset = controllers.basePitchOffset + controllers.bendSemitones * 0.057762265f;
}

void Morrow::clearChannels (float* const* channels, int offset, int n) const noexcept
{
    if (channels == nullptr || n <= 0)
        return;
    for (int c = 0; c < 2; ++c)
        if (channels[c] != nullptr)
            std::fill (channels[c] + offset, channels[c] + offset + n, 0.0f);
}

bool Morrow::render (float* const* channels, int numSamples, double position)
{
    if (numSamples <= 0)
        return true;

    writer.fade().noteBlock();
    AudioScope scope (*this);
    if (! scope.entered())
    {
        // A writer is rebuilding the engine: this block is silent, its timed events move on with time, and
        // the next block fades in.
        clearChannels (channels, 0, numSamples);
        ring.rebase (numSamples);
        writer.fade().cut();
        return true;
    }

    if (preparedBlockSize <= 0 || buses[0] == nullptr || ! globalLfos.isPrepared())
    {
        clearChannels (channels, 0, numSamples);
        ring.rebase (numSamples);
        return true;
    }

    // Buses and tables hold the prepared block size: larger host blocks render in pieces.
    const double samplesBeat = timing.beatsPerSample.load (std::memory_order_relaxed);
    for (int start = 0; start < numSamples; start += preparedBlockSize)
    {
        const int n = std::min (preparedBlockSize, numSamples - start);
        renderChunk (channels, start, n, position + start * samplesBeat);
    }
    writer.fade().apply (channels, numSamples, timing.samplePeriod() / rebuildFadeSeconds);
    return true;
}

void Morrow::renderChunk (float* const* channels, int channelOffset, int n, double position)
{
    const double samplesBeat = timing.beatsPerSample.load (std::memory_order_relaxed);
    int done = 0;
    std::int32_t next = ring.nextOffset();
    for (;;)
    {
        const int end = static_cast<int> (std::min<std::int32_t> (n, next));
        if (done < end)
        {
            renderSpan (channels, channelOffset + done, end - done, position + done * samplesBeat);
            done = end;
        }
        if (next >= n || ring.isEmpty())
            break;

        // Events at the same offset apply in arrival order with no sub-block between them.
        const TimedEventRing::Event event = ring.front();
        ring.pop();
        notes.setStartsNow (true);
        handleMidiEvent (event.bytes, event.length, false);
        notes.setStartsNow (false);
        next = ring.nextOffset();
    }
    ring.rebase (n);
}

void Morrow::renderSpan (float* const* channels, int channelOffset, int length, double position)
{
    const double samplesBeat = timing.beatsPerSample.load (std::memory_order_relaxed);
    std::uint8_t bytes[4] = {};
    int done = 0;
    int gap = arpeggiator.samplesToNextEvent (length, position, bytes);
    for (int events = 0; gap < length - done && events < maximumArpeggiatorEventsPerSpan; ++events)
    {
        if (gap > 0)
        {
            renderSubBlock (channels, gap, position + done * samplesBeat, channelOffset + done);
            done += gap;
        }
        handleMidiEvent (bytes, 4, true);
        gap = arpeggiator.samplesToNextEvent (length - done, position + done * samplesBeat, bytes);
    }
    if (done < length)
        renderSubBlock (channels, length - done, position + done * samplesBeat, channelOffset + done);
}

void Morrow::fillGlobalLfoTable (int n)
{
    const double bpm = timing.tempo.load (std::memory_order_relaxed);
    float rates[2];
    for (int l = 0; l < 2; ++l)
        rates[l] = followsTempo (globalParams.lfoMode (l)) ? static_cast<float> (bpm) * globalParams.lfoPhaseRate (l)
                                                           : globalParams.lfoFreeRate (l);
    globalLfos.fill (n, rates);
}

bool Morrow::renderSubBlock (float* const* channels, int n, double position, int offset)
{
    // Idle: nothing sounds and nothing will until the next MIDI event; the host's span is cleared.
    if (idle.load (std::memory_order_relaxed))
    {
        masterLevel.jumpTo (globalParams.masterTarget());
        clearChannels (channels, offset, n);
        return true;
    }

    float* const mix = startSubBlock (n);
    const PanLawGains pan = masterPanLaw (masterPan, masterGain);
    fillGlobalLfoTable (n);
    bool silent = true;
    const int inUse = partsInUse.load (std::memory_order_relaxed);
    subBlockEffectParts = effectParts.effectKind.load();
    subBlockPartsWithEffect = subBlockEffectParts & effectParts.holdsEffect.load();
    subBlockGuardOnlyParts = subBlockEffectParts & ~(subBlockPartsWithEffect | effectParts.sendsOutput.load());
    renderVoicesAndWalk (inUse, n, position, silent);
    if (busWritten[1] != 0)
    {
        // The effect-output bus joins the mix.
        addFrames (mix, buses[1], n);
        busWritten[1] = 0;
    }
    renderProgramTail (inUse, mix, n, position, pan, silent);
    writeOutput (mix, channels, n, offset);
    finishSubBlock (n, silent);
    return silent;
}

float* Morrow::startSubBlock (int n)
{
    // Only what was written since the last clearing is cleared: the buses that no part feeds stay untouched.
    for (int k = 0; k < MixBuses::busCount; ++k)
    {
        clearFrames (buses[k], busFramesToClear[k]);
        busFramesToClear[k] = 0;
    }
    noteBusWritten (0, n);
    controllers.smooth (
        std::min (1.0f, static_cast<float> (n) * timing.smoothingPerSample.load (std::memory_order_relaxed)));
    float* const mix = buses[0];
    mix[0] += denormalGuard;
    mix[1] += denormalGuard;
    return mix;
}

void Morrow::renderVoicesAndWalk (int inUse, int n, double position, bool& silent)
{
    // First phase: voices in part order, each after the walk elements below its part.
    float* const mix = buses[0];
    int walk = 1;
    const int count = allocator.activeCount();
    for (int a = 0; a < count; ++a)
    {
        const int part = allocator.slotAt (a)->part;
        while (walk < inUse && walk < part)
        {
            runWalkElement (walk, n, position, true, silent);
            walk = partWalk.next (walk);
        }
        // Voices with no walk element between them render together.
        int group = 1;
        while (group < MorrowVoice::maxGroup && a + group < count
               && ! (walk < inUse && walk < allocator.slotAt (a + group)->part))
            ++group;
        if (renderVoiceGroup (a, group, mix, n))
            silent = false;
        a += group - 1;
    }

    // Second phase: the rest of the walk.
    while (walk < inUse)
    {
        runWalkElement (walk, n, position, false, silent);
        walk = partWalk.next (walk);
    }
}

void Morrow::renderProgramTail (int inUse, float* mix, int n, double position, const PanLawGains& pan, bool& silent)
{
    const int type = programType.load (std::memory_order_relaxed);
    if (type == program_type::layered)
    {
        for (int l = inUse; l <= 59; ++l)
            runTailElement (l, mix, n, position, silent);
        scaleFrames (mix, n, pan.left, pan.right);
    }
    else if (type == program_type::layeredWithSends)
    {
        for (int l = inUse; l <= 54; ++l)
            runTailElement (l, mix, n, position, silent);
        const bool first = globalParams.insertsFirst();
        if (first)
            for (int l = 56; l <= 59; ++l)
                runTailElement (l, mix, n, position, silent);
        scaleFrames (mix, n, pan.left, pan.right);
        renderSendEffects (mix, n, position, silent);
        if (! first)
            for (int l = 56; l <= 59; ++l)
                runTailElement (l, mix, n, position, silent);
    }
    else
    {
        scaleFrames (mix, n, pan.left, pan.right);
    }
}

void Morrow::renderSendEffects (float* mix, int n, double position, bool& silent)
{
    // The send effects of parts 61-64 each render their bus into the mix; the second send also takes the
    // first's bus at the send-feed level.
    const float feedTarget = globalParams.sendFeedLevel();
    const float feedSmoothing = timing.sendSmoothing.load (std::memory_order_relaxed);
    for (int k = 0; k < 4; ++k)
    {
        MorrowElement& e = element (60 + k);
        MorFX* fx = e.insertEffect();
        if (fx == nullptr || e.settings().get (PartInt::muted) != 0)
            continue;
        float* send = buses[5 + k];
        noteBusWritten (5 + k, n);
        if (k == 1)
            for (int j = 0; j < n; ++j)
            {
                sendFeed += (feedTarget - sendFeed) * feedSmoothing;
                send[2 * j] += sendFeed * buses[5][2 * j];
                send[2 * j + 1] += sendFeed * buses[5][2 * j + 1];
            }
        fx->process (send, n, position, &silent);
        addFrames (mix, send, n);
        busWritten[5 + k] = 0;
    }
}

void Morrow::writeOutput (const float* mix, float* const* channels, int n, int offset)
{
    // The master output through the gliding level; the host's channels are overwritten.
    masterLevel.moveTo (globalParams.masterTarget());
    writeMasterOutput (mix, n, masterLevel, channels == nullptr ? nullptr : channels[0],
                       channels == nullptr ? nullptr : channels[1], offset);
    busWritten[0] = 0;
}

void Morrow::finishSubBlock (int n, bool silent)
{
    // Voice upkeep, held-key ages, loudness estimates; the engine idles once nothing sounds.
    retireSilentVoices();
    notes.router().age (n);
    idle.store (silent && ! arpeggiator.isRunning(), std::memory_order_relaxed);
}

void Morrow::runWalkElement (int index, int n, double position, bool firstPhase, bool& silent)
{
    // Parts that are not Effect parts are passed over, and those that would only add the guard add it, without
    // touching the part.
    if (! PartBitWord::holds (subBlockEffectParts, index))
        return;
    float* const mix = buses[0];
    if (PartBitWord::holds (subBlockGuardOnlyParts, index))
    {
        mix[0] += denormalGuard;
        mix[1] += denormalGuard;
        return;
    }
    MorrowElement& e = element (index);
    if (e.kind() != MorrowElement::effectKind)
        return;
    mix[0] += denormalGuard;
    mix[1] += denormalGuard;

    const PartSettings& s = e.settings();
    if (MorFX* fx = e.insertEffect(); fx != nullptr && s.get (PartInt::muted) == 0)
        fx->process (mix, n, position, &silent);

    const int outputMode = s.get (PartInt::outputMode);
    if (outputMode == 0 || (! firstPhase && silent))
        return;

    const int b = globalParams.effectBus();
    if (b > 0 && b < MixBuses::busCount)
    {
        const float level = s.get (PartFloat::level);
        const float p = s.get (PartFloat::pan);
        const float left = 4.0f * level * (1.0f - p);
        const float right = 4.0f * level * p;
        float* out = buses[b];
        for (int j = 0; j < n; ++j)
        {
            out[2 * j] += left * mix[2 * j];
            out[2 * j + 1] += right * mix[2 * j + 1];
        }
        busWritten[b] = 1;
        noteBusWritten (b, n);
    }
    for (int k = 0; k < 4; ++k)
    {
        const float amount = globalParams.sendLevel (k) * s.get (nthSetting (PartFloat::sendGain1, k));
        if (amount > sendThreshold)
        {
            busWritten[5 + k] = 1;
            noteBusWritten (5 + k, n);
            float* send = buses[5 + k];
            const float gain = amount * sendGain;
            for (int i = 0; i < 2 * n; ++i)
                send[i] += gain * mix[i];
            silent = false;
        }
    }
    if (outputMode > 1)
    {
        clearFrames (mix, n);
        mix[0] = denormalGuard;
        mix[1] = denormalGuard;
    }
}

void Morrow::runTailElement (int index, float* bus, int n, double position, bool& silent)
{
    if (! PartBitWord::holds (subBlockPartsWithEffect, index))
        return;
    MorrowElement& e = element (index);
    if (e.kind() != MorrowElement::effectKind || e.settings().get (PartInt::muted) != 0)
        return;
    if (MorFX* fx = e.insertEffect())
        fx->process (bus, n, position, &silent);
}
