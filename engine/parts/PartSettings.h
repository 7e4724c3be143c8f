/*
 * Stores a part's cooked settings as two flat arrays of atomic words, one of floats and one of
 * 32-bit integers, indexed by the PartFloat and PartInt enumerators. The setter writes single
 * words and readers load them without a lock. A single value is never torn, but nothing here
 * orders one word against another, so a group of settings is only consistent through the version
 * kept outside the class. The enumerators are therefore array positions: their order matters
 * wherever a numbered run is walked with nthSetting, and the closing count entries size the
 * arrays.
 */
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

// A word written by one thread and read by another as a plain value: relaxed atomic loads and stores.
template <typename T>
class Relaxed
{
public:
    constexpr Relaxed() noexcept = default;
    // Not explicit, so a plain value converts to the wrapper.
    constexpr Relaxed (T initial) noexcept : word (initial) {}

    // std::atomic cannot be copied, so neither can the wrapper nor a PartSettings built from it;
    // read the values out instead.
    Relaxed (const Relaxed&) = delete;
    Relaxed& operator= (const Relaxed&) = delete;

    T load() const noexcept { return word.load (std::memory_order_relaxed); }
    void store (T value) noexcept { word.store (value, std::memory_order_relaxed); }

    // Each implicit conversion is a fresh load. Code that uses a value twice and needs both uses
    // to agree must copy it into a local first.
    operator T() const noexcept { return load(); }
    // Returns the wrapper rather than the value, so reading the result of an assignment loads the
    // word again and may see another thread's later store.
    Relaxed& operator= (T value) noexcept
    {
        store (value);
        return *this;
    }

private:
    // The braces start the word at zero, so an unset setting reads as 0.
    std::atomic<T> word {};
};

// The cooked float settings of a part, one per parameter meaning (several ids may share one).
enum class PartFloat : uint16_t
{
    knobValue1,
    knobValue2,
    keyLow,
    keyHigh,
    keyFade,
    velocityLow,
    velocityHigh,
    velocityFade,
    unisonSpread,
    unisonDetune,
    unisonPan,
    delayTime,
    velocityToDelay,
    randomDelay,
    startPoint,
    velocityToStart,
    randomStart,
    cents,
    pitchOffset,
    pitchKeytrack,
    randomPitch,
    slowCrossfadeTime,
    glideAmount,
    velocityToTime,
    fastCrossfadeTime,
    attackBend,
    velocityToDepth,
    slowCrossfadeGlideTime,
    releaseBend,
    pitchSmoothing,
    fastCrossfadeGlideTime,
    lfo3FreeRate,
    lfo3TempoFactor,
    lfo3Phase,
    // The five levels must stay adjacent and in order for offset access: nthSetting (modEnvLevel0,
    // 2) is modEnvLevel2. An entry inserted between them would shift the later ones.
    modEnvLevel0,
    modEnvLevel1,
    modEnvLevel2,
    modEnvLevel3,
    modEnvLevel4,
    // A run of four times, under the same adjacency rule as the levels.
    modEnvTime0,
    modEnvTime1,
    modEnvTime2,
    modEnvTime3,
    timbre,
    keyToTimbre,
    velocityToTimbre,
    randomTimbre,
    timbre2,
    resonance,
    velocityToResonance,
    cutoff,
    filterKeytrack,
    filterVelocity,
    randomCutoff,
    filterEnvAmount,
    filterAttack,
    filterDecay,
    filterSustain,
    filterSlope,
    filterRelease,
    filterDecayCurve,
    filterVelocityToLevel,
    filterVelocityToAttack,
    filterVelocityToDecay,
    filterDecayKeytrack,
    filterReleaseVelocity,
    filterReleaseKeytrack,
    tempoToEnvRates,
    voiceMuteFadeout,
    noteOnClick,
    attack,
    decay,
    sustain,
    slope,
    release,
    decayCurve,
    velocityToLevel,
    velocityToAttack,
    velocityToDecay,
    releaseVelocity,
    decayKeytrack,
    releaseKeytrack,
    level,
    // This is the level that a voice multiplies into its gain; MorrowVoice::applySettings reads it
    // and not the entry before it.
    workingLevel,
    pan,
    panKeytrack,
    randomPan,
    alternatingPan,
    attackCurve,
    spikeTime,
    clipDrive,
    clipSymmetry,
    clipKnee,
    eq1Freq,
    eq1Gain,
    eq1Q,
    eq1MasterGain,
    eq2Freq,
    eq2Gain,
    eq2Q,
    eq2MasterGain,
    sendGain1,
    sendGain2,
    sendGain3,
    sendGain4,
    percussionLevel,
    percussionDecay,
    percussionHarmonic,
    keyClick,
    offClick,
    formantVelocity,
    formantRandom,
    legatoMaxUp,
    legatoMaxDown,
    legatoToStart,
    legatoToAttack,
    legatoToFilterAttack,
    velocityScale,
    velocityRandom,
    stereoWidth,
    waveCents,
    pitchRatio,
    osc2Mix,
    unisonOscSpread,
    unisonOscDetune,
    unisonOscFocus,
    randomPhase,
    fmRatio1,
    fmFine1,
    fmThruMix,
    fmDepth1,
    fmVelocitySense1,
    fmLowScale1,
    fmBreakpoint1,
    fmHighScale1,
    fmRatio2,
    fmFine2,
    fmKeytrack2,
    fmDepth2,
    fmVelocitySense2,
    fmLowScale2,
    fmBreakpoint2,
    fmHighScale2,
    fmEnvRate,
    fmEnvLevel,
    fmLowCarrier,
    osc1Sign,
    highpass,
    osc1Mix,
    minimumPulseWidth,
    osc2Cents,
    osc2Ratio,
    subOsc,
    noise,
    osc3FilterMod,
    analogOsc2Mix,
    // Must stay last without a value of its own, because it becomes the array size.
    count
};

// The cooked integer settings (choices, switches, counts) of a part.
enum class PartInt : uint16_t
{
    muted,
    muteRequest,
    kind,
    controllerBlend,
    eco,
    knobMode1,
    knobMode2,
    voiceLimit,
    triggerCondition,
    muteCondition,
    monoMode,
    envelopeMode,
    unisonCount,
    delayMode,
    octaveSemitones,
    semitones,
    patchPitchBend,
    glideMode,
    glideFlag,
    glideType,
    splitNote,
    noGlideVelocity,
    fastLegatoVelocity,
    legatoRetrigger,
    crossfadeGlide,
    monoReleaseRetrigger,
    lfo3Wave,
    // A voice starts the LFO at a random phase for mode 0, uses the free rate below 3, and
    // multiplies the tempo by lfo3TempoFactor from 3 upwards.
    lfo3Mode,
    filterType,
    receiveVelocity,
    priority,
    source1,
    source2,
    receiveAftertouch,
    releaseNoteLimit,
    receiveModWheel,
    glitchMode,
    spikeMode,
    clipOn,
    clipMode,
    eq1On,
    eq2On,
    outputMode,
    outputOffset,
    percussionTrigger,
    percussion,
    drawbarLevel16,
    drawbarLevel8,
    drawbarLevel4,
    drawbarLevel2,
    drawbarLevel1,
    drawbarLevel5_1_3,
    drawbarLevel2_2_3,
    drawbarLevel1_1_3,
    drawbarLevel1_3_5,
    clickLength,
    articulation,
    drumFlag,
    forceMono,
    waveToFormant,
    formant,
    velocityOffset,
    waveStepFactor,
    oscSync,
    waveSemitones,
    wavetableAliasing,
    osc2Wave,
    oscCount,
    voicing,
    analogFilter,
    analogWave,
    osc2Semitones,
    analogOsc2Wave,
    count
};

constexpr std::size_t partFloatCount = static_cast<std::size_t> (PartFloat::count);
constexpr std::size_t partIntCount = static_cast<std::size_t> (PartInt::count);

// The cooked settings of one part: written by the thread that sets the part's parameters, read by voices
// and the mix on the audio thread. Every word is a relaxed atomic; the part's settings version (published
// with release/acquire) tells readers when to re-read them.
class PartSettings
{
public:
    // The index is not checked. Passing count, or a cast value outside the enum, reads past the
    // array.
    float get (PartFloat s) const noexcept { return floats[index (s)].load(); }
    int32_t get (PartInt s) const noexcept { return ints[index (s)].load(); }
    void set (PartFloat s, float v) noexcept { floats[index (s)].store (v); }
    void set (PartInt s, int32_t v) noexcept { ints[index (s)].store (v); }

    // A scoped enum does not convert to an integer by itself; this one template serves both enums.
    template <typename E>
    static constexpr std::size_t index (E s) noexcept
    {
        return static_cast<std::size_t> (s);
    }

private:
    std::array<Relaxed<float>, partFloatCount> floats {};
    std::array<Relaxed<int32_t>, partIntCount> ints {};
};

// Offset a setting enum by n (for runs of numbered settings such as the envelope levels).
template <typename E>
constexpr E nthSetting (E first, int n) noexcept
{
    // No range check: the caller keeps first + n inside the run, otherwise the result names an
    // unrelated setting.
    return static_cast<E> (static_cast<int> (first) + n);
}
