#pragma once

#include <cstddef>
#include <cstdint>

// Base of every insert effect: twelve normalised parameters, each with a kind that fixes its default
// name, display text, parsing and switch flag; sample-rate and tempo hand-over; in-place stereo
// processing with a silence flag and a tail.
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

    MorFX();
    virtual ~MorFX();

    virtual void setSampleRate (float rate);
    // Address of the engine's live key pitch (natural-log frequency; -10 while no key is held).
    virtual void setKeyTrackSource (const float* keyPitch);
    virtual void setTempo (float bpm, float beatsPerSample);
    // Processes `count` interleaved stereo frames in place. `silent` is set on entry when the input is
    // silent; the effect clears it while its output still sounds.
    virtual void process (float* frames, int count, double position, bool* silent);
    virtual void setParameter (int index, float value);
    virtual float getParameter (int index) const;
    // Index -1 names the effect itself.
    virtual void getParameterName (int index, char* text, std::size_t capacity) const;
    // A value of exactly -1 shows the stored value.
    virtual void getParameterDisplay (int index, char* text, std::size_t capacity, float value) const = 0;
    virtual bool isSwitch (int index) const;
    virtual float parseParameterText (int index, const char* text) const;
    virtual int getNumSteps (int index) const;
    virtual bool isParameterUsed (int index) const;

    int getTag() const noexcept { return tag; }
    void setTag (int newTag) noexcept { tag = newTag; }

protected:
    // The shared display law: the kind's display of the value (-1 standing for the stored value).
    void formatParameterDisplay (int index, char* text, std::size_t capacity, float value) const;
    ParameterKind kindOf (int index) const noexcept;
    static bool isValidIndex (int index) noexcept { return index >= 0 && index < numParameters; }

    std::int32_t tailCounter = 0;
    std::int32_t tailLength = 200000;
    float sampleRate = 44100.0f;
    float sampleTime = 1.0f / 44100.0f;
    std::int32_t parameterKinds[numParameters] = { kindMix, kindSync, kindRate, kindDepth };
    float parameterValues[numParameters] = { 0.5f, 0.0f, 0.5f, 0.5f };
    std::int32_t tag = 0;
};
