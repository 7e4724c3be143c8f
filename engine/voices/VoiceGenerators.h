#pragma once

#include <cstdint>

// State of the synthesising generators of a voice (only the one of the voice's render kind is used).

// Carrier with two sine-like modulators.
struct VoicePhaseModState
{
    float carrierPhase = 0.0f; // -1..1, 2 per cycle
    std::int32_t phase[2] = { 0, 0 }; // 23-bit modulator phases
    std::int32_t increment[2] = { 0, 0 };
    float ratio[2] = { 0.0f, 0.0f }; // x 2^22
    float depth = 0.0f; // modulator 1
    float through = 0.0f; // modulator 1 heard directly
    float index = 0.0f; // modulator 2, moving to its target
    float indexTarget = 0.0f;
    float indexCoefficient = 0.0f;
    float lowCarrierIncrement = -1.0f; // > 0: a fixed carrier increment
    float carrierIncrement = 0.0f;
    float amount = 1.0f; // from the timbre value
};

// One band-limited wavetable oscillator.
struct VoiceWaveOscillator
{
    std::int32_t phase = 0; // 0 .. 2^26 per cycle
    std::int32_t increment = 0;
    std::int32_t level = 0; // mip level
    const std::int16_t* wave[2] = { nullptr, nullptr };
    float weight[2] = { 0.0f, 0.0f }; // [1] belongs to wave[1]
    float gainLeft = 0.25f, gainRight = 0.25f;
};

// Wavetable voice: up to nine oscillators and a simple second oscillator.
struct VoiceWavetableState
{
    static constexpr int oscillatorCapacity = 9;
    const std::int16_t* table = nullptr; // first sample after the item's header; null: no table
    int count = 0;
    int voicing = 0;
    int step = 1; // waves per crossfade step
    float ratio = 1.0f; // wavetable oscillators against the second oscillator
    float phaseScale = 67108864.0f; // 2^26, halved for the square and triangle second oscillator
    VoiceWaveOscillator oscillators[oscillatorCapacity];
    float phase2 = 0.0f; // second oscillator, -0.5..0.5
    int mode2 = 0;
    float sign = 0.5f;
    float mix = 0.0f;
    float noise = 128.0f; // low 16 mantissa bits: the noise state
};

// One drawbar tap: a column of a row, weighted by a register.
struct VoiceOrganTap
{
    int row = 0;
    int column = 0;
    int reg = 0;
};

// Drawbar organ.
struct VoiceOrganState
{
    const std::int16_t* data = nullptr; // the tone-wheel item; null: silent
    VoiceOrganTap taps[9];
    int tapCount = 0; // the taps that can sound after the folds
    int position[3] = { 0, 0, 0 }; // note, fifth and third rows, in 16-bit units
    int end[3] = { 0, 0, 0 };
    int length[3] = { 0, 0, 0 };
    std::int32_t accumulator = 0; // 16.16
    std::int32_t increment = 0;
    int rampIndex = -1;
    int rampDirection = 0;
    int target[9] = {};
    int current[9] = {};
    bool oneFootFold = false;
    int octaveFold = 0;
    bool oneThirdFold = false;
    bool fifthFold = false;
    int foldShift = 0;
    float percussionLevel = 0.0f;
    float percussionDecay = 0.0f;
    float percussionHarmonic = 0.0f;
    int percussionAdd[9] = {}; // the percussion additions of the tick (registers 2 and 6)
    int clickCountdown = 0;
    float clickLevel = 0.0f;
    float clickCoefficient = 0.0f;
    float clickFilter = 0.0f;
    float clickNoise = 128.0f;
    float outputScale = 0.0f;
};

// One band-limited analog oscillator (oscillators 1 and 2): its discontinuities go as band-limited
// impulses into its own 32-sample ring, which the voice integrates.
struct VoiceAnalogOscillator
{
    int mode = 0; // 0 "Saw Sync", 1 "Sqr Sync", 2 "Sqr PWM", 3 "Saw Pitch", 4 "Sqr Pitch", 5 "Saw Unison", 6 table
    float phase = 0.0f; // the cycle ends at 1
    float target = 0.0f; // increment of the next cycle (every control tick)
    float active = 0.0f; // increment the phase advances by
    float threshold = 1.0f; // next event (at most 1: the cycle end)
    float edge = 1.0f; // edge height ("Saw Sync") or edge sign (square modes)
    float spacing = 1.0f; // events per cycle apart
    float slope = 0.0f; // DC slope per sample
    float range = 15.0f; // sync range, or the minimum pulse width
    float shape = 0.0f; // the shape value of the last control tick, as the mode reads it
    float level = 0.0f;
    float ratio = 1.0f;
    float ring[32] = {};
};

// The four-stage ladder filter.
struct VoiceLadder
{
    float stage[4] = { 0.0f, 0.0f, 0.0f, 0.0f };
    float previousInput = 0.0f;
    float g = 0.0f; // stage coefficient
    float k = 0.0f; // feedback
    int output = 3; // the stage heard
};

// Analog voice: oscillators 1 to 3, noise, the leaky integrator, the table mode and the ladder.
struct VoiceAnalogState
{
    VoiceAnalogOscillator oscillators[2];
    float integrator = 0.0f; // shared by oscillators 1 and 2
    float leak = 0.0f;

    int wave3 = 0; // 0 "Saw", 1 "Square", 2 "Tri", 3-7 a full-height square
    float ring3[32] = {};
    float integrator3 = 0.0f;
    float leak3 = 0.0f;
    float slope3 = 0.0f;
    int subCounter = 0; // 0..3, one step per cycle of oscillator 3
    static constexpr int subStepUp = 0; // the counts at which the sub-octave square steps up and down
    static constexpr int subStepDown = 2;
    float level3 = 0.0f;
    float subLevel = 0.0f;
    bool mute3 = false;

    float noise = 128.0f; // low 16 mantissa bits: the noise state
    float noiseLevel = 0.0f;

    // Table mode (oscillator 1 or 2 in mode 6 or 7)
    const std::int16_t* table = nullptr; // first sample after the item's header; null: nothing is read
    const std::int16_t* wave = nullptr;
    int tableLevel = 0;
    std::int32_t tablePosition = 0;
    std::int32_t tableIncrement = 0;
    std::int32_t tableEnd = 2048;

    // Filters
    VoiceLadder ladder;
    float filterModulation = 0.0f; // "Osc3 Filter Mod"
    bool stage2High = false; // the digital filter is heard at its second stage's high output
    float damping2 = 1.0f;
};
