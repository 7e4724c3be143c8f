#pragma once

#include "dsp/effects/MorFXParameters.h"
#include "dsp/effects/TailRule.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>

// Base of the sound of every insert effect: sample-rate and tempo hand-over, and in-place stereo processing with
// a silence flag and a tail. Its twelve parameters, their names and texts are the parameter side's
// (`MorFXParameters`).
//
// Threads: `setParameter` and `setTempo` may run on any thread while `process` runs on the audio thread. They
// only store the new value in an atomic word and mark it pending; the effect cooks it into its working values
// on the audio side, at the start of its next block (`takePendingChanges`). `setSampleRate` resets and
// reallocates and must only run while no render is in flight (before the effect is published to the audio
// thread, or while the engine is gated for a rate change); it applies every stored value at once.
class MorFX : public MorFXParameters
{
public:
    MorFX();
    explicit MorFX (const ParameterTable& table);
    ~MorFX() override;

    // Not while a render is in flight (see above). Holds the rate to what the effect can size itself for (the
    // one rate rule of every effect: no number or none above 0 is 44100, the rest is held within 8 to 768 kHz),
    // stores it, lets the effect `prepare` its buffers and state, applies every stored value, runs `afterRate`
    // and asks the next block to settle its working values on their targets.
    void setSampleRate (float rate);
    // Audio side, between blocks: the effect forgets everything it heard and starts again as one newly set to its
    // rate (lines, filters and positions cleared, working values on their targets, no tail left), allocating
    // nothing. What `clearLinesAhead` has already cleared since the effect last processed is not cleared again.
    void restart() noexcept;
    // Audio side, while the effect does not process (ahead of a `restart`): clears up to `budget` more values of
    // its line storage (see lineStorage). True once all of it is clear; a block the effect processes starts over.
    bool clearLinesAhead (std::size_t budget) noexcept;
    // Address of the engine's live key pitch (natural-log frequency; -10 while no key is held).
    virtual void setKeyTrackSource (const float* keyPitch);
    // Any thread. A tempo the engine's tempo rule refuses is ignored and the previous one stays.
    virtual void setTempo (float bpm, float beatsPerSample);
    // Processes `count` interleaved stereo frames in place. `silent` is set on entry when the input is
    // silent; the effect clears it while its output still sounds. The block start every effect shares: the
    // guards, the pending changes, the silence and tail rule, then the effect's own `render` (see below).
    // `inputBounded` tells that every input value already lies within the input bound (see boundedInput):
    // what an earlier `process` that returned true left, with at most the denormal offset added. Returns true
    // when the frames leave within that bound (the effect rendered them), false when they passed untouched.
    bool process (float* frames, int count, double position, bool* silent, bool inputBounded = false);
    // Audio side, between blocks: whether the frames to come leave the same to the bit however they are cut into
    // blocks, as long as the input keeps sounding and no setting or tempo arrives (so a caller may process a run of
    // frames at once that it would otherwise hand over in pieces). False after a new rate or while anything waits
    // to be taken; otherwise the effect's own answer (`holdsStill`).
    bool soundsAlikeHoweverCut() const noexcept { return ! startSettled && ! anythingPending() && holdsStill(); }

    // The block-start steps below (`isPrepared` to `enterBlock`) an effect class fills in, as `BlockStep` bits:
    // a step whose name in `Effect` still names this class's own default does nothing an effect needs, and
    // `process` may leave it out. A step `Effect` fills in, or hides from this class, counts as filled in.
    template <typename Effect>
    static constexpr std::uint8_t filledSteps() noexcept
    {
        std::uint8_t steps = 0;
        if constexpr (! requires {
                          requires std::is_same_v<decltype (&Effect::isPrepared), decltype (&MorFX::isPrepared)>;
                      })
            steps |= fillsIsPrepared;
        if constexpr (! requires {
                          requires std::is_same_v<decltype (&Effect::afterChanges), decltype (&MorFX::afterChanges)>;
                      })
            steps |= fillsAfterChanges;
        if constexpr (! requires {
                          requires std::is_same_v<decltype (&Effect::passesUntouched), decltype (&MorFX::passesUntouched)>;
                      })
            steps |= fillsPassesUntouched;
        if constexpr (! requires {
                          requires std::is_same_v<decltype (&Effect::enterBlock), decltype (&MorFX::enterBlock)>;
                      })
            steps |= fillsEnterBlock;
        if constexpr (! requires {
                          requires std::is_same_v<decltype (&Effect::tailRearm), decltype (&MorFX::tailRearm)>;
                      })
            steps |= fillsTailRearm;
        return steps;
    }
    // Leaves the steps outside `steps` (see filledSteps) out of `process`; until then it runs every step.
    void runOnlySteps (std::uint8_t steps) noexcept { filled = declared = steps; }
    static constexpr std::uint8_t everyBlockStep = 31;

    int getTag() const noexcept { return tag; }
    void setTag (int newTag) noexcept { tag = newTag; }

    // Whether a tail ends as soon as nothing of it can be heard (see InaudibleTail) rather than after its full
    // length. Off by default; only while no render is in flight.
    void setTailEndsWhenInaudible (bool on) noexcept { inaudibleTail.enable (on); }

protected:
    enum BlockStep : std::uint8_t
    {
        fillsIsPrepared = 1,
        fillsAfterChanges = 2,
        fillsPassesUntouched = 4,
        fillsEnterBlock = 8,
        fillsTailRearm = 16, // read by the base's tail rule, whether enterBlock or `process` runs it
    };

    // The steps of `setSampleRate` and `process` an effect fills in.
    //
    // Sizes and clears buffers and state for `sampleRate` (already stored); the stored values are applied after.
    virtual void prepare() {}
    // Runs once the stored values were applied for a new rate (working values that take their targets).
    virtual void afterRate() {}
    // The effect's line storage (delay lines, reverb tanks), which `prepare` or `afterRate` clears: line k, empty
    // past the last. A `restart` may have it cleared in pieces ahead of time (see linesAlreadyClear).
    virtual std::span<float> lineStorage (int k) noexcept
    {
        (void) k;
        return {};
    }
    // Whether the buffers exist (a block before the first rate passes untouched). Buffers are made (or dropped)
    // only with a rate: once it has answered true, it is not asked again until the next rate.
    virtual bool isPrepared() const noexcept { return true; }
    // Runs after the pending changes were taken, before the tail rule.
    virtual void afterChanges() {}
    // Whether this block passes untouched before the tail rule (an effect that is switched out).
    virtual bool passesUntouched() const noexcept { return false; }
    // The tail length a sounding block re-arms (the tail plus the longest delay line, for delays).
    virtual std::int32_t tailRearm() const noexcept { return tailLength; }
    // The silence and tail rule; false when the block is to pass untouched. Effects without a tail replace it.
    virtual bool enterBlock (int count, bool* silent);
    // The block passed untouched under the tail rule: detectors and envelopes forget what they heard.
    virtual void tailEnded (int count) { (void) count; }
    // Whether `render` works frame by frame on the state it was left in, with nothing it does once a block (a
    // glide aimed for the block's length, a value read at its start) able to change a bit of what it leaves, until a
    // setting, the tempo or a silent input moves it. False (nothing promised) unless an effect knows better.
    virtual bool holdsStill() const noexcept { return false; }
    // The effect's own processing of a block that passed the start. `inputSilent` and `blockSettles` say
    // whether the input of this block was silent and whether this is the first block after a rate (working
    // values take their targets at once rather than gliding).
    virtual void render (float* frames, int count, double position, bool* silent);

    // For `render`: the block's input as boundedInput takes it, in place (a bounded input is left as it is).
    void boundInput (float* frames, int count) const noexcept
    {
        if (! inputBounded)
            boundInPlace (frames, count);
    }
    // The `count` frames as boundedInput takes them, in place: the one copy of the loop `process` and
    // `boundInput` share.
    static void boundInPlace (float* frames, int count) noexcept;

    // Audio side: cooks the stored value of one parameter into the effect's working values.
    virtual void applyParameter (int index);
    // Audio side: the tempo (`tempoBpm`, `samplesPerBeat()`) changed.
    virtual void applyTempo();

    // Start of `process`, when anything is marked: takes the pending tempo, then the pending parameters, in
    // index order.
    void takePendingChanges();
    // For `setSampleRate`: takes the pending tempo without announcing it, then applies parameters 0 to 11.
    void applyStoredParameters();

    // Frames per beat of the tempo in force at the effect's own rate (double: slow tempos stay finite). Taken
    // from the tempo rather than the beats per sample handed over with it, so that it stays right when the
    // rate changes after the tempo was set.
    double samplesPerBeat() const noexcept;

    std::int32_t tailCounter = 0;
    std::int32_t tailLength = 200000;
    InaudibleTail inaudibleTail; // ends the tail once it has stayed below hearing for the effect's memory
    float sampleRate = 44100.0f;
    float sampleTime = 1.0f / 44100.0f;
    std::int32_t tag = 0;

    // Set for the block `render` runs (see above).
    bool inputSilent = false;
    bool inputBounded = false;
    bool blockSettles = false;
    // Set by a new rate: the next block settles.
    bool startSettled = true;
    // Set while a `restart` runs `prepare` and `afterRate` with every line of lineStorage already clear: a line
    // that keeps its size is left as it is.
    bool linesAlreadyClear = false;

    // The tempo in force on the audio side.
    double tempoBpm = 120.0;

private:
    // The pending tempo's mark, beside the parameters' marks.
    static constexpr std::uint32_t tempoMark = 1u << firstOwnMark;
    // Takes the pending tempo into `tempoBpm` when `marks` hold its mark.
    void takeTempo (std::uint32_t marks) noexcept;

    std::atomic<float> pendingBpm { 120.0f };
    // How far `clearLinesAhead` has come since the effect last processed: the lines before `clearedLines` and the
    // first `clearedValues` values of that line are clear.
    int clearedLines = 0;
    std::size_t clearedValues = 0;
    // The block-start steps `process` runs (see filledSteps): those declared, less isPrepared once it said yes.
    std::uint8_t filled = everyBlockStep, declared = everyBlockStep;
};
