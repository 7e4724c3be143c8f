#pragma once

#include "engine/PartParameterId.h"

// The kind-specific ids 17-48 of a part, as the dispatch ids its cooking runs on: 256 + 32 x kind + id
// (Effect 273-304, Drawbar 305-336, Sample 337-368, Wavetable 369-400, FM 401-432, Analog 433-464). Ids
// without a name here are only stored. The common ids 0-255 dispatch as themselves (PartParameterId).
enum class PartDispatchId : int
{
    // Effect (kind 0)
    effectChoice = 275,
    effectOutput = 276, // "Aux Out"
    effectSend1 = 277,
    effectSend2 = 278,
    effectSend3 = 279,
    effectSend4 = 280,
    effectParameterFirst = 281, // the insert effect's 12 parameters
    effectParameterLast = 292,

    // Drawbar (kind 1)
    drawbarBank = 306,
    drawbarItem = 307,
    percussionTrigger = 308,
    percussion = 309,
    percussionLevel = 310,
    percussionDecay = 311,
    percussionHarmonic = 312,
    drawbarFirst = 313, // nine drawbars: 16', 5 1/3', 8', 4', 2 2/3', 2', 1 3/5', 1 1/3', 1'
    drawbarLast = 321,
    keyClick = 322,
    clickLength = 323,
    offClick = 324,

    // Sample (kind 2)
    sampleArticulation = 337,
    sampleBank = 338,
    sampleWave = 339,
    forceMono = 340,
    waveToFormant = 341,
    sampleFormant = 342,
    sampleVelocity = 343,
    sampleRandom = 344,
    legatoMaxUp = 345,
    legatoMaxDown = 346,
    legatoToStart = 348,
    legatoToAttack = 349,
    legatoToFilterAttack = 350,
    velocityOffset = 353,
    velocityScale = 354,
    velocityRandom = 355,
    stereoWidth = 356,

    // Wavetable (kind 3)
    wavetableSpare = 369, // stored only; shows a blank
    wavetableBank = 370,
    wavetableWave = 371,
    waveStep = 372,
    wavetableSync = 373,
    wavetableSemi = 374,
    wavetableCent = 375,
    wavetableAliasing = 376,
    wavetableOsc2Wave = 380,
    wavetableOsc2Mix = 381,
    oscillatorCount = 382,
    spread = 383,
    detune = 384,
    focus = 385,
    voicing = 386,
    randomPhase = 387,

    // FM (kind 4): two modulators
    fmCoarse1 = 401,
    fmFine1 = 402,
    fmThruMix = 403,
    fmDepth1 = 404,
    fmVelocitySensitivity1 = 405,
    fmLowScale1 = 406,
    fmBreakpoint1 = 407,
    fmHighScale1 = 408,
    fmCoarse2 = 409,
    fmFine2 = 410,
    fmKeytrack2 = 411,
    fmDepth2 = 412,
    fmVelocitySensitivity2 = 413,
    fmLowScale2 = 414,
    fmBreakpoint2 = 415,
    fmHighScale2 = 416,
    fmEnvRate = 417,
    fmEnvLevel = 418,
    fmLowCarrier = 419,
    fmVelocityToDecay = 420, // "Vel->Decay", stored only

    // Analog (kind 5)
    analogFilter = 433,
    osc1Phase = 434,
    analogWave = 435,
    highpass = 436,
    osc1Mix = 437,
    analogSemi = 438,
    analogCent = 439,
    minimumPulseWidth = 440,
    osc2Semi = 441,
    osc2Cent = 442,
    osc2Wave = 443,
    osc3Wave = 444,
    osc3Mix = 445,
    subOsc = 446,
    noise = 447,
    osc3FilterMod = 448,
    osc2Mix = 449,
    analogWavetable = 450,
    analogWavetableAliasing = 452,
    lastCooked = 452, // dispatch ids above change nothing more
    osc3Mute = 453, // stored only; the voice reads it as stored
};

constexpr int toInt (PartDispatchId id) noexcept
{
    return static_cast<int> (id);
}

// The kind and the stored id 17-48 of a dispatch id.
constexpr int kindOf (PartDispatchId id) noexcept
{
    return (toInt (id) - 273) / 32;
}
constexpr int storedIdOf (PartDispatchId id) noexcept
{
    return toInt (id) - 256 - 32 * kindOf (id);
}
static_assert (storedIdOf (PartDispatchId::effectChoice) == toInt (PartParameterId::kindItem));
static_assert (storedIdOf (PartDispatchId::sampleWave) == toInt (PartParameterId::kindItem));
static_assert (storedIdOf (PartDispatchId::analogWavetable) == toInt (PartParameterId::analogWavetable));
static_assert (kindOf (PartDispatchId::osc3FilterMod) == 5 && storedIdOf (PartDispatchId::drawbarFirst) == 25);
static_assert (storedIdOf (PartDispatchId::drawbarBank) == toInt (PartParameterId::kindBank)
               && storedIdOf (PartDispatchId::sampleBank) == toInt (PartParameterId::kindBank)
               && storedIdOf (PartDispatchId::wavetableBank) == toInt (PartParameterId::kindBank));
