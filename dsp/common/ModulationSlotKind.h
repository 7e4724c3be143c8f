#pragma once

#include <cstdint>

// What a modulation slot computes each control tick (its compiled processing kind). Kinds 1-29 are the
// functions of modifiers 29-57 in modifier order; the others are variants the compile step picks.
enum class ModulationSlotKind : std::int32_t
{
    plain = 0,
    add = 1,
    multiply = 2,
    drive = 3,
    clipPositive = 4,
    clipNegative = 5,
    rectifyPositive = 6,
    rectifyNegative = 7,
    curve = 8,
    sine = 9,
    exponential = 10,
    logarithm = 11,
    switchAbove = 12,
    quantise1 = 13,
    quantise2 = 14,
    sampleAndHold = 15,
    drift = 16,
    sineAmplitude = 17,
    sineFrequency = 18,
    linearRamp = 19,
    delayRamp = 20,
    exponentialRamp = 21,
    logarithmicRamp = 22,
    triangleEnvelope = 23,
    gateEnvelope = 24,
    logarithmicLag = 25,
    linearLag = 26,
    peakHold = 27,
    differenceHold = 28,
    crossfade = 29,

    clipPositiveOneSided = 97, // "Clip +" with a negative parameter
    clipNegativeOneSided = 98, // "Clip -" with a positive parameter
    amplitude = 99, // a slot on the amplitude destination
    amplitudeController = 100, // ... whose only source is a controller or knob (not pitch bend)
    amplitudeExpression = 101, // ... whose source is expression

    // The ramps and envelopes run backwards (a negative parameter): their kind plus reversedOffset.
    linearRampReversed = 119,
    delayRampReversed = 120,
    exponentialRampReversed = 121,
    logarithmicRampReversed = 122,
    triangleEnvelopeReversed = 123,
    gateEnvelopeReversed = 124,
};

inline constexpr std::int32_t modulationSlotReversedOffset = 100;

constexpr std::int32_t toInt (ModulationSlotKind kind) noexcept
{
    return static_cast<std::int32_t> (kind);
}
static_assert (toInt (ModulationSlotKind::linearRamp) + modulationSlotReversedOffset
               == toInt (ModulationSlotKind::linearRampReversed));
static_assert (toInt (ModulationSlotKind::gateEnvelope) + modulationSlotReversedOffset
               == toInt (ModulationSlotKind::gateEnvelopeReversed));
