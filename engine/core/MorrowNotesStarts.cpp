// Voice starts: the note-start queue, the engine's steps of a voice start (global LFO restarts, tuning,
// velocity and the start delay) and the re-pitch of a sounding voice.
#include "engine/core/MorrowNotes.h"

#include "dsp/common/Curves.h"
#include "dsp/common/MorrowLfo.h"
#include "dsp/common/Random.h"
#include "dsp/common/SyncDivisions.h"
#include "engine/core/EngineTiming.h"
#include "engine/core/GlobalLfoMode.h"
#include "engine/core/GlobalParameters.h"
#include "engine/core/MorrowControllers.h"
#include "engine/parts/MorrowElement.h"
#include "engine/parts/NoteDelayMode.h"
#include "engine/voices/MorrowVoice.h"

#include <algorithm>
#include <cmath>

namespace
{
// The highest percussion level among the organ voices other than `starting` whose keys are still held
// (or sustained), or -1 when there is none: a single-trigger percussion takes it over.
float highestHeldOrganPercussion (const MorrowVoice* voices, int count, const MorrowVoice& starting) noexcept
{
    float highest = -1.0f;
    for (int i = 0; i < count; ++i)
    {
        const MorrowVoice& o = voices[i];
        if (&o == &starting || o.startPending || o.state != voice_state::sounding || o.renderKind != voice_kind::drawbar
            || o.kinds.organ.data == nullptr || ! std::isfinite (o.kinds.organ.percussionLevel))
            continue;
        highest = std::max (highest, o.kinds.organ.percussionLevel);
    }
    return highest;
}

// Entry i of a tuning table of `count` entries for a key: clamped for tables above 100 entries, else
// wrapped (a key below the base takes an entry from the end).
int tuningIndex (int key, int base, int count)
{
    const int i = key - base;
    if (count > 100)
        return std::clamp (i, 0, count - 1);
    return ((i % count) + count) % count;
}

// The cents of a loaded tuning table for a key, or 0 without a table.
float tuningTableCents (const ContentBlock* table, int key, int base)
{
    std::int32_t count = 0;
    if (table == nullptr || ! table->readAt (0, count) || count < 1 || count > 128)
        return 0.0f;
    float cents = 0.0f;
    if (! table->readAt (4 + 4 * static_cast<std::size_t> (tuningIndex (key, base, count)), cents)
        || ! std::isfinite (cents))
        return 0.0f;
    return cents;
}
} // namespace

void MorrowNotes::noteOnForPart (int key, int fine, int velocity, float level, int p, VoiceSlot* slot, int unison,
                                 int offset, LegatoStart legato)
{
    ++noteStartSerial;
    MorrowElement& part = element (p);
    slot->part = static_cast<std::int8_t> (p);
    slot->chokeGroup = part.settings().get (PartInt::muteCondition);
    slot->key = static_cast<std::int8_t> (key);
    slot->keyState = static_cast<std::uint8_t> (key);
    slot->octave = static_cast<std::int8_t> (part.settings().get (PartInt::octaveSemitones));
    slot->releaseAfterStart = 0;
    MorrowVoice& v = voiceOf (*slot);
    v.claim (part, velocity, links.noteCounter, noteStartSerial);

    const QueuedStart start { noteStartSerial, key, fine, velocity, level, p, slot, unison, offset, legato };
    if (startsNow)
    {
        startVoice (start);
        return;
    }
    noteQueue[static_cast<std::size_t> ((queueHead + queueCount) % noteQueueCapacity)] = start;
    ++queueCount;
    v.startPending = true;
    slot->queuedOffset = offset;
}

void MorrowNotes::startQueued()
{
    while (queueCount > 0)
    {
        const QueuedStart start = noteQueue[static_cast<std::size_t> (queueHead)];
        queueHead = (queueHead + 1) % noteQueueCapacity;
        --queueCount;
        startVoice (start);
    }
}

float MorrowNotes::tuningCents (int key) const noexcept
{
    using G = GlobalParameterId;
    const ContentHandle* handle1 = links.tuningHandle[0].load (std::memory_order_acquire);
    const ContentHandle* handle2 = links.tuningHandle[1].load (std::memory_order_acquire);
    const ContentBlock* table1 = handle1 != nullptr ? handle1->load (std::memory_order_acquire) : nullptr;
    const ContentBlock* table2 = handle2 != nullptr ? handle2->load (std::memory_order_acquire) : nullptr;
    const float bend = links.globalParams.get (G::tuning1Depth) - 0.5f;
    const float depth = 16.0f * std::fabs (bend) * bend;
    const int base1 = static_cast<int> (24.0f * links.globalParams.get (G::tuning1BaseKey) + 0.5f) - 12;
    const int base2 = static_cast<int> (24.0f * links.globalParams.get (G::tuning2BaseKey) + 0.5f) - 12;
    return depth * tuningTableCents (table1, key, base1) + tuningTableCents (table2, key, base2);
}

void MorrowNotes::startVoice (const QueuedStart& start)
{
    VoiceSlot& slot = *start.slot;
    MorrowVoice& v = voiceOf (slot);

    // A voice reused meanwhile skips the start.
    if (v.bookkeeping.serial != start.serial)
        return;
    v.startPending = false;

    const int held = noteRouter.count();
    restartGlobalLfos (held);
    MorrowElement& part = element (start.part);
    const VoiceStartRequest request = startRequest (start, part.settings());

    // The voice side of the start.
    startContext.firstPart = &element (0);
    startContext.transpose = links.globalParams.transpose();
    startContext.sustain = links.controllers.sustainDown ? 1.0f : 0.0f;
    startContext.pressure = links.controllers.pressureTarget;
    startContext.softPedal = links.controllers.softPedalDown ? 1.0f : 0.0f;
    startContext.engineGlideMode = links.globalParams.portamentoMode();
    startContext.programType = links.programType.load (std::memory_order_relaxed);
    startContext.heldKeyCount = held;
    startContext.sampleRate = links.timing.sampleRate();
    startContext.samplePeriod = links.timing.samplePeriod();
    startContext.organSetting = links.globalParams.get (GlobalParameterId::organSetting);
    startContext.heldOrganPercussion = highestHeldOrganPercussion (links.voices, voiceCount, v);
    if (! v.start (part, startContext, request))
    {
        // No usable content for this note: the claimed voice plays nothing and is retired after the block
        // instead of waiting for an envelope that never runs.
        v.state = voice_state::finished;
        v.envelopes.ampEnv.level = 0.0f;
        return;
    }
    links.allocator.setItemInUse (slot.voice, static_cast<std::uint32_t> (v.bookkeeping.contentKey));

    // A note-off that came while the start waited in the queue ends the note after its length.
    if (slot.releaseAfterStart > 0)
    {
        v.releaseCountdown = slot.releaseAfterStart;
        slot.releaseAfterStart = 0;
    }
    links.allocator.updateLoudness();
}

void MorrowNotes::restartGlobalLfos (int held)
{
    for (int l = 0; l < 2; ++l)
    {
        using M = GlobalLfoMode;
        const auto mode = static_cast<M> (links.globalParams.lfoMode (l));
        // LFO 1 restarts with every note in "Tempo + Note", LFO 2 only with a note that starts alone.
        const bool restart = l == 0
                                 ? ((mode == M::firstNote && held <= 1) || mode == M::eachNote || mode == M::tempoAndNote)
                                 : (mode == M::eachNote
                                    || ((mode == M::firstNote || mode == M::tempoAndNote) && held <= 1));
        if (! restart)
            continue;
        const float phase = links.globalParams.get (l == 0 ? GlobalParameterId::lfo1Phase : GlobalParameterId::lfo2Phase);
        links.globalLfo[l].start (phase > 0.9f ? randomUnipolar() : phase * 1.1111f, links.globalParams.lfoWaveform (l));
    }
}

VoiceStartRequest MorrowNotes::startRequest (const QueuedStart& start, const PartSettings& s) const
{
    // Tuning, velocity and the start delay.
    VoiceStartRequest request;
    request.serial = start.serial;
    request.key = start.key;
    request.fineCents = start.fine;
    request.tuningCents = tuningCents (start.key);
    {
        const ContentHandle* handle = links.tuningHandle[0].load (std::memory_order_acquire);
        const ContentBlock* table = handle != nullptr ? handle->load (std::memory_order_acquire) : nullptr;
        const int base = static_cast<int> (24.0f * links.globalParams.get (GlobalParameterId::tuning1BaseKey) + 0.5f)
                         - 12;
        request.tuningOffset = tuningTableCents (table, start.key, base) * 0.01f;
    }
    request.midiVelocity = start.velocity;
    request.velocity = s.get (PartInt::receiveVelocity) != 0 ? static_cast<float> (start.velocity - 1) * 0.015873f - 1.0f
                                                             : 0.0f;
    request.gain = start.level;
    request.unisonIndex = start.unison;
    request.legato = start.legato.legato;
    request.legatoVelocity = start.legato.velocity;
    request.legatoStartNote = start.legato.startNote;
    request.startDelay = startDelay (start, s, request.velocity);
    return request;
}

int MorrowNotes::startDelay (const QueuedStart& start, const PartSettings& s, float velocity) const
{
    // The part's note delay in samples from the block start: by time (with its random share and velocity
    // response), by tempo, or -1 to wait for the note-off.
    int delay = start.offset;
    switch (static_cast<NoteDelayMode> (s.get (PartInt::delayMode)))
    {
        case NoteDelayMode::time:
        {
            const float t = timeFromValue (s.get (PartFloat::delayTime));
            float d = t + randomBipolar() * t * s.get (PartFloat::randomDelay);
            d = (d - d * s.get (PartFloat::velocityToDelay) * velocity) * links.timing.sampleRate();
            if (d >= 0.0f && std::isfinite (d))
                delay = start.offset + static_cast<int> (std::min (d, 1.0e8f));
            break;
        }
        case NoteDelayMode::tempo:
        {
            const double perSample = syncDivisionFactor (1.0f - s.get (PartFloat::delayTime))
                                     * links.timing.beatsPerSample.load (std::memory_order_relaxed);
            if (perSample > 0.0)
                delay = start.offset + static_cast<int> (std::min (1.0 / perSample, 1.0e8));
            break;
        }
        case NoteDelayMode::noteOff: delay = -1; break; // waits for the note-off
        default: break;
    }
    return delay;
}

void MorrowNotes::retargetVoice (int key, int fine, int velocity, VoiceSlot& slot, int mode, int offset)
{
    slot.key = static_cast<std::int8_t> (key);
    slot.keyState = static_cast<std::uint8_t> (key);
    slot.octave = static_cast<std::int8_t> (element (slot.part).settings().get (PartInt::octaveSemitones));
    MorrowVoice& v = voiceOf (slot);
    v.repitchCountdown = std::max (0, offset);
    v.pending.cents = fine;
    v.pending.velocity = velocity;
    v.pending.mode = mode;
    v.pending.engineGlideMode = links.globalParams.portamentoMode();
    v.pending.sustain = links.controllers.sustainDown ? 1 : 0;
    v.pending.pressure = links.controllers.pressureTarget;
    v.pending.softPedal = links.controllers.softPedalDown ? 1.0f : 0.0f;
    v.pending.noteCounter = links.noteCounter;
    v.pending.note = static_cast<float> (key + links.globalParams.transpose());
    v.releaseCountdown = 0;
}
