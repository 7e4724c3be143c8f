// Held keys across changes of the parts: when a part starts or stops playing keys (it is muted or unmuted,
// its key range moves, its kind changes) or moves to another octave while keys are held or the pedal holds
// them, the keys follow it. The audio side notices the change itself, at the start of a section.
#include "engine/core/MorrowNotes.h"

#include "engine/ProgramType.h"
#include "engine/core/GlobalParameters.h"
#include "engine/core/MorrowControllers.h"
#include "engine/parts/MorrowElement.h"
#include "engine/parts/TriggerCondition.h"
#include "engine/voices/MorrowVoice.h"

#include <algorithm>
#include <utility>

bool MorrowNotes::followCoverageChanges()
{
    // Notes wait while content settles after a patch load, and so do the keys' starts here.
    if (links.contentGate.load (std::memory_order_relaxed) >= 0)
        return false;
    coverageSeen = links.coverageVersion.current();
    const bool restrike = std::exchange (restrikePending, false);
    const bool keysSound = noteRouter.count() > 0 || noteRouter.anyHeldByPedal();
    const int used = inUse();

    // The voices start before the render that follows, as those of a timed event do.
    const bool startedNow = startsNow;
    startsNow = true;
    bool started = false;
    for (int p = 0; p < partCount; ++p)
    {
        PartCoverage& seen = coverage[static_cast<std::size_t> (p)];
        const MorrowElement& part = element (p);
        // The stamp first: a change published after it is read moves it again, and the next look takes it.
        const std::uint32_t stamp = part.coverageStamp();
        if (stamp == seen.stamp && ! restrike)
            continue;
        const PartCoverage now { stamp, part.coveredNotes(), part.settings().get (PartInt::octaveSemitones) };
        const PartCoverage before = std::exchange (seen, now);
        const bool changed = restrike || ! (now.notes == before.notes) || now.octave != before.octave;
        if (changed && keysSound && p < used)
            started = followPart (p, before, now, restrike) || started;
    }
    startsNow = startedNow;
    return started;
}

int MorrowNotes::noteOfKey (int key) const noexcept
{
    return std::clamp (key + links.globalParams.transpose(), 0, 127);
}

bool MorrowNotes::followPart (int p, const PartCoverage& before, const PartCoverage& now, bool restrike)
{
    const int mono = element (p).settings().get (PartInt::monoMode);
    if (mono != 0 && links.programType.load (std::memory_order_relaxed) != program_type::legato)
        return followMonoPart (p, now, restrike);

    // 1. The part's voices of keys it no longer plays, or that it took at another octave, are released.
    for (int a = 0; a < links.allocator.activeCount(); ++a)
    {
        const VoiceSlot& slot = *links.allocator.slotAt (a);
        if (slot.part != p || slot.keyState == 0)
            continue;
        if (slot.octave == now.octave && now.notes.holds (noteOfKey (slot.key)))
            continue;
        releasePartVoice (p, a);
    }

    // 2. The keys it plays now and did not before (every key it plays at a new octave) start, unless a voice
    // of the part holds the key already (a note-on after the change). After a patch load every key it plays
    // starts again, and the voice that held it before is released once the new one has started (a part
    // whose content is not there yet keeps the old voice).
    const bool everyKey = restrike || before.octave != now.octave;
    bool started = false;
    const auto follow = [&] (int key, bool byPedal)
    {
        const int note = noteOfKey (key);
        if (! now.notes.holds (note) || (! everyKey && before.notes.holds (note))
            || (! restrike && partHoldsKey (p, key, now.octave)))
            return;
        VoiceSlot* earlier[voiceCount];
        int earlierSerial[voiceCount];
        int earlierCount = 0;
        if (restrike)
            for (int a = 0; a < links.allocator.activeCount(); ++a)
            {
                VoiceSlot& slot = *links.allocator.slotAt (a);
                if (slot.part == p && slot.key == key && slot.keyState != 0)
                {
                    earlierSerial[earlierCount] = voiceOf (slot).bookkeeping.serial;
                    earlier[earlierCount++] = &slot;
                }
            }
        const int serialBefore = noteStartSerial;
        started = startHeldKey (p, key, byPedal) || started;
        if (noteStartSerial == serialBefore)
            return;
        for (int i = 0; i < earlierCount; ++i)
        {
            VoiceSlot& slot = *earlier[i];
            if (links.allocator.indexOf (&slot) >= 0 && slot.keyState != 0
                && voiceOf (slot).bookkeeping.serial == earlierSerial[i])
                endHeldVoice (slot, slot.keyState, 0);
        }
    };
    for (int i = 0; i < noteRouter.count(); ++i)
        follow (noteRouter.keyAt (i), false);
    noteRouter.forEachHeldByPedal ([&] (int key) { follow (key, true); });
    return started;
}

bool MorrowNotes::followMonoPart (int p, const PartCoverage& now, bool restrike)
{
    // A mono part plays the key a note-on would pick among the held keys it plays now.
    const int mono = element (p).settings().get (PartInt::monoMode);
    const int pick = noteRouter.pickMonoKey (
        mono, [&] (int key) { return links.globalParams.keyScaling (key) != 0 && now.notes.holds (noteOfKey (key)); });

    int playing = -1, playingOctave = 0;
    bool partSounds = false;
    for (int a = 0; a < links.allocator.activeCount(); ++a)
    {
        const VoiceSlot& slot = *links.allocator.slotAt (a);
        if (slot.part != p)
            continue;
        partSounds = true;
        if (slot.keyState != 0)
        {
            playing = slot.key;
            playingOctave = slot.octave;
        }
    }
    if (pick >= 0 && pick == playing && playingOctave == now.octave && ! restrike)
        return false;

    int accepted = 0;
    const int velocity = pick >= 0 ? noteRouter.velocityOf (pick) : 0;
    const float level = pick >= 0 ? static_cast<float> (links.globalParams.keyScaling (pick))
                                        * static_cast<float> (links.globalParams.velocityScaling (velocity)) * 1e-8f
                                  : 0.0f;
    if (level != 0.0f && ! links.globalParams.engineMute())
        accepted = element (p).prepareTrigger (pick + links.globalParams.transpose(), velocity, triggerFlags(),
                                               partSounds ? 1 : 0);
    if (accepted == 0)
    {
        for (int a = 0; a < links.allocator.activeCount(); ++a)
            if (links.allocator.slotAt (a)->part == p && links.allocator.slotAt (a)->keyState != 0)
                releasePartVoice (p, a);
        return false;
    }
    // As a note-on of the key: the part's voices re-pitched or released, its stack started.
    noteForMonoPart (p, pick, velocity, noteRouter.fineCentsOf (pick), level * static_cast<float> (accepted) * 1e-8f, 0);
    return true;
}

void MorrowNotes::releasePartVoice (int p, int activeIndex)
{
    // A muted part ends its voices with its mute fade; otherwise the key is released as when it is lifted.
    VoiceSlot& slot = *links.allocator.slotAt (activeIndex);
    if (element (p).settings().get (PartInt::muted) != 0)
        links.allocator.release (activeIndex);
    else
        endHeldVoice (slot, slot.keyState, 0);
}

int MorrowNotes::triggerFlags() const noexcept
{
    // The flags of a note-on struck now (the note count is that of the next note).
    return ((links.noteCounter & 1) != 0 ? note_trigger_flag::oddNoteCount : 0)
           | (links.controllers.modWheelTarget > 0.5f ? note_trigger_flag::modWheelUp : 0)
           | (links.controllers.sustainDown ? note_trigger_flag::sustainDown : 0);
}

bool MorrowNotes::startHeldKey (int p, int key, bool byPedal)
{
    // As a note-on of the key to this part alone, with the key's velocity and fine pitch; a key the pedal
    // holds stays held by it.
    const int velocity = noteRouter.velocityOf (key);
    const float level = static_cast<float> (links.globalParams.keyScaling (key))
                        * static_cast<float> (links.globalParams.velocityScaling (velocity)) * 1e-8f;
    if (level == 0.0f || links.globalParams.engineMute())
        return false;
    const int accepted = element (p).prepareTrigger (key + links.globalParams.transpose(), velocity, triggerFlags(), 0);
    if (accepted == 0)
        return false;
    noteForPolyPart (p, key, noteRouter.fineCentsOf (key), velocity, level * static_cast<float> (accepted) * 1e-8f, 0,
                     LegatoSource { -1, velocity, -200.0f }, -200.0f);
    if (byPedal)
        for (int a = 0; a < links.allocator.activeCount(); ++a)
        {
            VoiceSlot& slot = *links.allocator.slotAt (a);
            if (slot.part == p && slot.keyState == key)
                slot.keyState = sustainedKey;
        }
    return true;
}

bool MorrowNotes::partHoldsKey (int p, int key, int octave) const noexcept
{
    for (int a = 0; a < links.allocator.activeCount(); ++a)
    {
        const VoiceSlot& slot = *links.allocator.slotAt (a);
        if (slot.part == p && slot.key == key && slot.octave == octave
            && (slot.keyState == key || slot.keyState == sustainedKey))
            return true;
    }
    return false;
}
