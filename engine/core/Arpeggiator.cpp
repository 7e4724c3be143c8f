// The arpeggiator's settings, clock, input and output; the steps themselves are in ArpeggiatorSteps.cpp.
#include "engine/core/Arpeggiator.h"

#include "engine/GlobalParameterId.h"
#include "engine/MidiMessageNames.h"
#include "engine/core/ArpeggiatorTables.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
// The values the generator starts with, before the engine passes its own.
constexpr float initialSettings[Arpeggiator::settingCount] = { 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.55f, 0.5f, 0.0f,
                                                               1.0f, 1.0f, 0.5f, 0.0f, 1.0f, 0.0f, 0.0f,  0.0f };
constexpr int eventWords = 6; // 24 bytes per phrase event
constexpr int headerWords = 2;
constexpr float minimumPhraseLength = 0.001f;

// Turns a 0..1 setting into a whole number 0..range. The extra 0.9 lets the top number own a
// stretch of the travel instead of the single value 1: with range 15, 0.5 gives 7.95, so 7, and
// 1.0 gives 15.9, so 15. With range 1 the switch flips at about 0.53. NaN, infinite and negative
// products give 0, and the cap keeps the cast within int.
int stepOf (float v, float range) noexcept
{
    const float x = v * (range + 0.9f);
    return std::isfinite (x) && x > 0.0f ? static_cast<int> (std::min (x, 1.0e6f)) : 0;
}

bool isFiniteTime (double x) noexcept
{
    return std::isfinite (x);
}
} // namespace

Arpeggiator::Arpeggiator()
{
    for (int i = 0; i < settingCount; ++i)
    {
        settings[static_cast<std::size_t> (i)].store (initialSettings[i], std::memory_order_relaxed);
        applySetting (i, initialSettings[i], false);
    }
    // Notes are 7-bit numbers, so 255 can match none of them.
    std::fill (std::begin (lastNotes), std::end (lastNotes), std::uint8_t { 255 });
}

// --- Settings ---------------------------------------------------------------------------------------

void Arpeggiator::setParameter (int index, float value) noexcept
{
    if (index >= 0 && index < settingCount && std::isfinite (value))
    {
        settings[static_cast<std::size_t> (index)].store (std::clamp (value, 0.0f, 1.0f), std::memory_order_relaxed);
        // Raised after the value is stored. The release pairs with the acquire exchange in
        // applyChangedSettings, so a reader that takes the flag also sees the value.
        settingsChanged.store (true, std::memory_order_release);
    }
}

float Arpeggiator::getParameter (int index) const noexcept
{
    return index >= 0 && index < settingCount
               ? settings[static_cast<std::size_t> (index)].load (std::memory_order_relaxed)
               : 0.0f;
}

void Arpeggiator::setStepField (int step, int field, float value) noexcept
{
    if (step < 0 || step >= stepCount || field < 0 || field >= stepFields || ! std::isfinite (value))
        return;
    value = std::clamp (value, 0.0f, 1.0f);
    float stored = value;
    // Steps keep converted values, and getStepField returns those, not what was passed in. Field 1
    // becomes 0..2, fields from 3 up become whole numbers 0..126 (0.5 gives 63.45, so 63), and
    // fields 0 and 2 stay 0..1.
    if (field == 1)
        stored = 2.0f * value;
    else if (field >= 3)
        stored = static_cast<float> (static_cast<int> (126.9f * value));
    steps[static_cast<std::size_t> (step * stepFields + field)].store (stored, std::memory_order_relaxed);
}

float Arpeggiator::getStepField (int step, int field) const noexcept
{
    if (step < 0 || step >= stepCount || field < 0 || field >= stepFields)
        return 0.0f;
    return steps[static_cast<std::size_t> (step * stepFields + field)].load (std::memory_order_relaxed);
}

float Arpeggiator::stepValue (int step, StepField field) const noexcept
{
    // The mask wraps a running step number into the table. It equals a modulo only while stepCount
    // is a power of two.
    return getStepField (step & (stepCount - 1), static_cast<int> (field));
}

int Arpeggiator::mode() const noexcept
{
    // Read from the stored setting, not from modeValue, so it can be ahead of the generator until
    // applyChangedSettings runs.
    return std::min (stepOf (getParameter (2), 15.0f), static_cast<int> (phrase));
}

void Arpeggiator::applyChangedSettings() noexcept
{
    // Asked before every span and event: while nothing was set since, the settings are not read at all. The
    // flag is taken before the settings are read, so a value set meanwhile leaves it raised for the next call.
    if (! settingsChanged.load (std::memory_order_relaxed)
        || ! settingsChanged.exchange (false, std::memory_order_acquire))
        return;
    for (int i = 0; i < settingCount; ++i)
    {
        const float v = settings[static_cast<std::size_t> (i)].load (std::memory_order_relaxed);
        // Only a real change is applied, so storing the same value again neither queues a message
        // nor requests a stop.
        if (v != applied[static_cast<std::size_t> (i)])
            applySetting (i, v, true);
    }
}

// Derives the generator's working values from one setting. With actions false it only updates
// those values, as construction and a new sample rate need; with actions true it may also queue a
// message, request a stop or move the running pattern's times.
void Arpeggiator::applySetting (int index, float v, bool actions) noexcept
{
    applied[static_cast<std::size_t> (index)] = v;
    // Setting index = global parameter id - arpeggiatorOn.
    using G = GlobalParameterId;
    switch (static_cast<G> (index + toInt (G::arpeggiatorOn)))
    {
        case G::arpeggiatorOn:
        {
            const bool now = stepOf (v, 1.0f) != 0;
            // Notes pressed while the arpeggiator was off were not entered in the held lists, so
            // no later step would end them; this message asks the receiver to do so.
            if (actions && now && ! on)
                queue (midi_status::controlChange, midi_controller::allNotesOff, 0);
            if (actions && ! now && on)
            {
                // Only a request: the next clock call sends the note-offs still pending. Clearing
                // the held notes here leaves nothing for the pattern to play.
                stopRequest = true;
                clearHeld();
            }
            on = now;
            break;
        }
        case G::arpeggiatorHold:
        {
            const bool now = stepOf (v, 1.0f) != 0;
            // Keys let go during hold were only marked as released. The clock removes them, and
            // stops the pattern if none remain.
            if (actions && ! now)
                cleanupRequest = true;
            hold = now;
            break;
        }
        case G::arpeggiatorMode:
            modeValue = std::min (stepOf (v, 15.0f), static_cast<int> (phrase));
            // Phrase mode has nothing to play without events, the same condition under which start
            // refuses to run.
            if (actions && running && modeValue == phrase && sequenceCount == 0)
                stopRequest = true;
            break;
        case G::arpeggiatorOctaves: octaves = stepOf (v, 3.0f) + 1; break;
        case G::arpeggiatorSteps: stepTotal = std::min (stepOf (v, 16.0f), 16); break;
        case G::arpeggiatorStart: startMode = stepOf (v, 7.0f); break;
        case G::arpeggiatorRate:
        {
            const double old = stepLength;
            const int rate = std::clamp (stepOf (v, 20.0f), 0, arpeggiator_tables::rateCount - 1);
            // The old length is needed below to move the running pattern, so stepLength is
            // replaced only after that.
            const double length = arpeggiator_tables::rates[rate];
            if (actions && running && length != old)
            {
                // The next event keeps its time and the start moves instead, so the place within
                // the phrase stays the same. If the next event lies 2 beats after the start and
                // the step length halves, the start moves to 1 beat before it.
                if (modeValue == phrase)
                    phraseStart = nextEventTime - (nextEventTime - phraseStart) * (length / old);
                else
                {
                    // Re-grid the next step on the new step length.
                    const double since = clock.currentTime - phraseStart;
                    // Swing delays every second step, so the grid repeats every two steps. r is
                    // the last pair boundary, moved on for an odd step, then advanced in pairs
                    // until it lies at least half an old step ahead. With since 1.1, old length
                    // 0.5, new length 0.25 and an even step, r starts at 1.0, the limit is 1.35,
                    // and the next step lands 1.5 beats after the start.
                    double r = since - std::fmod (since, 2.0 * length);
                    if ((stepIndex & 1) != 0)
                        r += length * (swing / 3.0 + 1.0);
                    while (r < since + old / 2.0)
                        r += 2.0 * length;
                    const double time = phraseStart + r;
                    // The next event is a note-off, so the new step time is parked in stepOverride
                    // instead of replacing it. A note-off that would fall after that step is
                    // pulled to 0.05 beat before it.
                    if (nextIsNoteOff)
                    {
                        stepOverride = time;
                        if (time < nextEventTime)
                            nextEventTime = time - 0.05;
                    }
                    else
                        nextEventTime = lastStepTime = time;
                }
            }
            stepLength = length;
            // The added 0.001 beat gives a note a length even with the gate at 0. The rate and
            // gate cases must keep the same formula.
            noteLength = stepLength * gate + 0.001;
            break;
        }
        case G::arpeggiatorGate:
            gate = v;
            noteLength = stepLength * gate + 0.001;
            break;
        case G::arpeggiatorSwing:
            // A running pattern keeps its present swing here and only records the new one, so this
            // call does not shift steps already being timed.
            if (actions && running)
                pendingSwing = v;
            else
                swing = v;
            break;
        // Gives -24..24, with the middle at no change: 0.5 * 48.9 is 24.45, so 24 - 24 = 0.
        case G::arpeggiatorTranspose: transpose = stepOf (v, 48.0f) - 24; break;
        case G::arpeggiatorSplitNote: splitNote = stepOf (v, 128.0f); break;
        case G::arpeggiatorKey:
        {
            const int s = stepOf (v, 12.0f);
            // 0 means no key and becomes -1; 1 to 12 become the roots 0 to 11.
            scaleRoot = s == 0 ? -1 : std::min (s, 12) - 1;
            break;
        }
        default: break; // the phrase selection, the note value and the spare settings are stored only
    }
}

void Arpeggiator::setSampleRate (float rate) noexcept
{
    if (! (rate > 0.0f) || ! std::isfinite (rate))
        return;
    // The tempo has to be worked out before the old rate is overwritten. At 44100 Hz and 22050
    // samples per beat it is 120 bpm, which at 48000 Hz gives 24000 samples per beat.
    const double bpm = clock.sampleRate * 60.0 / clock.samplesPerBeat;
    clock.sampleRate = rate;
    clock.samplesPerBeat = rate * 60.0 / bpm;
    clock.beatsPerSample = 1.0 / clock.samplesPerBeat;
    // Runs with actions off, so a setting that changed but was not yet applied is taken over
    // without its message, stop request or re-timing.
    for (int i = 0; i < settingCount; ++i)
        applySetting (i, settings[static_cast<std::size_t> (i)].load (std::memory_order_relaxed), false);
    running = false;
    clearHeld();
    releasedPending = false;
}

void Arpeggiator::setTempo (int flags, double bpm, double songPosition) noexcept
{
    // The engine passes a checked tempo; a bad one here changes nothing.
    if (! isFiniteTime (bpm) || bpm <= 0.0 || bpm > 999.0)
        return;
    clock.samplesPerBeat = static_cast<double> (clock.sampleRate) * 60.0 / bpm;
    clock.beatsPerSample = 1.0 / clock.samplesPerBeat;
    transportPlaying = (flags & 1) != 0;
    // Bit 2 always stops the pattern, bit 4 only while hold is on. The new tempo and the playing
    // state are already stored by then, but the song position is not taken over.
    if ((flags & 2) != 0 || ((flags & 4) != 0 && hold))
    {
        stopRequest = true;
        return;
    }
    if (! isFiniteTime (songPosition))
        return;
    // Event times are absolute beats. When the position jumps during playback they move by the
    // same amount, so the distance to the next event is kept: a jump from beat 3 to 17 moves an
    // event from 3.25 to 17.25. Without these flags only the clock is set, and the distance
    // changes with it.
    if ((flags & 1) != 0 && (flags & 12) != 0)
    {
        const double jump = songPosition - clock.currentTime;
        nextEventTime += jump;
        lastStepTime += jump;
        phraseStart += jump;
        for (int i = 0; i < pendingCount; ++i)
            pending[i].time += jump;
    }
    clock.currentTime = songPosition;
}

// --- Phrase -----------------------------------------------------------------------------------------

void Arpeggiator::setSequence (const std::int32_t* words, int wordCount) noexcept
{
    // Only parks the phrase; the next clock call checks it and switches over. The words are not
    // copied, so the caller must keep them alive until another phrase has taken their place or
    // null is passed.
    waiting.waitingWords = words;
    waiting.waitingWordCount = words == nullptr ? 0 : std::max (wordCount, 0);
    waiting.phraseWaiting = true;
    if (words == nullptr)
    {
        // Detached at once: the record may be on its way to deletion.
        sequenceWords = nullptr;
        sequenceCount = 0;
        sequenceLength = 0.0f;
    }
}

Arpeggiator::PhraseEvent Arpeggiator::phraseEvent (int index) const noexcept
{
    PhraseEvent e;
    if (sequenceWords == nullptr || index < 0 || index >= sequenceCount)
        return e;
    // An event holds two doubles followed by four single bytes. The doubles are copied out with
    // memcpy because the word array guarantees only 4-byte alignment.
    const auto* bytes = reinterpret_cast<const std::uint8_t*> (sequenceWords + headerWords + index * eventWords);
    std::memcpy (&e.position, bytes, 8);
    std::memcpy (&e.length, bytes + 8, 8);
    e.status = bytes[16];
    e.data1 = bytes[17];
    e.data2 = bytes[18];
    e.extra = bytes[19];
    // Events stay inside the phrase, so that a pass never ends before its events are played.
    e.position = isFiniteTime (e.position) ? std::clamp (e.position, 0.0, static_cast<double> (sequenceLength)) : 0.0;
    e.length = isFiniteTime (e.length) ? std::clamp (e.length, 0.0, 1.0e6) : 0.0;
    return e;
}

// --- Held notes -------------------------------------------------------------------------------------

int Arpeggiator::findPlayed (int note) const noexcept
{
    for (int i = 0; i < count; ++i)
        if (played[i].note == note)
            return i;
    return -1;
}

// The held notes are kept twice, played in the order of pressing and sorted by pitch, and share
// one count. A note must leave both lists before the count drops, or they would no longer hold the
// same notes.
void Arpeggiator::removeAt (int playedIndex) noexcept
{
    const int note = played[playedIndex].note;
    std::copy (played + playedIndex + 1, played + count, played + playedIndex);
    for (int i = 0; i < count; ++i)
        if (sorted[i].note == note)
        {
            std::copy (sorted + i + 1, sorted + count, sorted + i);
            break;
        }
    --count;
}

void Arpeggiator::removeReleased() noexcept
{
    // Runs backwards because removeAt moves the later entries down; going forwards would skip the
    // one after each removal.
    for (int i = count - 1; i >= 0; --i)
        if (! played[i].held)
            removeAt (i);
    releasedPending = false;
}

void Arpeggiator::clearHeld() noexcept
{
    count = 0;
    releasedPending = false;
}

void Arpeggiator::loadPattern (int p) noexcept
{
    if (count <= 0)
        return;
    // The number of held notes picks the table row, the pattern its column and the low two bits of
    // patternPosition the entry. The result is capped at the last held note: an entry of 3 with
    // two notes held gives 1.
    const int row = (count - 1) % arpeggiator_tables::patternRows;
    pattern = std::clamp (p, 0, 3);
    noteIndex = std::min (static_cast<int> (arpeggiator_tables::patterns[row][pattern][patternPosition & 3]), count - 1);
}

// Called after a note is added or removed, since noteIndex may then lie past the end of the list.
// With no notes it becomes 0.
void Arpeggiator::alignPhraseIndex() noexcept
{
    if (modeValue != phrase)
        return;
    noteIndex = std::clamp (noteIndex, 0, std::max (count - 1, 0));
    if (patternMode)
        loadPattern (pattern);
}

bool Arpeggiator::start() noexcept
{
    // A refusal leaves the state as it was, including a stop already requested.
    if (modeValue == phrase && sequenceCount == 0)
        return false;
    running = true;
    cleanupRequest = false;
    // Dropping the request lets a new key take over from a release the clock has not served yet:
    // the pattern restarts instead of stopping.
    stopRequest = false;
    stepIndex = 0;
    nextEventTime = phraseStart = clock.currentTime + 0.001;
    // Phrase positions count in units of four steps: with a step of 0.25 beat, position 0.5 lies
    // 0.5 beat after the start.
    const double scale = 4.0 * stepLength;
    const double first = modeValue == phrase ? scale * phraseEvent (0).position : 0.0;
    if (startMode == 2)
    {
        if (transportPlaying)
        {
            if (modeValue == phrase)
            {
                const double beat = std::fmod (clock.currentTime, 0.25);
                nextEventTime += beat + first;
                phraseStart += beat;
            }
            else
            {
                const double offset = std::fmod (clock.currentTime, stepLength);
                nextEventTime += offset;
                phraseStart += offset;
            }
        }
    }
    else if (modeValue == phrase)
        nextEventTime += first;
    lastStepTime = nextEventTime;
    nextIsNoteOff = false;
    std::fill (std::begin (lastNotes), std::end (lastNotes), std::uint8_t { 255 });
    stepOverride = -1.0;
    noteIndex = 0;
    pingPongDirection = 0;
    patternMode = false;
    pattern = 0;
    patternPosition = 0;
    return true;
}

bool Arpeggiator::takeInput (const std::uint8_t* bytes, int length) noexcept
{
    if (bytes == nullptr || length < 1)
        return false;
    // Has to come first, because the decisions below depend on the on, mode, hold and split
    // values.
    applyChangedSettings();
    const int status = bytes[0];
    // The status byte is compared whole, so a message is recognised only if it equals one of these
    // constants exactly.
    if (status != midi_status::noteOff && status != midi_status::noteOn && status != midi_status::controlChange)
        return false;
    if (length < 3)
        return false;
    const int data1 = bytes[1] & 0x7F;
    const int data2 = bytes[2] & 0x7F;

    if (status == midi_status::controlChange)
    {
        if (data1 == midi_controller::sustain && on && modeValue != controllerSequence)
        {
            if (data2 >= midi_controller::pedalDownFrom)
            {
                pedal = true;
                return true;
            }
            pedal = false;
            // Keys let go while the pedal was down are still in the lists, marked as released. The
            // clock removes them and stops if nothing is left.
            if (running)
                cleanupRequest = true;
            return false;
        }
        if (data1 == midi_controller::allSoundOff || data1 == midi_controller::allNotesOff)
        {
            stopRequest = true;
            clearHeld();
        }
        return false;
    }

    // Only elementSequence splits the keyboard. With a split note of 60, key 59 is not entered and
    // key 60 is.
    const bool belowSplit = modeValue == elementSequence && data1 < splitNote;
    if (status == midi_status::noteOn && data2 > 0)
    {
        if (! on || belowSplit)
            return false;
        if (count < heldCapacity)
        {
            // The first new key after a release under hold or pedal begins a new chord: notes
            // already let go leave, keys still down stay.
            if (releasedPending)
                removeReleased();
            bool present = false;
            for (int i = 0; i < count; ++i)
                present = present || sorted[i].note == data1;
            // A repeated note keeps its place and its first velocity, so a note number occurs only
            // once in the lists.
            if (! present)
            {
                int at = count;
                // Finds the place that keeps sorted ascending: 62 goes into 60, 64, 67 at index 1.
                // The played list just gets it at the end.
                while (at > 0 && sorted[at - 1].note > data1)
                    --at;
                std::copy_backward (sorted + at, sorted + count, sorted + count + 1);
                const Held entry { static_cast<std::uint8_t> (data1), static_cast<std::uint8_t> (data2), true };
                sorted[at] = entry;
                played[count] = entry;
                ++count;
            }
            // The first key in this mode starts the pattern from the beginning, even if a run was
            // still going.
            if (modeValue == controllerSequence && count == 1)
                running = false;
            alignPhraseIndex();
        }
        // startMode 1 restarts the pattern on each accepted note-on; otherwise a new key joins the
        // running pattern.
        if (stopRequest || ! running || startMode == 1)
        {
            start();
            return true;
        }
        return ! (modeValue == controllerSequence || (modeValue == phrase && playsAlong));
    }

    // Note-off (or a note-on with velocity 0)
    const int at = findPlayed (data1);
    if (at >= 0)
    {
        // Under hold or pedal the note goes on playing and is only marked. Each list has its own
        // copy of the entry, so both are marked, and releasedPending tells the next note-on to
        // clear them out.
        if (! hold && ! pedal)
            removeAt (at);
        else
        {
            played[at].held = false;
            for (int i = 0; i < count; ++i)
                if (sorted[i].note == data1)
                    sorted[i].held = false;
            releasedPending = true;
        }
        if (! hold)
            alignPhraseIndex();
        // Reached only when notes were really removed; notes merely marked still count and keep
        // the pattern going.
        if (count == 0)
            stopRequest = true;
    }
    return ! (belowSplit || (modeValue == phrase && playsAlong) || ! on || modeValue == controllerSequence);
}

// --- Output -----------------------------------------------------------------------------------------

void Arpeggiator::queue (int status, int data1, int data2, int extra) noexcept
{
    // A full queue drops the new message and keeps the older ones. The output is a ring, so the
    // free slot follows from the read position plus the count.
    if (outputQueue.outputCount >= queueCapacity)
        return;
    std::uint8_t* m = outputQueue.output[(outputQueue.outputRead + outputQueue.outputCount) % queueCapacity];
    m[0] = static_cast<std::uint8_t> (status);
    m[1] = static_cast<std::uint8_t> (data1);
    m[2] = static_cast<std::uint8_t> (data2);
    m[3] = static_cast<std::uint8_t> (extra);
    ++outputQueue.outputCount;
}

bool Arpeggiator::pop (std::uint8_t* bytesOut) noexcept
{
    if (outputQueue.outputCount == 0)
        return false;
    // With a null buffer the message is still taken off the queue and lost.
    if (bytesOut != nullptr)
        std::memcpy (bytesOut, outputQueue.output[outputQueue.outputRead], 4);
    outputQueue.outputRead = (outputQueue.outputRead + 1) % queueCapacity;
    --outputQueue.outputCount;
    return true;
}

bool Arpeggiator::addPendingOff (double time, int note) noexcept
{
    if (pendingCount >= pendingCapacity)
        return false;
    int at = pendingCount;
    // Inserted by time, behind entries with the same time, because the clock sends pending[0]
    // first. A full list returns false and leaves the note without a scheduled note-off.
    while (at > 0 && pending[at - 1].time > time)
        --at;
    std::copy_backward (pending + at, pending + pendingCount, pending + pendingCount + 1);
    pending[at] = { time, static_cast<std::uint8_t> (note) };
    ++pendingCount;
    return true;
}

bool Arpeggiator::isPending (int note) const noexcept
{
    for (int i = 0; i < pendingCount; ++i)
        if (pending[i].note == note)
            return true;
    return false;
}

bool Arpeggiator::tie (int note, double extra) noexcept
{
    for (int i = 0; i < pendingCount; ++i)
        if (pending[i].note == note)
        {
            // Lengthens a sounding note by postponing its note-off, so it need not be struck
            // again. False tells the caller that the note is not sounding.
            pending[i].time += extra;
            return true;
        }
    return false;
}

void Arpeggiator::releaseAllPending() noexcept
{
    for (int i = 0; i < pendingCount; ++i)
        queue (midi_status::noteOff, pending[i].note, 0);
    pendingCount = 0;
}

// --- The clock --------------------------------------------------------------------------------------

int Arpeggiator::nextEventWhileActive (int span, double time, std::uint8_t* bytesOut) noexcept
{
    span = std::max (span, 0);
    applyChangedSettings();

    // 1. A waiting phrase
    if (waiting.phraseWaiting)
    {
        waiting.phraseWaiting = false;
        // The old phrase is detached before the new one is checked, so a rejected record leaves
        // the generator without events.
        sequenceWords = nullptr;
        sequenceCount = 0;
        sequenceLength = 0.0f;
        if (waiting.waitingWords != nullptr && waiting.waitingWordCount >= headerWords)
        {
            float length;
            std::memcpy (&length, waiting.waitingWords, sizeof length);
            const int events = waiting.waitingWords[1];
            // The event count in the header is believed only as far as the record can hold it: 20
            // words leave 18 after the header, room for 3 events.
            const int room = (waiting.waitingWordCount - headerWords) / eventWords;
            // A phrase without length would play all its events at one instant, for ever.
            if (std::isfinite (length) && length >= minimumPhraseLength && length <= 1.0e6f && events > 0
                && events <= maximumPhraseEvents && events <= room)
            {
                sequenceWords = waiting.waitingWords;
                sequenceCount = events;
                sequenceLength = length;
            }
        }
        // The extra byte of the first event decides this for the whole phrase.
        playsAlong = sequenceCount > 0 && phraseEvent (0).extra == 1;
        if (running && modeValue == phrase)
        {
            resync = true;
            const double scale = 4.0 * stepLength;
            const double cycle = scale * sequenceLength;
            double b = time - phraseStart;
            // A position past the end of the new phrase is taken back in whole groups of 4 beats:
            // 9 beats into an 8-beat phrase becomes 5.
            if (isFiniteTime (b) && b > cycle)
                b -= 4.0 * std::ceil ((b - cycle) / 4.0);
            int i = 0;
            // Finds the first event still to come, allowing one that is up to 0.01 beat late.
            while (i < sequenceCount && ! (scale * phraseEvent (i).position > b - 0.01))
                ++i;
            if (i < sequenceCount)
            {
                stepIndex = i;
                nextEventTime = std::max (time, scale * phraseEvent (i).position + phraseStart);
            }
            else
            {
                // No event is left in this pass, so playing continues with the first event of the
                // next one.
                stepIndex = 0;
                phraseStart += cycle;
                nextEventTime = std::max (time, scale * phraseEvent (0).position + phraseStart);
            }
            nextIsNoteOff = false;
        }
    }

    // 2. A queued message goes out at once
    clock.currentTime = isFiniteTime (time) ? time : clock.currentTime;
    if (pop (bytesOut))
        return 0;

    // 3. Not running
    if (! running)
    {
        // The clock runs on while idle, so that start places its first event at the present time.
        clock.currentTime += span * clock.beatsPerSample;
        return span;
    }

    // 4. Released notes to clear
    if (cleanupRequest)
    {
        // Comes before the stop check, so removing the last note stops the pattern within the same
        // call.
        cleanupRequest = false;
        removeReleased();
        if (count == 0)
            stopRequest = true;
    }

    // 5. Stop
    if (stopRequest)
    {
        stopRequest = false;
        running = false;
        // The note-offs are queued together but leave one per call, the first one now and the rest
        // at offset 0 of the following calls, with the expression message behind them. Without
        // pending notes that message waits for the next call.
        const bool hadPending = pendingCount > 0;
        releaseAllPending();
        octaveOffset = 0;
        queue (midi_status::controlChange, midi_controller::expression, 127);
        if (hadPending && pop (bytesOut))
            return 0;
        return span;
    }

    // 6-9. Events until one produces a message or the span ends
    for (int guard = 0; guard < 64; ++guard)
    {
        const double ahead = (nextEventTime - clock.currentTime) * clock.samplesPerBeat;
        if (! isFiniteTime (ahead))
        {
            stopRequest = true; // a clock that cannot be trusted stops the pattern
            clock.currentTime += span * clock.beatsPerSample;
            return span;
        }
        // Compared as double before the cast, since a distant event could exceed int. At 22050
        // samples per beat, an event 0.5 beat ahead is 11025 samples away, so a span of 512 passes
        // without it.
        const int d = ahead >= static_cast<double> (span) ? span : static_cast<int> (ahead);
        if (d >= span)
        {
            clock.currentTime += span * clock.beatsPerSample;
            return span;
        }
        if (! nextIsNoteOff)
            generateStep();
        else if (pendingCount > 0)
        {
            queue (midi_status::noteOff, pending[0].note, 0);
            std::copy (pending + 1, pending + pendingCount, pending);
            --pendingCount;
        }
        // Must follow each event, even a silent one, because it sets the time and kind of the
        // next.
        scheduleNext();
        if (pop (bytesOut))
        {
            // An overdue event has a negative distance and is delivered at offset 0. The clock
            // moves only as far as the message, not to the end of the span.
            const int at = std::max (0, d);
            clock.currentTime += at * clock.beatsPerSample;
            return at;
        }
    }
    clock.currentTime += span * clock.beatsPerSample;
    return span;
}
