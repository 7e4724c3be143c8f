#pragma once

#include "dsp/effects/TailRule.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <initializer_list>

// Base of every insert effect: twelve normalised parameters, each with a kind that fixes its default
// name, display text, parsing and switch flag; sample-rate and tempo hand-over; in-place stereo
// processing with a silence flag and a tail.
//
// Threads: `setParameter` and `setTempo` may run on any thread while `process` runs on the audio thread. They
// only store the new value in an atomic word and mark it pending; the effect cooks it into its working values
// on the audio side, at the start of its next block (`takePendingChanges`). `setSampleRate` resets and
// reallocates and must only run while no render is in flight (before the effect is published to the audio
// thread, or while the engine is gated for a rate change); it applies every stored value at once.
class MorFX
{
public:
    static constexpr int numParameters = 12;
    // Text buffers handed to the text operations hold at least this many bytes.
    static constexpr std::size_t textCapacity = 32;

    enum ParameterKind : std::int32_t
    {
        kindPercent = 0,
        kindMix = 1,
        kindSync = 2,
        kindRate = 3,
        kindDepth = 4,
        kindDelay = 5,
        kindGain = 6,
        kindFeedback = 7,
        kindPhase = 8,
        kindHfDamp = 9,
    };

    // How the value of a parameter reads as text and back, where its kind's text does not say it: the text of a
    // value (0..1), and the value a text reads back as (NaN where the text says nothing the law knows: the stored
    // value then stands). Either may be null: the kind's text, or reading, then stands (or the effect's own text,
    // where it writes one).
    struct TextLaw
    {
        void (*write) (char* text, std::size_t capacity, float value);
        float (*read) (const char* text);
    };

    // The kinds and defaults of the twelve parameters, the effect's name, its parameters' names and the text laws
    // of those its kind does not show, as an effect declares them once. A missing name (null) is the base name of
    // the parameter's kind (nothing for the effect's own); a missing law, the kind's text.
    struct ParameterTable
    {
        std::int32_t kinds[numParameters];
        float defaults[numParameters];
        const char* name = nullptr;
        const char* names[numParameters] = {};
        const TextLaw* texts[numParameters] = {};
        // Bit i: parameter i reads a typed text back through the text it shows (see ShownTextReading.h).
        std::uint32_t readThroughShownText = 0;
    };

    struct IndexedLaw
    {
        int index;
        const TextLaw* law;
    };

    // `table` with the effect's name and its parameters' names (from parameter 0 on).
    static constexpr ParameterTable withNames (ParameterTable table, const char* name,
                                               std::initializer_list<const char*> names) noexcept
    {
        table.name = name;
        int i = 0;
        for (const char* n : names)
            if (i < numParameters)
                table.names[i++] = n;
        return table;
    }

    // `table` with the text laws of some of its parameters.
    static constexpr ParameterTable withTexts (ParameterTable table, std::initializer_list<IndexedLaw> laws) noexcept
    {
        for (const IndexedLaw& entry : laws)
            if (entry.index >= 0 && entry.index < numParameters)
                table.texts[entry.index] = entry.law;
        return table;
    }

    // One bit for each of the parameters at `indices`.
    static constexpr std::uint32_t parameterBits (std::initializer_list<int> indices) noexcept
    {
        std::uint32_t bits = 0;
        for (int index : indices)
            if (index >= 0 && index < numParameters)
                bits |= 1u << index;
        return bits;
    }

    // `table` with the parameters at `indices` reading typed texts back through the texts they show.
    static constexpr ParameterTable readingShownTexts (ParameterTable table, std::initializer_list<int> indices) noexcept
    {
        table.readThroughShownText |= parameterBits (indices);
        return table;
    }

    // The table most effects start from: Mix, a percentage, Rate and Depth (the rest percentages), at half,
    // nothing, half and half (the rest at nothing), with the effect's name and its parameters' names.
    static constexpr ParameterTable mixRateDepthTable (const char* name = nullptr,
                                                       std::initializer_list<const char*> names = {}) noexcept
    {
        return withNames ({ { kindMix, kindPercent, kindRate, kindDepth }, { 0.5f, 0.0f, 0.5f, 0.5f } }, name, names);
    }

    // The same with a Sync switch (off) in place of the percentage.
    static constexpr ParameterTable mixSyncRateDepthTable (const char* name = nullptr,
                                                           std::initializer_list<const char*> names = {}) noexcept
    {
        return withNames ({ { kindMix, kindSync, kindRate, kindDepth }, { 0.5f, 0.0f, 0.5f, 0.5f } }, name, names);
    }

    MorFX();
    explicit MorFX (const ParameterTable& table);
    virtual ~MorFX();

    // Not while a render is in flight (see above). Holds the rate to what the effect can size itself for (the
    // one rate rule of every effect: no number or none above 0 is 44100, the rest is held within 8 to 768 kHz),
    // stores it, lets the effect `prepare` its buffers and state, applies every stored value, runs `afterRate`
    // and asks the next block to settle its working values on their targets.
    void setSampleRate (float rate);
    // Address of the engine's live key pitch (natural-log frequency; -10 while no key is held).
    virtual void setKeyTrackSource (const float* keyPitch);
    // Any thread. A tempo the engine's tempo rule refuses is ignored and the previous one stays.
    virtual void setTempo (float bpm, float beatsPerSample);
    // Processes `count` interleaved stereo frames in place. `silent` is set on entry when the input is
    // silent; the effect clears it while its output still sounds. The block start every effect shares: the
    // guards, the pending changes, the silence and tail rule, then the effect's own `render` (see below).
    void process (float* frames, int count, double position, bool* silent);
    // Any thread. NaN is stored as 0 and other values are held within 0..1.
    virtual void setParameter (int index, float value);
    virtual float getParameter (int index) const;
    // Index -1 names the effect itself. The names of the effect's table, unless an effect names its parameters
    // by their state.
    virtual void getParameterName (int index, char* text, std::size_t capacity) const;
    // A value of exactly -1 shows the stored value. The text law of the effect's table, else the kind's text, unless
    // an effect writes its own.
    virtual void getParameterDisplay (int index, char* text, std::size_t capacity, float value) const;
    virtual bool isSwitch (int index) const;
    // The value a typed text reads as: by the parameter's text law or its kind, or through the text the parameter
    // shows where its table says so (nonsense then keeps the stored value).
    virtual float parseParameterText (int index, const char* text) const;
    virtual int getNumSteps (int index) const;
    virtual bool isParameterUsed (int index) const;

    int getTag() const noexcept { return tag; }
    void setTag (int newTag) noexcept { tag = newTag; }

    // Whether a tail ends as soon as nothing of it can be heard (see InaudibleTail) rather than after its full
    // length. Off by default; only while no render is in flight.
    void setTailEndsWhenInaudible (bool on) noexcept { inaudibleTail.enable (on); }

protected:
    // The steps of `setSampleRate` and `process` an effect fills in.
    //
    // Sizes and clears buffers and state for `sampleRate` (already stored); the stored values are applied after.
    virtual void prepare() {}
    // Runs once the stored values were applied for a new rate (working values that take their targets).
    virtual void afterRate() {}
    // Whether the buffers exist (a block before the first rate passes untouched).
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
    // The effect's own processing of a block that passed the start. `inputSilent` and `blockSettles` say
    // whether the input of this block was silent and whether this is the first block after a rate (working
    // values take their targets at once rather than gliding).
    virtual void render (float* frames, int count, double position, bool* silent);

    // Audio side: cooks the stored value of one parameter into the effect's working values.
    virtual void applyParameter (int index);
    // Audio side: the tempo (`tempoBpm`, `samplesPerBeat()`) changed.
    virtual void applyTempo();

    // Start of `process`: takes the pending tempo, then the pending parameters, in index order.
    void takePendingChanges();
    // For `setSampleRate`: takes the pending tempo without announcing it, then applies parameters 0 to 11.
    void applyStoredParameters();
    // Takes a pending tempo into `tempoBpm`; true when there was one.
    bool takePendingTempo() noexcept;

    float storedValue (int index) const noexcept
    {
        return isValidIndex (index) ? parameterValues[index].load (std::memory_order_relaxed) : 0.0f;
    }
    // Frames per beat of the tempo in force at the effect's own rate (double: slow tempos stay finite). Taken
    // from the tempo rather than the beats per sample handed over with it, so that it stays right when the
    // rate changes after the tempo was set.
    double samplesPerBeat() const noexcept;

    // The shared display law: the display of the value by its text law or its kind (-1 standing for the stored
    // value).
    void formatParameterDisplay (int index, char* text, std::size_t capacity, float value) const;
    ParameterKind kindOf (int index) const noexcept;
    static bool isValidIndex (int index) noexcept { return index >= 0 && index < numParameters; }

    std::int32_t tailCounter = 0;
    std::int32_t tailLength = 200000;
    InaudibleTail inaudibleTail; // ends the tail once it has stayed below hearing for the effect's memory
    float sampleRate = 44100.0f;
    float sampleTime = 1.0f / 44100.0f;
    std::int32_t parameterKinds[numParameters] = { kindMix, kindSync, kindRate, kindDepth };
    std::atomic<float> parameterValues[numParameters] = { 0.5f, 0.0f, 0.5f, 0.5f, 0.0f, 0.0f,
                                                          0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f };
    std::int32_t tag = 0;
    const char* tableName = nullptr;
    const char* tableNames[numParameters] = {};
    const TextLaw* tableTexts[numParameters] = {};
    // Bit i: parameter i reads typed texts back through its shown text.
    std::uint32_t readThroughShownText = 0;

    // Set for the block `render` runs (see above).
    bool inputSilent = false;
    bool blockSettles = false;
    // Set by a new rate: the next block settles.
    bool startSettled = true;

    // The tempo in force on the audio side.
    double tempoBpm = 120.0;

private:
    std::atomic<std::uint32_t> pendingParameters { 0 };
    std::atomic<float> pendingBpm { 120.0f };
    std::atomic<bool> tempoPending { false };
};
