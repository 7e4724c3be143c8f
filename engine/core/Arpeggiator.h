#pragma once

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>

// The engine's arpeggiator and phrase generator. It sees every incoming MIDI message first and may
// consume note messages; while it runs it produces MIDI messages of its own on a musical clock (beats =
// quarter notes), which the renderer fetches with samplesToNextEvent and feeds back to the MIDI handler
// at the exact sample. Ten modes: five arpeggio orders, three step sequencers, an element sequencer and a
// phrase player that maps a stored phrase of timed events onto the held notes.
//
// Threads: setParameter and setStepField may come from any thread (relaxed atomics); the audio side
// takes changed settings over, with their actions, at its next call. Everything else runs on the audio
// thread (or while the engine holds its audio side).
class Arpeggiator
{
public:
    static constexpr int settingCount = 17; // global parameters 17-33
    static constexpr int stepCount = 16;
    static constexpr int stepFields = 5;
    static constexpr int heldCapacity = 16;
    static constexpr int pendingCapacity = 32;
    static constexpr int queueCapacity = 64;
    static constexpr int maximumPhraseEvents = 1000;

    enum Mode : int
    {
        up = 0,
        down,
        upAndDown,
        asPlayed,
        random,
        stepSequence,
        randomSequence,
        controllerSequence,
        elementSequence,
        phrase
    };

    // The five fields of a step (global parameter arpeggiatorStepFirst + stepFields x step + field).
    enum class StepField : int
    {
        pitch = 0,
        velocityScale = 1,
        gate = 2,
        valueA = 3, // sent as controller stepValueA
        valueB = 4, // sent as controller stepValueB
    };

    // What a phrase note plays, by the channel nibble of its status.
    enum class PhraseChannel : int
    {
        everyHeldNote = 0, // channels 0-8: every held note, moved by the event's note - 60
        fixedNote = 9, // the event's own note
        lowestHeld = 10, // the lowest held note, moved by the event's note - 60
        highestHeld = 11,
        firstPlayed = 12,
        lastPlayed = 13,
        command = 14, // the event's note is a command
        chanceCommand = 15, // a command whose notes sound with a chance that the velocity sets
    };

    Arpeggiator();

    void setSampleRate (float rate) noexcept;
    // flags bit 0: transport playing; bit 1 (or bit 2 with hold on): stop; bits 2 or 3 with bit 0: the
    // song position jumped and every scheduled time moves with it.
    void setTempo (int flags, double bpm, double songPosition) noexcept;

    // Setting index = global parameter id - 17 (any thread).
    void setParameter (int index, float value) noexcept;
    float getParameter (int index) const noexcept;
    // Step j, field k: k 0 stores v, 1 stores 2 v, 2 stores v, 3 and 4 store int(126.9 v) (any thread).
    void setStepField (int step, int field, float value) noexcept;
    void setStepField (int step, StepField field, float value) noexcept
    {
        setStepField (step, static_cast<int> (field), value);
    }
    float getStepField (int step, int field) const noexcept;

    // The mode setting (0-9).
    int mode() const noexcept;

    // Audio thread. Samples of `span` that may pass before the next event, for a span that starts at
    // `time` beats; when that is less than the span, the event's four bytes (status, data 1, data 2, a
    // signed extra byte) are in bytesOut.
    int samplesToNextEvent (int span, double time, std::uint8_t* bytesOut) noexcept
    {
        // Nearly every span finds the arpeggiator stopped with nothing set, queued or waiting: its clock only
        // runs on, without a call.
        if (running || outputQueue.outputCount != 0 || waiting.phraseWaiting
            || settingsChanged.load (std::memory_order_relaxed))
            return nextEventWhileActive (span, time, bytesOut);
        span = std::max (span, 0);
        clock.currentTime = std::isfinite (time) ? time : clock.currentTime;
        clock.currentTime += span * clock.beatsPerSample;
        return span;
    }
    // Audio thread: offers a MIDI message; true when the arpeggiator consumed it.
    bool takeInput (const std::uint8_t* bytes, int length) noexcept;
    // Audio thread: true while a pattern is playing.
    bool isRunning() const noexcept { return running; }
    // Audio thread: the host's transport plays, as the last tempo call said.
    bool isTransportPlaying() const noexcept { return transportPlaying; }
    // Audio thread: the phrase of a phrase record (its words from word 124 on: length, event count, then
    // six words per event), or null to detach; taken over at the next samplesToNextEvent. The words stay
    // valid until the next call. Bad counts and lengths make an empty phrase.
    void setSequence (const std::int32_t* words, int count) noexcept;
    const std::int32_t* sequence() const noexcept { return sequenceWords; }

    // Audio thread: held notes (test and engine introspection).
    int heldCount() const noexcept { return count; }

private:
    struct Held
    {
        std::uint8_t note = 0;
        std::uint8_t velocity = 0;
        bool held = false;
    };
    struct PendingOff
    {
        double time = 0.0;
        std::uint8_t note = 0;
    };
    struct PhraseEvent
    {
        double position = 0.0;
        double length = 0.0;
        std::uint8_t status = 0, data1 = 0, data2 = 0, extra = 0;
    };

    // samplesToNextEvent when a pattern runs, a message is queued, a phrase waits or a setting changed.
    int nextEventWhileActive (int span, double time, std::uint8_t* bytesOut) noexcept;

    // Settings
    void applyChangedSettings() noexcept;
    void applySetting (int index, float value, bool actions) noexcept;
    float stepValue (int step, StepField field) const noexcept;

    // Held notes
    int findPlayed (int note) const noexcept;
    void removeReleased() noexcept;
    void removeAt (int playedIndex) noexcept;
    void clearHeld() noexcept;
    void alignPhraseIndex() noexcept;
    bool start() noexcept;

    // Output
    void queue (int status, int data1, int data2, int extra = 0) noexcept;
    bool pop (std::uint8_t* bytesOut) noexcept;
    bool addPendingOff (double time, int note) noexcept;
    bool tie (int note, double extra) noexcept;
    bool isPending (int note) const noexcept;
    void releaseAllPending() noexcept;

    // Steps (ArpeggiatorSteps.cpp)
    void generateStep() noexcept;
    void scheduleNext() noexcept;
    void classicStep (int s, int n) noexcept;
    void sequenceStep (int k) noexcept;
    void elementStep (int k) noexcept;
    void phraseStep() noexcept;
    void phraseCommand (const PhraseEvent& e, double offTime) noexcept;
    void playNote (int note, int velocity, double offTime, bool scale, int extra = 0) noexcept;
    void playIndexed (int index, int velocity, double offTime, int channel, int data2) noexcept;
    int fold (int note, bool scale) const noexcept;
    double swingOffset (double u) const noexcept;
    PhraseEvent phraseEvent (int index) const noexcept;
    void loadPattern (int pattern) noexcept;

    // Settings as set (any thread) and as the audio side last applied them
    std::array<std::atomic<float>, settingCount> settings {};
    std::array<std::atomic<float>, stepCount * stepFields> steps {};
    std::array<float, settingCount> applied {};
    std::atomic<bool> settingsChanged { false }; // a setting was set since the audio side last looked

    // Derived settings
    bool on = false, hold = false;
    int modeValue = 0;
    int octaves = 1;
    int stepTotal = 0; // 0: "Default"
    int startMode = 0;
    double stepLength = 1.0; // beats
    float gate = 0.5f;
    double noteLength = 0.5;
    float swing = 0.0f;
    float pendingSwing = -1.0f;
    int transpose = 0;
    int splitNote = 0;
    int scaleRoot = -1; // -1: no scale

    // Held notes: playing order and sorted by pitch
    Held played[heldCapacity];
    Held sorted[heldCapacity];
    int count = 0;
    bool releasedPending = false;

    // Flags
    bool running = false, cleanupRequest = false, pedal = false, stopRequest = false, resync = false;
    bool transportPlaying = false, playsAlong = false;

    // Clock
    struct Clock
    {
        double currentTime = 0.0;
        double samplesPerBeat = 22050.0;
        double beatsPerSample = 1.0 / 22050.0;
        float sampleRate = 44100.0f;
    };
    Clock clock;

    // Scheduling
    double nextEventTime = 0.0;
    double lastStepTime = 0.0;
    double phraseStart = 0.0;
    double stepOverride = -1.0;
    bool nextIsNoteOff = false;
    int stepIndex = 0;

    // Pending note-offs, sorted by time (earliest first)
    PendingOff pending[pendingCapacity];
    int pendingCount = 0;

    // Output queue
    struct OutputQueue
    {
        std::uint8_t output[queueCapacity][4] = {};
        int outputRead = 0, outputCount = 0;
    };
    OutputQueue outputQueue;

    // Phrase
    const std::int32_t* sequenceWords = nullptr; // the current phrase (audio side)
    int sequenceCount = 0; // events
    float sequenceLength = 0.0f;
    // A phrase that waits to take over from the current one
    struct WaitingPhrase
    {
        const std::int32_t* waitingWords = nullptr;
        int waitingWordCount = 0;
        bool phraseWaiting = false;
    };
    WaitingPhrase waiting;
    int noteIndex = 0;
    int octaveOffset = 0;
    int doubling = 0;
    int pingPongDirection = 0;
    bool patternMode = false;
    int pattern = 0;
    int patternPosition = 0;
    std::uint8_t lastNotes[16] = {};
};
