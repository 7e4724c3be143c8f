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
