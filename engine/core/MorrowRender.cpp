// Rendering: host blocks cut at timed and arpeggiator events into sub-blocks, each mixed by the sub-block
// mixer; the requests other threads left for the audio side.
#include "engine/core/Morrow.h"

#include "dsp/common/RarePath.h"
#include "dsp/effects/MorFX.h"
#include "engine/MidiMessageNames.h"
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
constexpr int maximumArpeggiatorEventsPerSpan = 256;
} // namespace

void Morrow::applyAudioRequests()
{
    // Nearly every block finds nothing asked: what it would do is kept out of the block's code.
    if (AudioSideRequests::Tempo tempo; audioRequests.takeTempo (tempo))
    {
        rare_path::taken();
        applyTempo (tempo.bpm, tempo.beatsPerSample, tempo.songPosition, tempo.reference, tempo.flags);
    }

    for (int l = 0; l < 2; ++l)
        if (float phase = 0.0f; globalParams.takeLfoRestart (l, phase))
        {
            rare_path::taken();
            globalLfos.lfos()[l].start (phase, globalParams.lfoWaveform (l));
        }

    // The arpeggiator follows the phrase record it was given; a replaced record is detached here before
    // the writer may delete it.
    if (const ContentBlock* record = nullptr; phrases.takeSequenceChange (record))
    {
        rare_path::taken();
        constexpr std::size_t sequenceStart = 124 * 4;
        if (record != nullptr && record->size() > sequenceStart)
            arpeggiator.setSequence (reinterpret_cast<const std::int32_t*> (record->data() + sequenceStart),
                                     static_cast<int> ((record->size() - sequenceStart) / 4));
        else
            arpeggiator.setSequence (nullptr, 0);
    }

    if (std::uint32_t seed = 0; audioRequests.takeSeed (seed))
    {
        rare_path::taken();
        randomSource->seed (seed);
    }

    // The host's requests to free voices.
    allocator.applyFreeRequests();

    // Host automation of the quick-edit controls that could not be applied on arrival.
    if (writer.pendingWrites().hasAny())
    {
        rare_path::taken();
        writer.pendingWrites().drainPart (PendingParameterWrites::controlSlot,
                                          [this] (int row, float value)
                                          {
                                              if (! controls.tryApplyOnAudioSide (ControlTable::firstId + row, value))
                                                  recordPendingWrite (PendingParameterWrites::controlSlot, row, value);
                                          });
    }

    controllers.dynamics = shared.dynamics;
    controllers.basePitchOffset = globalParams.basePitchOffset();
    controllers.totalPitchOffset = controllers.basePitchOffset + controllers.bendSemitones * 0.057762265f;

    // Held keys follow the parts whose coverage changed (section switches, key ranges, octaves, patch loads).
    if (notes.followCoverage())
        idle.store (false, std::memory_order_relaxed);
}

bool Morrow::render (float* const* channels, int numSamples, double position)
{
    if (numSamples <= 0)
        return true;

    writer.fade().noteBlock (numSamples, timing.samplePeriod());
    AudioScope scope (*this);
    return renderInSection (scope.entered(), channels, numSamples, position);
}

bool Morrow::renderInSection (bool entered, float* const* channels, int numSamples, double position)
{
    if (! entered)
    {
        rare_path::taken();
        // A writer is rebuilding the engine: this block is silent, its timed events move on with time, and
        // the next block fades in.
        SubBlockMixer::clearChannels (channels, 0, numSamples);
        ring.rebase (numSamples);
        writer.fade().cut();
        return true;
    }

    if (preparedBlockSize <= 0 || ! mixer.hasBuses() || ! globalLfos.isPrepared())
    {
        rare_path::taken();
        SubBlockMixer::clearChannels (channels, 0, numSamples);
        ring.rebase (numSamples);
        writer.fade().silentBlock();
        return true;
    }

    // Buses and tables hold the prepared block size: larger host blocks render in pieces.
    const double samplesBeat = timing.beatsPerSample.load (std::memory_order_relaxed);
    for (int start = 0; start < numSamples; start += preparedBlockSize)
    {
        const int n = std::min (preparedBlockSize, numSamples - start);
        renderChunk (channels, start, n, position + start * samplesBeat);
    }
    writer.fade().apply (channels, numSamples, timing.samplePeriod() / RebuildFade::fadeSeconds);
    return true;
}

void Morrow::noteSilentBlock (int numSamples) noexcept
{
    writer.fade().noteBlock (numSamples, timing.samplePeriod());
    writer.fade().silentBlock();
}

[[gnu::always_inline]] inline void Morrow::renderChunk (float* const* channels, int channelOffset, int n, double position)
{
    const double samplesBeat = timing.beatsPerSample.load (std::memory_order_relaxed);
    voiceHintsEnd = channelOffset + n;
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

        // Events at the same offset apply in arrival order with no sub-block between them. Not a rare path:
        // the controllers a player moves (wheel, expression, bend) arrive here in most blocks. The mixer's run
        // goes on past those that reach only the voices (whether it may take the next sub-block is asked there).
        const TimedEventRing::Event event = ring.front();
        if (mixer.runIsOpen() && ! reachesOnlyTheVoices (event))
            closeRun (channels);
        ring.pop();
        notes.setStartsNow (true);
        handleMidiEvent (event.bytes, event.length, false);
        notes.setStartsNow (false);
        next = ring.nextOffset();
    }
    closeRun (channels);
    ring.rebase (n);
}

[[gnu::always_inline]] inline void Morrow::renderSpan (float* const* channels, int channelOffset, int length,
                                                       double position)
{
    const double samplesBeat = timing.beatsPerSample.load (std::memory_order_relaxed);
    std::uint8_t bytes[4] = {};
    int done = 0;
    int gap = arpeggiator.samplesToNextEvent (length, position, bytes);
    for (int events = 0; gap < length - done && events < maximumArpeggiatorEventsPerSpan; ++events)
    {
        rare_path::taken();
        if (gap > 0)
        {
            renderSubBlock (channels, gap, position + done * samplesBeat, channelOffset + done);
            done += gap;
        }
        closeRun (channels);
        handleMidiEvent (bytes, 4, true);
        gap = arpeggiator.samplesToNextEvent (length - done, position + done * samplesBeat, bytes);
    }
    if (done < length)
        renderSubBlock (channels, length - done, position + done * samplesBeat, channelOffset + done);
}

// Inline in renderSubBlock, its only caller.
[[gnu::always_inline]] inline void Morrow::finishSubBlock (int n, bool silent)
{
    // Voice upkeep, held-key ages, loudness estimates; the engine idles once nothing sounds (and the effects of
    // sections switched off are clear, which the sub-blocks do). Retiring and the loudness estimates run once a
    // control period's frames have passed: at the end of every sub-block of a control period or more, and once
    // for a run of shorter ones (a block cut by a player's controllers, or a host's small blocks), whose cost
    // does not shrink with their frames. A silent sub-block retires at once, so that an idle engine holds no
    // voice that has ended.
    allocator.followModulationSlots (modulationCells);
    framesSinceVoiceUpkeep += n;
    if (framesSinceVoiceUpkeep >= MorrowVoice::ticksPerUpdate || silent)
    {
        allocator.retireSilent();
        framesSinceVoiceUpkeep = 0;
    }
    notes.router().age (n);
    idle.store (silent && ! arpeggiator.isRunning() && ! mixer.clearsSwitchedOffParts(), std::memory_order_relaxed);
}

bool Morrow::renderSubBlock (float* const* channels, int n, double position, int offset)
{
    // Idle: nothing sounds and nothing will until the next MIDI event; the host's span is cleared.
    if (idle.load (std::memory_order_relaxed))
    {
        closeRun (channels);
        mixer.writeIdle (channels, n, offset);
        return true;
    }

    // The sub-block joins the mixer's open run where it may (the rest of its mixing then runs with the run's),
    // or starts a run of its own.
    const int inUse = program.partsInUse.load (std::memory_order_relaxed);
    if (mixer.runIsOpen() && ! mixer.runMayGrow (inUse))
        closeRun (channels);
    if (! mixer.runIsOpen())
    {
        runOffset = offset;
        runPosition = position;
    }
    mixer.startSubBlock (n);
    controllers.smooth (
        std::min (1.0f, static_cast<float> (n) * timing.smoothingPerSample.load (std::memory_order_relaxed)));
    globalLfos.fill (n, timing.tempo.load (std::memory_order_relaxed), globalParams);
    // The voices' records and sample data are asked for ahead of the reads once a chunk, up to its end: the
    // later sub-blocks of a chunk cut by timed events find them in the cache the first one brought them to (a
    // voice started between them was just written).
    const int hintFrames = std::max (0, voiceHintsEnd - offset);
    voiceHintsEnd = 0;
    bool silent = true;
    mixer.renderVoices (inUse, n, position, silent, hintFrames);
    if (silent)
    {
        // Silent voices: the effects hear the silence of this sub-block on its own, and its upkeep follows
        // what they let out.
        rare_path::taken();
        mixer.finishRunBeforeLast (inUse, runPosition, channels, runOffset);
        mixer.finishRun (inUse, position, silent, channels, offset);
    }
    finishSubBlock (n, silent);
    return silent;
}

void Morrow::closeRun (float* const* channels)
{
    if (! mixer.runIsOpen())
        return;
    bool silent = false;
    mixer.finishRun (program.partsInUse.load (std::memory_order_relaxed), runPosition, silent, channels, runOffset);
}

bool Morrow::reachesOnlyTheVoices (const TimedEventRing::Event& event) const noexcept
{
    const int status = event.bytes[0];
    if (status < midi_status::noteOff || status >= midi_status::system)
        return false;
    const int type = program.type.load (std::memory_order_relaxed);
    switch (status & midi_status::kindMask)
    {
        case midi_status::polyPressure:
        case midi_status::channelPressure: return true;
        case midi_status::pitchBend: return type != program_type::bendSwitch;
        case midi_status::controlChange:
        {
            const int controller = event.bytes[1] & 0x7F;
            if (notes.router().controllerEntry (controller) >= 0)
                return false;
            return controller == midi_controller::breath || controller == midi_controller::expression
                   || (controller == midi_controller::modWheel && type != program_type::modWheelEffect);
        }
        default: return false;
    }
}
