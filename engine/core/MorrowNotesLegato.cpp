// The legato of program type 14: element 0 holds the legato settings; a new note at or above the split
// while another legato voice is held starts one crossfading voice and hands the held voices over to it.
#include "engine/core/MorrowNotes.h"

#include "engine/core/EngineTiming.h"
#include "engine/core/GlobalParameters.h"
#include "engine/core/MorrowControllers.h"

#include "engine/parts/MorrowElement.h"
#include "engine/voices/MorrowVoice.h"

#include <algorithm>

namespace
{
// Far below the pitches worked out from key numbers, so a test like g > noNote separates a real
// glide target from none.
constexpr float noNote = -200.0f;
constexpr int chordAge = 2000; // samples: keys struck closer together than this form a chord

// Crossfade times of element 0, raised to 0.18 s and halved above 0.4 s.
float shapedFadeTime (float t) noexcept
{
    t = std::max (t, 0.18f);
    // Only the part above 0.4 s is halved, which keeps the curve continuous: 0.6 gives 0.5, and
    // 0.1 has already become 0.18.
    return t > 0.4f ? 0.4f + (t - 0.4f) * 0.5f : t;
}

bool legatoOn (const MorrowElement& part) noexcept
{
    return part.settings().get (PartInt::spikeMode) != 0; // "Legato" under program type 14
}
} // namespace

int MorrowNotes::legatoSplit() const noexcept
{
    return element (0).settings().get (PartInt::splitNote);
}

void MorrowNotes::armLegato()
{
    // Arming waits until the range from the split up is empty, so a chord that cleared the flag
    // cannot regain it here while one of its keys is held.
    if (! noteRouter.anyAtOrAbove (legatoSplit()))
        legatoArmed = true;
}

MorrowNotes::LegatoSource MorrowNotes::findLegatoSource (int key, int velocity)
{
    LegatoSource source { -1, velocity, noNote };
    const int split = legatoSplit();
    const int above = noteRouter.countAtOrAbove (split);
    // The new key may itself be in the count, hence two keys; with the pedal down one is enough,
    // because an earlier note can sound on without its key.
    if (! legatoArmed || ! (above >= 2 || (above >= 1 && links.controllers.sustainDown))
        || element (0).settings().get (PartInt::glideFlag) == 0 || key < split)
        return source;

    // Another key at or above the split struck just now makes a chord, not a legato line.
    for (int i = 0; i < noteRouter.count(); ++i)
    {
        const int other = noteRouter.keyAt (i);
        // The cleared flag outlasts this call, so later notes find no source either until it is
        // armed again.
        if (other != key && other >= split && noteRouter.ageOf (other) <= chordAge)
            legatoArmed = false;
    }
    if (! legatoArmed)
        return source;

    for (int a = 0; a < links.allocator.activeCount(); ++a)
    {
        const VoiceSlot& slot = *links.allocator.slotAt (a);
        if (! legatoOn (element (slot.part)) || slot.key < split || slot.keyState == 0 || slot.key == key)
            continue;
        source.candidate = a;
        const MorrowVoice& v = voiceOf (slot);
        // A voice still waiting to start is a valid candidate but has no sounding pitch to offer,
        // so velocity and note keep their defaults.
        if (! v.startPending && v.startDelay == 0)
        {
            source.velocity = v.bookkeeping.midiVelocity;
            source.note = v.notePitch.note;
        }
        break;
    }
    return source;
}

float MorrowNotes::legatoGlideTarget (int key, int fine, int velocity) const noexcept
{
    const PartSettings& s0 = element (0).settings();
    // Hard strikes return noNote, which makes legatoTakeover hold the old voice at its pitch
    // instead of bending it.
    if (velocity >= s0.get (PartInt::noGlideVelocity))
        return noNote;
    // Pitch counts in semitones from key 60: key 64 with fine 50 and no transpose gives 4.5.
    return static_cast<float> (key + links.globalParams.transpose() - 60) + static_cast<float> (fine) / 100.0f;
}

float MorrowNotes::legatoStartNote (float g, float d) const noexcept
{
    const PartSettings& s0 = element (0).settings();
    const float up = s0.get (PartFloat::legatoMaxUp);
    const float down = s0.get (PartFloat::legatoMaxDown);
    // The start stays within the limits around the target g. With both limits at 5 and d at 0, g =
    // 12 starts at 7, g = 3 starts at 0 and g = -12 starts at -7.
    if (g - d > up)
        return g - up;
    if (g > d)
        return d;
    if (g - d < -down)
        return g + down;
    return d;
}

void MorrowNotes::takeOverLegatoVoices (int key, int fine, int velocity, int offset, float g)
{
    const int split = legatoSplit();
    for (int a = 0; a < links.allocator.activeCount(); ++a)
    {
        VoiceSlot& slot = *links.allocator.slotAt (a);
        MorrowVoice& v = voiceOf (slot);
        // The flag spares a voice for one pass only; once cleared, the next note can take this
        // voice over like the others.
        if (v.fade.newLegatoVoice)
        {
            v.fade.newLegatoVoice = false; // the voice this note started
            continue;
        }
        const bool fading = v.fade.fadeRate < 0.0f;
        if (legatoOn (element (slot.part)) && slot.keyState != 0 && slot.key >= split && ! fading
            && v.state != voice_state::finished)
        {
            if (offset > 0)
            {
                // A takeover later in the block is stored with the voice and counted down, while
                // the key state is cleared now so that searches for held voices already pass it
                // by.
                v.releaseCountdown = offset;
                v.bookkeeping.releasedKey = key;
                v.bookkeeping.takeoverVelocity = velocity;
                v.bookkeeping.takeoverGlideStart = g;
                v.bookkeeping.crossfadeFlag = 1;
                slot.key = static_cast<std::int8_t> (key);
                slot.keyState = 0;
            }
            else
                legatoTakeover (key, fine, velocity, slot, g);
        }
        else if (v.startPending || v.startDelay > 0)
        {
            links.allocator.release (a);
        }
    }
}

void MorrowNotes::legatoTakeover (int key, int, int velocity, VoiceSlot& slot, float g)
{
    slot.key = static_cast<std::int8_t> (key);
    slot.keyState = 0;
    MorrowVoice& v = voiceOf (slot);
    const PartSettings& s0 = element (0).settings();
    const bool fast = velocity > s0.get (PartInt::fastLegatoVelocity);
    // The setting is doubled before shaping: 0.05 becomes 0.1 and is raised to 0.18, while 0.12
    // becomes 0.24 and stays.
    const float t = shapedFadeTime (
        2.0f * (fast ? s0.get (PartFloat::fastCrossfadeTime) : s0.get (PartFloat::slowCrossfadeTime)));
    const float samplePeriod = links.timing.samplePeriod();

    // A glide already running keeps its target and rate; only a voice without one gets a new glide
    // here.
    if (v.fade.glideRate == 0.0f)
    {
        const float glideTime = fast ? s0.get (PartFloat::fastCrossfadeGlideTime)
                                     : s0.get (PartFloat::slowCrossfadeGlideTime);
        if (g > noNote && s0.get (PartInt::crossfadeGlide) != 0 && glideTime > 0.0f)
        {
            v.notePitch.glideStartNote = g;
            v.notePitch.glideProgress = 1.0f;
            // The rate is per sample and negative because progress starts at 1: 0.1 s at 48000 Hz
            // gives -1/4800. The glideTime test above keeps this division from zero.
            v.fade.glideRate = -(1.0f / glideTime) * samplePeriod;
        }
        else
        {
            v.notePitch.glideStartNote = v.notePitch.note;
            v.fade.glideRate = 0.0f;
        }
    }
    // A voice at rest fades from full level. One still fading in starts from the level matching
    // its present gain, 0.65 at half level, to avoid a jump; one already fading out keeps its
    // level.
    if (v.fade.fadeRate == 0.0f)
        v.fade.fadeLevel = 1.0f;
    else if (v.fade.fadeRate > 0.0f)
        v.fade.fadeLevel = MorrowVoice::fadeOutLevelForGain (0.3f + 0.7f * v.fade.fadeLevel);
    v.fade.fadeRate = -0.2f * samplePeriod / std::min (0.3f, t);
    v.tickCountdown = 0;
}

void MorrowNotes::releaseLegatoVoices (int key)
{
    // With the last key above the split lifted, every legato voice there ends, except a sustained voice of
    // the last legato key.
    const int split = legatoSplit();
    if (element (0).settings().get (PartInt::glideFlag) == 0 || ! legatoArmed)
        return;
    // The lifted key must have left the router before this call, or it would count as held and
    // nothing would end.
    if (noteRouter.anyAtOrAbove (split))
        return;
    for (int a = 0; a < links.allocator.activeCount(); ++a)
    {
        VoiceSlot& slot = *links.allocator.slotAt (a);
        MorrowVoice& v = voiceOf (slot);
        if (slot.keyState == key || slot.key < split || v.state == voice_state::finished)
            continue;
        if (slot.keyState == 255 && slot.key == lastLegatoKey)
            continue;
        // startVoice drops a queued start whose serial differs from the voice's, so this also
        // cancels a start still waiting in the queue.
        v.bookkeeping.serial = -1;
        v.advanceEnvelope (1, 4, false);
        v.advanceEnvelope (3, 3, false);
        v.advanceEnvelope (4, 4, false);
    }
}
