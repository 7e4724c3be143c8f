#pragma once

#include "runtime/Property.h"

#include <array>

// The stage values of one envelope, each a property: what the envelope editor and its owners exchange.
// Values are normalised 0 .. 1. Message thread only.
struct EnvelopeStageValues
{
    using FloatValue = Property<float, LockingPolicies::UIThreadOnly>;

    // Entry numbers, in the order of the stage handle names of a component record.
    enum Entry : int
    {
        delayEntry = 0,
        attackEntry,
        holdEntry,
        decay1Entry,
        level1Entry,
        decayEntry,
        sustainEntry,
        fadeEntry,
        releaseEntry,
        decayFromEndEntry,
        pitchLevel1Entry,
        pitchDelayEntry,
        pitchLevel2Entry,
        pitchAttackEntry,
        pitchLevel3Entry,
        pitchDecayEntry,
        pitchSustainEntry,
        pitchReleaseEntry,
        pitchLevel5Entry,
        attackShapeEntry,
        decay1ShapeEntry,
        decayShapeEntry,
        releaseShapeEntry,
        entryCount
    };

    static constexpr float pitchCentre = 64.0f / 127.0f;

    FloatValue delay { 0.0f };
    FloatValue attack { 0.0f };
    FloatValue hold { 0.0f };
    FloatValue decay1 { 0.0f };
    FloatValue level1 { 1.0f };
    FloatValue decay { 6.0f / 127.0f };
    FloatValue sustain { 1.0f };
    FloatValue fade { 0.0f };
    FloatValue release { 0.0f };
    Property<bool, LockingPolicies::UIThreadOnly> decayFromEnd { true };
    FloatValue pitchLevel1 { pitchCentre };
    FloatValue pitchDelay { 1.0f };
    FloatValue pitchLevel2 { pitchCentre };
    FloatValue pitchAttack { 1.0f };
    FloatValue pitchLevel3 { pitchCentre };
    FloatValue pitchDecay { 1.0f };
    FloatValue pitchSustain { pitchCentre };
    FloatValue pitchRelease { 1.0f };
    FloatValue pitchLevel5 { pitchCentre };
    FloatValue attackShape { 0.0f };
    FloatValue decay1Shape { 0.0f };
    FloatValue decayShape { 0.0f };
    FloatValue releaseShape { 0.0f };

    // The float entry of that number; null for decayFromEndEntry and numbers out of range.
    FloatValue* floatEntry (int entry) noexcept;
};
