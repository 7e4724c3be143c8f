// The arpeggiator's steps: the classic orders, the step sequencers, the element sequencer and the phrase
// player with its commands, and the time of the next event.
#include "dsp/common/Random.h"
#include "engine/MidiMessageNames.h"
#include "engine/core/Arpeggiator.h"
#include "engine/core/ArpeggiatorTables.h"

#include <algorithm>
#include <cmath>

namespace
{
// The generator's random numbers: 0..32767 from the engine's per-thread generator (no lock).
int random15() noexcept
{
    return static_cast<int> (nextRandom()) >> 8;
}

// Both ends are included: 32767 gives exactly 1.0, so code that turns the result into an index has
// to scale by slightly less than the count.
double randomUnit() noexcept
{
    return random15() / 32767.0;
}

int wrap (int i, int n) noexcept
{
    // C++'s % keeps the sign of the dividend, so the second pass brings negatives back into
    // 0..n-1: wrap (-1, 12) is 11. An n of 0 yields 0 instead of dividing by zero.
    return n > 0 ? ((i % n) + n) % n : 0;
}
} // namespace

// Returns a note in 2..127. The scale correction runs first, because raising 127 gives 128, which
// the range step then has to bring back to 116.
int Arpeggiator::fold (int note, bool scale) const noexcept
{
    if (scale && scaleRoot >= 0)
    {
        const int pitchClass = wrap (note - scaleRoot, 12);
        // These are the semitones outside a major scale on scaleRoot; each moves up to the scale
        // note directly above it.
        if (pitchClass == 1 || pitchClass == 3 || pitchClass == 6 || pitchClass == 8 || pitchClass == 10)
            ++note;
    }
    // Out-of-range notes move by whole octaves, so the pitch class survives: 1 becomes 13 and 130
    // becomes 118.
    if (note < 2)
        note = 2 + wrap (note - 2, 12);
    else if (note > 127)
        note = 116 + wrap (note - 116, 12);
    return note;
}

// A triangle that repeats every 0.5 and is 0 at its ends. Its peak at 0.25 is swing / 12, which
// the callers' factor of 4 x stepLength turns into stepLength x swing / 3 beats, the same delay
// that scheduleNext gives an odd step.
double Arpeggiator::swingOffset (double u) const noexcept
{
    const double w = std::fmod (u, 0.5);
    return swing * (w <= 0.25 ? w : 0.5 - w) / 3.0;
}

void Arpeggiator::playNote (int note, int velocity, double offTime, bool scale, int extra) noexcept
{
    note = fold (note, scale);
    velocity = std::clamp (velocity, 0, 127);
    if (velocity == 0)
        return;
    // A note whose note-off could not be kept is not played (it would hang).
    if (outputQueue.outputCount >= queueCapacity || ! addPendingOff (offTime, note))
        return;
    queue (midi_status::noteOn, note, velocity, extra);
}

// Plays the step at stepIndex and then advances the index; scheduleNext works out the time from
// the advanced index. The controllers are queued ahead of the step's notes.
void Arpeggiator::generateStep() noexcept
{
    const int s = stepIndex;
    const int n = count;

    // Controller part: the step's two values and its number
    int k = -1;
    // k stays -1 when no step fields apply: in phrase mode, and in the five classic orders while
    // the step count is "Default".
    if (modeValue <= random && stepTotal != 0)
        k = wrap (s, stepTotal);
    else if (modeValue == randomSequence)
        k = random15() % (stepTotal != 0 ? stepTotal : stepCount);
    else if (modeValue >= stepSequence && modeValue <= elementSequence)
        k = s & (stepCount - 1);
    if (k >= 0)
    {
        queue (midi_status::controlChange, midi_controller::stepNumber, k);
        queue (midi_status::controlChange, midi_controller::stepValueA,
               static_cast<int> (stepValue (k, StepField::valueA)));
        queue (midi_status::controlChange, midi_controller::stepValueB,
               static_cast<int> (stepValue (k, StepField::valueB)));
    }

    switch (modeValue)
    {
        case up:
        case down:
        case upAndDown:
        case asPlayed:
        case random: classicStep (s, n); break;
        case stepSequence:
        case randomSequence: sequenceStep (k); break;
        case elementSequence: elementStep (k); break;
        case phrase: phraseStep(); break;
        default: break; // "Ctrl Seq": controllers only
    }

    // The next step
    ++stepIndex;
    if (modeValue == phrase)
    {
        if (stepIndex >= sequenceCount)
        {
            stepIndex = 0;
            // Event positions count from the phrase's start, so each repeat moves that start on by
            // the phrase length in beats: a length of 2 at a stepLength of 0.5 adds 4 beats.
            phraseStart += 4.0 * stepLength * sequenceLength;
        }
    }
    else if (stepTotal != 0)
        stepIndex = wrap (stepIndex, stepTotal);
    else if (stepIndex >= (1 << 30))
        stepIndex = 0;
}

// Derives the note from the step number alone: s modulo n picks the held note and s / n the
// octave. In up mode with 3 notes and 2 octaves, step 4 plays the second lowest note an octave
// higher.
void Arpeggiator::classicStep (int s, int n) noexcept
{
    if (n <= 0)
        return;
    const int o = std::max (octaves, 1);
    int note = 0, velocity = 0;
    switch (modeValue)
    {
        case up:
        {
            const Held& h = sorted[wrap (s, n)];
            note = h.note + 12 * wrap (s / n, o);
            velocity = h.velocity;
            break;
        }
        case down:
        {
            const Held& h = sorted[n - 1 - wrap (s, n)];
            note = h.note + 12 * (o - 1 - wrap (s / n, o));
            velocity = h.velocity;
            break;
        }
        case upAndDown:
        {
            // One round trip without repeating the end notes: 3 notes in one octave give c = 4 and
            // the order 0, 1, 2, 1. The minimum of 1 covers a single note in one octave, where the
            // formula gives 0.
            const int c = std::max (1, 2 * n * o - 2);
            const int r = wrap (s, c);
            const int q = r < n * o ? r : c - r;
            const Held& h = sorted[wrap (q, n)];
            note = h.note + 12 * (q / n);
            velocity = h.velocity;
            break;
        }
        case asPlayed:
        {
            const Held& h = played[wrap (s, n)];
            note = h.note + 12 * wrap (s / n, o);
            velocity = h.velocity;
            break;
        }
        default:
        {
            const int octave = random15() % o;
            const Held& h = sorted[random15() % n];
            note = h.note + 12 * octave;
            velocity = h.velocity;
            break;
        }
    }
    // Folded before the comparison below, since lastNotes and the pending note-offs hold folded
    // notes. That is why playNote is then called without the scale.
    note = fold (note, true);
    // The gap after an even step is longer by the factor 1 + swing / 3 and the gap after an odd
    // one shorter, so note lengths follow: a swing of 0.6 gives factors of 1.2 and 0.8.
    const double swung = noteLength * ((s & 1) == 0 ? 1.0 + swing / 3.0 : 1.0 - swing / 3.0);
    // A repeat of the last note is tied only while its note-off is still waiting; once that has
    // gone out, the note must be struck again.
    if (lastNotes[0] == note && isPending (note))
        tie (note, swung);
    else
        playNote (note, velocity, nextEventTime + swung, false);
    lastNotes[0] = static_cast<std::uint8_t> (note);
}

void Arpeggiator::sequenceStep (int k) noexcept
{
    // A step gate of 1 with the global gate at 0.5 fills the whole step. The extra 0.001 beats
    // puts the note-off just past the next step, so that step still finds the note pending and can
    // tie it.
    const double length = std::min (1.0, stepValue (k, StepField::gate) * 2.0 * gate) * stepLength + 0.001;
    const double swung = length * ((stepIndex & 1) == 0 ? 1.0 + swing / 3.0 : 1.0 - swing / 3.0);
    const float scale = stepValue (k, StepField::velocityScale);
    for (int i = 0; i < count; ++i)
    {
        const Held& h = played[i];
        // A pitch field of 0.5 means no shift: 0.5 x 48 rounds to 24, which the - 24 cancels. The
        // range 0..1 therefore covers two octaves down to two up.
        const int note = fold (
            transpose + static_cast<int> (stepValue (k, StepField::pitch) * 48.0f + 0.5f) + h.note - 24, true);
        int velocity = std::min (127, static_cast<int> (static_cast<float> (h.velocity) * scale));
        // Rounding down must not silence a quiet step, so any nonzero scale gives at least 1. With
        // a scale of 0 the velocity stays 0, which playNote does not play.
        if (scale != 0.0f)
            velocity = std::max (velocity, 1);
        // Slot 0 belongs to classicStep. Slots 1 to 15 follow the playing order, and the fifteenth
        // and sixteenth held notes share the last one.
        std::uint8_t& last = lastNotes[1 + std::min (i, 14)];
        if (last == note && isPending (note))
            tie (note, swung);
        else
            playNote (note, velocity, nextEventTime + swung, false);
        last = static_cast<std::uint8_t> (note);
    }
}

// The step's pitch field picks the note number, 35 to 51, for every held note alike. The held key
// travels in the extra byte as a signed distance from 60: key 55 without transpose sends -5,
// stored as 251.
void Arpeggiator::elementStep (int k) noexcept
{
    const int note = static_cast<int> (stepValue (k, StepField::pitch) * 16.0f + 0.5f) + 35;
    const double swung = noteLength * ((stepIndex & 1) == 0 ? 1.0 + swing / 3.0 : 1.0 - swing / 3.0);
    const float scale = stepValue (k, StepField::velocityScale);
    for (int i = 0; i < count; ++i)
    {
        const Held& h = played[i];
        const int velocity = std::min (127, static_cast<int> (static_cast<float> (h.velocity) * scale));
        const int extra = std::clamp (transpose + h.note - 60, -128, 127);
        playNote (note, velocity, nextEventTime + swung, false, extra & 0xFF);
    }
}

void Arpeggiator::phraseStep() noexcept
{
    const PhraseEvent e = phraseEvent (stepIndex);
    if (sequenceCount == 0)
        return;
    // Anything but a sounding note-on goes out unchanged and needs no held note.
    if ((e.status & midi_status::kindMask) != midi_status::noteOn || e.data2 == 0)
    {
        queue (e.status, e.data1, e.data2);
        return;
    }
    if (resync)
    {
        resync = false;
        releaseAllPending();
    }
    const double scale = 4.0 * stepLength;
    const double end = e.position + e.length;
    // The end of the note is swung by its own position, as scheduleNext swings event starts, so a
    // note that ends where another begins still does so under swing.
    const double offTime = end * scale + phraseStart + swingOffset (end) * scale;
    const auto c = static_cast<PhraseChannel> (e.status & 0x0F);
    const int n = count;
    // With nothing held, commands are skipped too, so phraseCommand can rely on n being at least
    // 1.
    if (n <= 0 && c != PhraseChannel::fixedNote)
        return;
    // An event velocity of 64 leaves the held velocity as it is; 127 roughly doubles it, up to the
    // limit of 127.
    auto scaled = [&] (int velocity) { return std::min (127, e.data2 * velocity / 64); };
    if (c < PhraseChannel::fixedNote)
    {
        for (int i = 0; i < n; ++i)
            playNote (played[i].note + e.data1 - 60, scaled (played[i].velocity), offTime, true);
        return;
    }
    switch (c)
    {
        case PhraseChannel::fixedNote:
            playNote (e.data1, scaled (n > 0 ? sorted[0].velocity : 64), offTime, false);
            break;
        case PhraseChannel::lowestHeld:
            playNote (sorted[0].note + e.data1 - 60, scaled (sorted[0].velocity), offTime, true);
            break;
        case PhraseChannel::highestHeld:
            playNote (sorted[n - 1].note + e.data1 - 60, scaled (sorted[n - 1].velocity), offTime, true);
            break;
        case PhraseChannel::firstPlayed:
            playNote (played[0].note + e.data1 - 60, scaled (played[0].velocity), offTime, true);
            break;
        case PhraseChannel::lastPlayed:
            playNote (played[n - 1].note + e.data1 - 60, scaled (played[n - 1].velocity), offTime, true);
            break;
        default: phraseCommand (e, offTime); break;
    }
}

// Plays one held note, counted from the lowest. Indexes outside the held notes are ignored, so
// commands may name notes that are not there.
void Arpeggiator::playIndexed (int index, int velocity, double offTime, int channel, int data2) noexcept
{
    if (index < 0 || index >= count)
        return;
    const Held& h = sorted[index];
    int v = h.velocity;
    if (channel == static_cast<int> (PhraseChannel::chanceCommand))
    {
        // The chance grows with both velocities: 64 and 64 give about 0.50 x 0.75 = 0.38. Each
        // index draws separately, so single notes of a chord can drop out, while a doubled note
        // shares its draw.
        const double p = (data2 == 127 || v == 127) ? 1.0 : data2 / 127.0 * (1.0 - (1.0 - v / 127.0) * (1.0 - v / 127.0));
        if (! (randomUnit() < p))
            return;
    }
    else
        v = std::min (127, v * data2 / 64);
    (void) velocity;
    const int note = h.note + 12 * octaveOffset;
    playNote (note, v, offTime, false);
    if (doubling != 0)
        playNote (note + doubling, v, offTime, false);
}

// Commands up to ':' only change state that later commands use, such as noteIndex, octaveOffset
// and doubling. Those from '<' on play notes relative to noteIndex without moving it.
void Arpeggiator::phraseCommand (const PhraseEvent& e, double offTime) noexcept
{
    const int n = count;
    const int c = e.status & 0x0F;
    const int command = e.data1;
    auto play = [&] (int index) { playIndexed (index, 0, offTime, c, e.data2); };
    auto skipZero = [&] (int i)
    {
        // Steps that never land on index 0 (with one note there is nothing else).
        if (n <= 1)
            return 0;
        // With 4 notes, index 4 wraps to 1 rather than 0.
        return 1 + wrap (i - 1, n - 1);
    };
    switch (command)
    {
        case '$':
            noteIndex = 0;
            patternMode = false;
            break;
        case '%': noteIndex = n > 1 ? 1 : 0; break;
        case '&': noteIndex = std::max (n - 1, 0); break;
        case '\'': noteIndex = std::max (n - 2, 0); break;
        case '(': noteIndex = wrap (noteIndex + 1, n); break;
        case ')': noteIndex = wrap (noteIndex + 2, n); break;
        case '*': noteIndex = wrap (noteIndex - 1, n); break;
        case '+': noteIndex = wrap (noteIndex - 2, n); break;
        case ',': noteIndex = skipZero (noteIndex + 1); break;
        case '-': noteIndex = skipZero (noteIndex + 2); break;
        case '.':
        case '/':
            noteIndex = wrap (noteIndex - (command == '.' ? 1 : 2), n);
            // Downward steps that land on the lowest note jump to the highest: with 4 notes, '.'
            // moves from 1 to 3.
            if (noteIndex == 0)
                noteIndex = std::max (n - 1, 0);
            break;
        case '0':
        case '1':
        case '2':
        case '3':
            // Repeating the same pattern command walks through its four positions; another
            // pattern, or leaving pattern mode in between, starts at 0.
            if (patternMode && pattern == command - '0')
                patternPosition = (patternPosition + 1) & 3;
            else
                patternPosition = 0;
            patternMode = true;
            loadPattern (command - '0');
            break;
        // The 0.1 keeps a draw of 1.0 in range: with 4 notes the product is at most 3.9, so the
        // index is at most 3.
        case '4': noteIndex = std::clamp (static_cast<int> (randomUnit() * (n - 0.1)), 0, std::max (n - 1, 0)); break;
        case '5':
            if (n <= 1)
            {
                noteIndex = 0;
                patternMode = false;
            }
            else
                noteIndex = std::clamp (1 + static_cast<int> (randomUnit() * (n - 1.1)), 0, n - 1);
            break;
        case '6': octaveOffset = std::min (octaveOffset + 1, 1); break;
        case '7': octaveOffset = std::max (octaveOffset - 1, -1); break;
        // Velocity carries the interval: 64 is no doubling, 76 an octave up, and values beyond
        // 40..88 are held at two octaves.
        case '8': doubling = e.data2 > 88 ? 24 : e.data2 < 40 ? -24 : e.data2 - 64; break;
        case '9': doubling = 0; break;
        case ':':
            if (n > 1)
            {
                if (pingPongDirection == 0)
                    pingPongDirection = 1;
                // The direction turns before the step would leave the range, so end notes are not
                // repeated: 3 notes starting from 0 go 1, 2, 1, 0. It is kept between commands.
                if (noteIndex + pingPongDirection < 0 || noteIndex + pingPongDirection >= n)
                    pingPongDirection = -pingPongDirection;
                noteIndex = std::clamp (noteIndex + pingPongDirection, 0, n - 1);
            }
            else
                noteIndex = 0;
            break;
        case '<':
        case '=': play (noteIndex); break;
        case '>':
        case '?':
            play (noteIndex);
            if (n > 1)
                play (wrap (noteIndex + 1, n));
            break;
        case '@':
        case 'A':
            play (noteIndex);
            if (n > 2)
                play (wrap (noteIndex + 2, n));
            break;
        case 'B':
        case 'C':
        case 'D':
        case 'E':
        {
            play (noteIndex);
            const int second = skipZero (noteIndex + (command <= 'C' ? 1 : 2));
            // The second index can wrap onto the first, as with 2 notes and noteIndex 1; the check
            // stops the same note being struck twice.
            if (n > 1 && second != noteIndex)
                play (second);
            break;
        }
        case 'F':
        case 'G':
            play (noteIndex);
            if (noteIndex != 0)
                play (0);
            break;
        case 'H':
        case 'I':
            play (noteIndex);
            if (noteIndex != n - 1)
                play (n - 1);
            break;
        case 'J':
            for (int i = 0; i < n; ++i)
                play (i);
            break;
        case 'K':
            for (int i = 1; i < n; ++i)
                play (i);
            break;
        case '_': play (n - 1); break;
        default:
            // These commands address held notes directly, 'T' the lowest and '^' the eleventh.
            if (command >= 'T' && command <= '^')
                play (command - 'T');
            break;
    }
}

// Sets nextEventTime to the next step or to the earliest pending note-off, whichever comes first,
// and nextIsNoteOff to tell them apart.
void Arpeggiator::scheduleNext() noexcept
{
    double t;
    if (modeValue == phrase)
    {
        if (sequenceCount == 0)
        {
            // An empty phrase has no event to wait for, so the clock looks again one beat later.
            nextEventTime += 1.0;
            nextIsNoteOff = false;
            return;
        }
        if (pendingSwing >= 0.0f)
        {
            swing = pendingSwing;
            pendingSwing = -1.0f;
        }
        const PhraseEvent e = phraseEvent (stepIndex < sequenceCount ? stepIndex : 0);
        const double scale = 4.0 * stepLength;
        t = (swingOffset (e.position) + e.position) * scale + phraseStart;
    }
    else
    {
        const bool odd = (stepIndex & 1) != 0;
        // New swing waits for an odd step, because that step's delay and the next even step's
        // advance must cancel. With stepLength 1 and swing 0.6, steps fall at 0, 1.2 and 2.0.
        if (odd && pendingSwing >= 0.0f)
        {
            swing = pendingSwing;
            pendingSwing = -1.0f;
        }
        t = stepOverride >= 0.0 ? stepOverride
                                : stepLength + lastStepTime + (odd ? stepLength : -stepLength) * swing / 3.0;
    }
    // On equal times the note-off goes first, so a note is released before the step can strike it
    // again. lastStepTime and stepOverride stay untouched here, and the next call works out the
    // postponed step from them.
    if (pendingCount > 0 && pending[0].time <= t)
    {
        nextEventTime = pending[0].time;
        nextIsNoteOff = true;
        return;
    }
    nextEventTime = t;
    // The next step builds on the scheduled time, not on when the event was fetched, so rounding
    // to samples does not add up.
    lastStepTime = t;
    stepOverride = -1.0;
    nextIsNoteOff = false;
}
