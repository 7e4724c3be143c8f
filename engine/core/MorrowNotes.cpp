// Notes: held keys, note-on across the parts (choke groups, mono and unison stacks, poly re-pitches),
// note-off with sustain and mono returns, the pedals and the all-notes controllers.
#include "engine/core/MorrowNotes.h"

#include "dsp/common/Curves.h"
#include "engine/PitchUnits.h"
#include "engine/ProgramType.h"
#include "engine/core/Arpeggiator.h"
#include "engine/core/EngineTiming.h"
#include "engine/core/GlobalParameters.h"
#include "engine/core/MorrowControllers.h"
#include "engine/core/MorrowOwner.h"
#include "engine/parts/MonoMode.h"
#include "engine/parts/MorrowElement.h"
#include "engine/parts/MorrowSharedState.h"
#include "engine/parts/MuteCondition.h"
#include "engine/parts/TriggerCondition.h"
#include "engine/voices/MorrowVoice.h"

#include <algorithm>
#include <cmath>

namespace
{
using pitch_units::semitone;
// Stored as the shared key pitch while no key is held and the pedal is up.
constexpr float noKeyPitch = -10.0f;
} // namespace

MorrowNotes::MorrowNotes (const Links& engineLinks, VoiceEngineLink& link, const VoiceLfoTable& lfoTable)
    : links (engineLinks)
{
    // What voice starts read of the engine.
    startContext.link = &link;
    // The context receives addresses, not values, so a voice start reads the pitch offsets as they
    // are at that moment. The objects behind them must outlive this one.
    startContext.shared = &links.shared;
    startContext.basePitchOffset = &links.controllers.basePitchOffset;
    startContext.totalPitchOffset = &links.controllers.totalPitchOffset;
    startContext.globalLfo = &lfoTable;
}

MorrowVoice& MorrowNotes::voiceOf (const VoiceSlot& slot) const noexcept
{
    return links.voices[static_cast<std::size_t> (slot.voice)];
}

int MorrowNotes::inUse() const noexcept
{
    // The count is capped at partCount so that loops over the parts in use stay inside the parts
    // array.
    return std::min (links.partsInUse.load (std::memory_order_relaxed), partCount);
}

// --- Held keys ------------------------------------------------------------------------------------------

void MorrowNotes::updateLiveKeyPitch()
{
    // The highest held key sets the pitch. With three keys held it is read as ascendingAt (3), and
    // key 60 with a transpose of -12 gives 48 semitones plus the current pitch offset.
    if (noteRouter.count() > 0)
    {
        const int highest = noteRouter.ascendingAt (noteRouter.count());
        links.shared.keyPitch = static_cast<float> (highest + links.globalParams.transpose()) * semitone
                                + links.controllers.totalPitchOffset;
    }
    else if (! links.controllers.sustainDown)
    {
        // With no key held but the pedal down, this is skipped and the word keeps its last pitch
        // for the voices still sustained.
        links.shared.keyPitch = noKeyPitch;
    }
}

bool MorrowNotes::keyWeighs (const MorrowElement& part, int key) const noexcept
{
    // The part's range is asked with the transposed key, key scaling with the played one. The
    // clamp keeps the range lookup within 0 to 127: key 120 transposed by 12 asks for 127.
    const int transposed = std::clamp (key + links.globalParams.transpose(), 0, 127);
    return links.globalParams.keyScaling (key) != 0 && part.keyRangeGain (transposed) != 0;
}

int MorrowNotes::pickMonoKey (int partIndex, int mode) const noexcept
{
    const MorrowElement& part = element (partIndex);
    // The router applies the mono mode, and the callback tells it which held keys count for this
    // part. Callers take a negative result as no key to play.
    return noteRouter.pickMonoKey (mode, [&] (int key) { return keyWeighs (part, key); });
}

bool MorrowNotes::otherWeightedKeyHeld (const MorrowElement& part, int key) const
{
    for (int i = 0; i < noteRouter.count(); ++i)
    {
        const int held = noteRouter.keyAt (i);
        if (held != key && keyWeighs (part, held))
            return true;
    }
    return false;
}

// --- Note-on --------------------------------------------------------------------------------------------

void MorrowNotes::noteOn (int key, int velocity, int offset, int fine)
{
    // The note is dropped before the router sees it, so it does not count as held either.
    if (links.contentGate.load (std::memory_order_relaxed) >= 0)
        return; // content is settling after a patch load

    // Loaded once so that the choices made in this function agree even if the program type changes
    // meanwhile.
    const int type = links.programType.load (std::memory_order_relaxed);
    if (type == program_type::legato)
        armLegato();
    // The flag is cleared on the active voices first, so that after the part loop it marks just
    // the voices this note started.
    for (int a = 0; a < links.allocator.activeCount(); ++a)
        links.allocator.voiceAt (a).fade.newLegatoVoice = false;

    // The key is registered before the level test below, so a key that sounds nothing still counts
    // as held for the key pitch. The mono checks further down also rely on the router already
    // holding it.
    noteRouter.press (key, offset, fine, velocity);
    updateLiveKeyPitch();

    const float level = static_cast<float> (links.globalParams.keyScaling (key))
                        * static_cast<float> (links.globalParams.velocityScaling (velocity)) * 1e-8f;
    // A silent or muted note leaves before the note counter moves, so it does not disturb the odd
    // and even alternation that the parts are told about.
    if (level == 0.0f || links.globalParams.engineMute())
        return;
    // The value before the increment decides the odd flag: the first note sees 0 and leaves it
    // clear, the second sees 1 and sets it.
    const int counterBefore = links.noteCounter++;
    const LegatoSource legato = type == program_type::legato ? findLegatoSource (key, velocity)
                                                             : LegatoSource { -1, velocity, -200.0f };
    const float glideTarget = legato.candidate >= 0 ? legatoGlideTarget (key, fine, velocity) : -200.0f;

    // The reversed types walk from part index 9 or 5 down to 0, whatever the number of parts in
    // use; the others walk up from 0. The order matters because a part's choke can reach voices
    // that an earlier part started for this same note.
    const int first = type == program_type::reversedTen ? 9 : type == program_type::reversedSix ? 5 : 0;
    const int step = (type == program_type::reversedTen || type == program_type::reversedSix) ? -1 : 1;
    const int end = step < 0 ? -1 : inUse();
    const int transposed = key + links.globalParams.transpose();

    for (int p = first; p != end; p += step)
    {
        MorrowElement& part = element (p);
        const PartSettings& s = part.settings();
        const int mono = s.get (PartInt::monoMode);
        // Whether the part already has an active voice is looked up for mono parts; a poly part is
        // asked as if it had none.
        bool partSounds = false;
        if (mono != 0)
            for (int a = 0; a < links.allocator.activeCount() && ! partSounds; ++a)
                partSounds = links.allocator.slotAt (a)->part == p;

        const int flags = ((counterBefore & 1) != 0 ? note_trigger_flag::oddNoteCount : 0)
                          | (links.controllers.modWheelTarget > 0.5f ? note_trigger_flag::modWheelUp : 0)
                          | (links.controllers.sustainDown ? note_trigger_flag::sustainDown : 0);
        // The part decides whether it plays the note. Zero means no, and any other answer also
        // scales the voice level. The velocity is the legato source's, which equals the played one
        // outside the legato type.
        const int accepted = part.prepareTrigger (transposed, legato.velocity, flags, partSounds ? 1 : 0);
        if (accepted == 0)
            continue;
        const float voiceLevel = level * static_cast<float> (accepted) * 1e-8f;

        // Choking comes before the start, so the part's own new voice is not caught. It also comes
        // before the mono checks, so a mono part that then declines the key has already choked.
        const int choke = s.get (PartInt::muteCondition);
        if (choke != 0 && type != program_type::legato)
            chokeVoices (p, choke, key);

        if (mono != 0 && type != program_type::legato)
        {
            // The new key is already in the router, so a count above 1 means another key is down
            // and the first note keeps the part.
            if (mono == toInt (MonoMode::firstNote) && noteRouter.count() > 1)
                continue;
            // Last-note mode takes each new key. The remaining modes play it when their pick among
            // the held keys is this very key.
            if (mono != toInt (MonoMode::firstNote) && mono != toInt (MonoMode::lastNote) && pickMonoKey (p, mono) != key)
                continue;
            noteForMonoPart (p, key, velocity, fine, voiceLevel, offset);
            continue;
        }
        noteForPolyPart (p, key, fine, velocity, voiceLevel, offset, legato, glideTarget);
    }

    // The held legato voices hand over to the new note.
    if (legato.candidate >= 0)
        takeOverLegatoVoices (key, fine, velocity, offset, glideTarget);
}

void MorrowNotes::chokeVoices (int p, int choke, int key)
{
    // The part's mute condition ends the voices it names: of the same note, of other parts, all of them, or
    // those of its mute group (a poly part's voice of the same key excepted).
    for (int a = 0; a < links.allocator.activeCount(); ++a)
    {
        const VoiceSlot& slot = *links.allocator.slotAt (a);
        bool choked = false;
        switch (static_cast<MuteCondition> (choke))
        {
            case MuteCondition::sameNote: choked = slot.key == key; break;
            case MuteCondition::otherParts: choked = slot.part != p; break;
            case MuteCondition::wholePatch: choked = true; break;
            default: // a mute group
                // The exception asks the mono mode of the part that owns the voice, not of the
                // part that chokes.
                choked = slot.chokeGroup == choke
                         && ! (slot.key == key
                               && element (slot.part).settings().get (PartInt::monoMode) == toInt (MonoMode::poly));
                break;
        }
        if (choked)
            links.allocator.release (a);
    }
}

void MorrowNotes::noteForPolyPart (int p, int key, int fine, int velocity, float level, int offset,
                                   const LegatoSource& legato, float glideTarget)
{
    // A change that forbids legato starts a new epoch; with "Envelope Mode" a voice already playing this key
    // since the epoch is re-pitched instead of doubled.
    if (links.shared.restartMarker == 1.0f)
    {
        // The counter has already moved for this note, so older voices fail the epoch test below.
        // If it now stands at 8, a voice stamped 7 is not re-pitched and the note gets a voice of
        // its own.
        links.shared.restartMarker = 0.0f;
        legatoEpoch = links.noteCounter;
    }
    if (legato.candidate >= 0)
    {
        // One voice continues the legato line from the source's note.
        const LegatoStart start { legato.note > -200.0f, legato.velocity, legatoStartNote (glideTarget, legato.note) };
        // The first field is false when the source has not started yet, its note then being -200.
        // The velocity goes along because startNote uses a nonzero one to mark the voice as new
        // for the takeover.
        startNote (p, key, fine, velocity, level, 0, offset, start);
        lastLegatoKey = key;
        return;
    }
    VoiceSlot* repitch = nullptr;
    // The search does not stop at the first match, so among several voices of this part and key
    // the one with the highest active index is re-pitched.
    if (element (p).settings().get (PartInt::envelopeMode) != 0)
        for (int a = 0; a < links.allocator.activeCount(); ++a)
        {
            VoiceSlot& slot = *links.allocator.slotAt (a);
            if (slot.part == p && slot.key == key && voiceOf (slot).bookkeeping.noteStamp >= legatoEpoch)
                repitch = &slot;
        }
    if (repitch != nullptr)
        retargetVoice (key, fine, velocity, *repitch, 0, offset);
    else
        startNote (p, key, fine, velocity, level, 0, offset);
}

// Fills a stack of unisonCount + 1 voices: voices of the part that may be reused are re-pitched
// first, and the rest are started. With a unison count of 2 and one voice reused, two more start.
void MorrowNotes::noteForMonoPart (int p, int key, int velocity, int fine, float level, int offset)
{
    MorrowElement& part = element (p);
    const PartSettings& s = part.settings();
    const int unisonVoices = s.get (PartInt::unisonCount);
    int remaining = unisonVoices + 1;
    // One bit per unison index in use, so that new voices take the gaps left by the reused ones.
    unsigned takenUnison = 0;

    const int retrigger = s.get (PartInt::legatoRetrigger);
    // Reuse needs the part's legato retrigger setting and no pending restart marker. Otherwise the
    // part's voices are released, the marker is cleared and the whole stack starts afresh.
    if (retrigger != 0 && links.shared.restartMarker < 1.0f)
    {
        // Re-pitch this part's voices, newest first.
        for (int a = links.allocator.activeCount() - 1; a >= 0; --a)
        {
            VoiceSlot& slot = *links.allocator.slotAt (a);
            if (slot.part != p)
                continue;
            const MorrowVoice& v = voiceOf (slot);
            if (v.state == voice_state::finished)
                continue;
            // The stack is complete, so further voices of the part are surplus.
            if (remaining <= 0)
            {
                links.allocator.release (a);
                continue;
            }
            // A voice still held by a key or the pedal follows the retrigger mode. One already in
            // release is reused with mode 0 if "Envelope Mode" is on; otherwise it is released and
            // its place is filled below.
            if (slot.keyState != 0)
                retargetVoice (key, fine, velocity, slot, retrigger, offset);
            else if (s.get (PartInt::envelopeMode) != 0)
                retargetVoice (key, fine, velocity, slot, 0, offset);
            else
            {
                links.allocator.release (a);
                continue;
            }
            if (unisonVoices > 0 && v.bookkeeping.unisonIndex > 0)
                takenUnison |= 1u << v.bookkeeping.unisonIndex;
            --remaining;
        }
    }
    else
    {
        links.shared.restartMarker = 0.0f;
        for (int a = 0; a < links.allocator.activeCount(); ++a)
            if (links.allocator.slotAt (a)->part == p)
                links.allocator.release (a);
    }

    // Every voice of the stack glides from the same pitch.
    const float glideStart = part.glideStartPitch();
    // Each new voice takes the lowest free index from 1 up. With a unison count of 2 and index 2
    // reused, the two new voices get 1 and 3. Without unison the index stays 0.
    for (; remaining > 0; --remaining)
    {
        int unison = 0;
        if (unisonVoices > 0)
        {
            unison = 1;
            while ((takenUnison & (1u << unison)) != 0)
                ++unison;
            takenUnison |= 1u << unison;
        }
        // Set again before each start, so that a start which moves the part's glide pitch does not
        // affect the next voice of the stack.
        part.setGlideStartPitch (glideStart);
        startNote (p, key, fine, velocity, level, unison, offset);
    }
}

void MorrowNotes::startNote (int p, int key, int fine, int velocity, float level, int unison, int offset)
{
    // The default legato start has velocity 0, so the voice is not marked as a new legato voice.
    startNote (p, key, fine, velocity, level, unison, offset, LegatoStart());
}

void MorrowNotes::startNote (int p, int key, int fine, int velocity, float level, int unison, int offset,
                             LegatoStart legato)
{
    // Queue room and the owner's consent are checked before a slot is allocated, so a refusal
    // leaves no slot claimed. A note that fails any of the three is dropped. Notes that start at
    // once need no queue room.
    if (! startsNow && queueCount >= noteQueueCapacity)
        return;
    const int cost = links.allocator.cost (p, false);
    if (! links.owner.mayStartVoice (cost))
        return;
    VoiceSlot* slot = links.allocator.allocate (p, key);
    if (slot == nullptr)
        return;
    slot->cost = cost;
    slot->serial = voiceSerialCounter;
    // Serials run from 0 to voiceCount - 1 and then repeat.
    voiceSerialCounter = (voiceSerialCounter + 1) % voiceCount;
    slot->weight = 1.0f;
    if (links.owner.hasVoiceListener())
        links.owner.voiceStarted (cost);
    noteOnForPart (key, fine, velocity, level, p, slot, unison, offset, legato);
    if (legato.velocity != 0)
        voiceOf (*slot).fade.newLegatoVoice = true; // the takeover of this note skips it
}

// --- Note-off -------------------------------------------------------------------------------------------

void MorrowNotes::noteOff (int key, int offset)
{
    // The router is updated first because the calls below read it: a mono return must not pick the
    // key just lifted, and the key pitch must follow the keys that remain.
    if (noteRouter.lift (key) && pedalHoldsKeys())
        noteRouter.holdByPedal (key);
    updateLiveKeyPitch();
    releaseKeyVoices (key, offset);
    if (links.programType.load (std::memory_order_relaxed) == program_type::legato)
        releaseLegatoVoices (key);
}

// Serves both a lifted key and the pedal going up, which passes 255 to find the voices the pedal
// held. Each voice is then sustained, returned to a held key or released, in that order of
// preference.
void MorrowNotes::releaseKeyVoices (int key, int offset)
{
    // The voices of the key, collected first: a mono return may start voices and move the list.
    VoiceSlot* matches[voiceCount];
    int count = 0;
    for (int a = 0; a < links.allocator.activeCount(); ++a)
        if (links.allocator.slotAt (a)->keyState == key)
            matches[count++] = links.allocator.slotAt (a);

    const int type = links.programType.load (std::memory_order_relaxed);
    const bool arpeggiating = links.arpeggiator.isRunning();

    for (int m = 0; m < count; ++m)
    {
        VoiceSlot& slot = *matches[m];
        // The index is looked up afresh for each voice, and a slot no longer in the active list is
        // skipped.
        const int a = links.allocator.indexOf (&slot);
        if (a < 0)
            continue;
        MorrowVoice& v = voiceOf (slot);
        MorrowElement& part = element (slot.part);
        const PartSettings& s = part.settings();

        // a. The sustain pedal holds it.
        if (pedalHoldsKeys())
        {
            // The key state changes from the key to 255, so a later pedal release finds the voice
            // while another note-off of the same key does not.
            slot.keyState = sustainedKey;
            v.bookkeeping.releasedKey = -1;
            v.bookkeeping.crossfadeFlag = 0;
            v.bookkeeping.takeoverVelocity = 0;
            continue;
        }

        // b. A mono part returns to a key still held.
        const int mono = s.get (PartInt::monoMode);
        // Not for the legato type, which has its own release, nor while the arpeggiator runs. If
        // no held key qualifies, the voice falls through to the normal release.
        if (type != program_type::legato && mono != 0 && noteRouter.count() > 0 && ! arpeggiating)
        {
            const int r = pickMonoKey (slot.part, mono);
            if (r >= 0)
            {
                // Turns the voice's stored velocity back into MIDI range, rounding to nearest: -1
                // gives 1, 0 gives 64 and 1 gives 127.
                const int returnVelocity = static_cast<int> (v.noteValues.velocity * 63.0f + 64.5f);
                const int retrigger = s.get (PartInt::monoReleaseRetrigger);
                if (retrigger != 0)
                {
                    retargetVoice (r, noteRouter.fineCentsOf (r), returnVelocity, slot, retrigger, offset);
                }
                else
                {
                    const int accepted = part.prepareTrigger (r + links.globalParams.transpose(), returnVelocity, 0, 1);
                    // Unison index and part are copied before the start, because allocating a
                    // voice may change what the old slot holds.
                    const int unison = v.bookkeeping.unisonIndex;
                    const int partIndex = slot.part;
                    if (accepted != 0)
                        startNote (partIndex, r, noteRouter.fineCentsOf (r), returnVelocity,
                                   static_cast<float> (accepted) * 1e-8f, unison, offset);
                    // The start may have shifted the active list, so the old voice is located
                    // again before its release. It is released even when the part declined the
                    // returned key.
                    const int index = links.allocator.indexOf (&slot);
                    if (index >= 0)
                        links.allocator.release (index);
                }
                continue;
            }
        }

        // c. Release.
        endHeldVoice (slot, key, offset);
    }
}

bool MorrowNotes::pedalHoldsKeys() const noexcept
{
    // A running arpeggiator overrides the pedal except in its controller-sequence mode.
    return links.controllers.sustainDown
           && ! (links.arpeggiator.isRunning() && links.arpeggiator.mode() != Arpeggiator::controllerSequence);
}

void MorrowNotes::endHeldVoice (VoiceSlot& slot, int key, int offset)
{
    // The voice of a key that is lifted (`key`: the key, or 255 for the pedal) goes into its release.
    MorrowVoice& v = voiceOf (slot);
    MorrowElement& part = element (slot.part);
    const PartSettings& s = part.settings();
    // Key state 0 marks the voice as no longer held, which is also what the sustain catch looks
    // for later.
    slot.keyState = 0;
    if (v.startPending)
    {
        // The start waits in the queue (note-on and note-off in one block): it still sounds, for the
        // distance between the two events and at least one sample.
        slot.releaseAfterStart = std::max (1, offset - slot.queuedOffset);
        // A note queued at offset 10 and lifted at 40 sounds for 30 samples; lifted at the same
        // offset it still gets 1.
        v.bookkeeping.releasedKey = key;
    }
    else if (v.startDelay > 0)
    {
        // With a positive start delay the voice is silenced and killed outright instead of
        // entering a release.
        v.envelopes.ampEnv.level = v.envelopes.ampEnv.coefficient = v.envelopes.ampEnv.target = 0.0f;
        v.envelopes.ampEnv.upper = 999.0f;
        v.envelopes.ampEnv.lower = -999.0f;
        v.state = voice_state::killed;
        v.startDelay = 0;
    }
    else if (v.startDelay < 0)
    {
        const float delaySetting = s.get (PartFloat::delayTime);
        if (delaySetting > 0.01f)
        {
            // The further the count has run below zero, the quieter the note becomes. At 44100 Hz,
            // a count of -4410 and a delay time of 0.5 s give exp (-0.69), about half. Target,
            // upper bound and peak are scaled together so that they stay consistent.
            const float factor = std::exp (static_cast<float> (v.startDelay) * 3.45f / links.timing.sampleRate()
                                           / timeFromValue (delaySetting));
            v.envelopes.ampEnv.target *= factor;
            v.envelopes.ampEnv.upper *= factor;
            v.envelopeStages.amplitudePeak *= factor;
        }
        v.startDelay = 0;
    }
    else if (offset > 0)
    {
        // The release lies later in the block, so it is left as a countdown, with the key
        // remembered for when it runs out.
        v.releaseCountdown = offset;
        v.bookkeeping.releasedKey = key;
    }
    else
    {
        v.bookkeeping.serial = -1;
        if (s.get (PartInt::glideType) != 0)
        {
            // The glide stops at the pitch it has reached, and the part's next glide starts from
            // there.
            v.pitchGlide.targetPitch = v.pitchGlide.glidedPitch;
            part.setGlideStartPitch (v.pitchGlide.glidedPitch);
        }
        v.pitchGlide.bendTarget = s.get (PartFloat::releaseBend);
        v.releaseEnvelopes (key);
    }
}

// --- Pedals and the all-notes controllers ---------------------------------------------------------------

void MorrowNotes::sustain (float value, bool down)
{
    // Pedal down can also catch voices already in release; pedal up releases what the pedal held.
    // The pedal value goes to each active voice in both cases.
    const int count = links.allocator.activeCount();
    for (int a = 0; a < count; ++a)
        links.allocator.voiceAt (a).noteValues.sustain = value;
    // Must be set before the release below: pedalHoldsKeys reads it and would otherwise sustain
    // the same voices again.
    links.controllers.sustainDown = down;
    if (! down)
    {
        // The router lets go of its pedal-held keys before the voices are released and the key
        // pitch is worked out again.
        noteRouter.releasePedal();
        releaseKeyVoices (sustainedKey, 0);
        updateLiveKeyPitch();
        return;
    }
    const int catchAmount = links.globalParams.sustainCatch();
    if (catchAmount == 0)
        return;
    for (int a = 0; a < count; ++a)
    {
        VoiceSlot& slot = *links.allocator.slotAt (a);
        if (slot.keyState != 0)
            continue;
        // A voice whose key was already up becomes a pedal voice, so the next pedal release ends
        // it. Its envelope coefficient shrinks with the catch amount: 50 leaves about 0.22 of it.
        slot.keyState = sustainedKey;
        voiceOf (slot).envelopes.ampEnv.coefficient *= std::exp (-0.03f * static_cast<float> (catchAmount));
    }
}

void MorrowNotes::allSoundOff()
{
    const int count = links.allocator.activeCount();
    for (int a = 0; a < count; ++a)
        links.allocator.release (a);
    // Goes further than the all-notes-off below, which stops at releasing the voices. The queue is
    // emptied as well, so that no pending start refers to a voice that has ended.
    links.allocator.endAll();
    queueCount = 0;
    noteRouter.clear();
}

void MorrowNotes::allNotesOff()
{
    // Queued starts are dropped and the held keys forgotten before the voices are released, so
    // nothing struck earlier starts at the next render.
    queueCount = 0;
    noteRouter.clear();
    for (int a = 0; a < links.allocator.activeCount(); ++a)
        links.allocator.release (a);
}

void MorrowNotes::setGlideStartPitches (float pitch)
{
    // Parts beyond those in use keep their glide start pitch.
    for (int i = 0; i < inUse(); ++i)
        element (i).setGlideStartPitch (pitch);
}
