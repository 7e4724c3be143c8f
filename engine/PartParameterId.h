#pragma once

// The ids of a part's parameters (parts 1-64 of the engine). The values are stored in presets and host
// state: never renumber them. Ids 17-48 mean something different for each part kind: their names are the
// kind's dispatch ids (PartDispatchId). Ids without a name here (136, 151, 152, 156-171, 237-255) are
// only stored.
enum class PartParameterId : int
{
    mute = 0,
    elementType = 1,
    receiveControllers = 2, // "Receive CC/EE": the controller blend
    ecoMode = 3,

    // Two knobs of two slots each: a destination id and a depth per slot.
    knob1Mode = 4,
    knob2Mode = 5,
    knob1Destination1 = 6,
    knob1Depth1 = 7,
    knob1Destination2 = 8,
    knob1Depth2 = 9,
    knob2Destination1 = 10,
    knob2Depth1 = 11,
    knob2Destination2 = 12,
    knob2Depth2 = 13,
    knob1 = 14,
    knob2 = 15,
    noDestination = 16,

    // The kind-specific ids (names by kind in PartDispatchId).
    kindFirst = 17,
    kindBank = 18, // the content bank of the Drawbar, Sample and Wavetable kinds
    kindItem = 19, // the kind's content item; the Effect kind's effect choice
    analogWavetable = 34,
    kindLast = 48,

    keyrangeLow = 49,
    keyrangeHigh = 50,
    keyrangeFade = 51,
    velocityLow = 52,
    velocityHigh = 53,
    velocityFade = 54,
    triggerCondition = 55,
    muteCondition = 56,
    monoMode = 57,
    maxVoices = 58,
    envelopeMode = 59,
    monoUnisonVoices = 60,
    unisonDetune = 61,
    unisonPan = 62,
    noteDelay = 63,
    delayTime = 64,
    velocityToDelay = 65,
    randomDelay = 66,
    startPoint = 67,
    velocityToStartPoint = 68,
    randomStartPoint = 69,

    octave = 70,
    semitones = 71,
    cents = 72,
    pitchKeytrack = 73,
    randomPitch = 74,
    patchPitchBend = 75,
    glide = 76,
    glideType = 77,
    glideTime = 78,
    velocityToTime = 79,
    attackBend = 80,
    velocityToDepth = 81,
    releaseBend = 82,
    legatoRetrigger = 83,
    monoReleaseRetrigger = 84,

    lfo3Wave = 85,
    lfo3Sync = 86,
    lfo3Rate = 87,
    lfo3Phase = 88,
    modEnvLevel1 = 89,
    modEnvTime1 = 90,
    modEnvLevel2 = 91,
    modEnvTime2 = 92,
    modEnvLevel3 = 93,
    modEnvTime3 = 94,
    modEnvSustainLevel = 95,
    modEnvReleaseTime = 96,
    modEnvLevel5 = 97,

    wave = 98,
    keyToWave = 99,
    velocityToWave = 100,
    randomWave = 101,
    osc2Wave = 102,
    filterMode = 103,
    resonance = 104,
    velocityToResonance = 105,
    cutoff = 106,
    filterKeytrack = 107,
    filterVelocity = 108,
    randomCutoff = 109,
    filterEnvAmount = 110,
    filterAttack = 111,
    filterDecay = 112,
    filterSustain = 113,
    filterFade = 114,
    filterRelease = 115,
    filterDecayCurve = 116,
    filterVelocityToLevel = 117,
    filterVelocityToAttack = 118,
    filterVelocityToDecay = 119,
    filterDecayKeytrack = 120,
    filterReleaseVelocity = 121, // written by filterVelocityToDecay
    filterReleaseKeytrack = 122, // written by filterDecayKeytrack

    tempoToEnvRates = 123,
    voiceMuteFadeout = 124,
    noteOnClick = 125,
    attack = 126,
    decay = 127,
    sustain = 128,
    fade = 129,
    release = 130,
    decayCurve = 131,
    velocityToLevel = 132,
    velocityToAttack = 133,
    velocityToDecay = 134,
    decayKeytrack = 135,
    releaseKeytrack = 137,
    receiveVelocity = 138,
    outputLevel = 139,
    outputPan = 140,
    panKeytrack = 141,
    randomPan = 142,
    alternatingPan = 143,
    priority = 144,
    assignSourceA = 145, // "1.  Source": the assignable slot that drives knob 1
    assignSourceB = 146, // "2.  Source": the assignable slot that drives knob 2
    receiveAftertouch = 147,
    undampedAbove = 148,
    receiveModWheel = 149,
    bendTime = 150,
    attackCurve = 153,
    glitchLength = 154,
    glitchMode = 155,

    // Ten modulation slots of five ids each (PartModSlots.h).
    modSlotFirst = 172,
    modSlotLast = 221,

    clipOn = 222,
    clipDrive = 223,
    clipSymmetry = 224,
    clipKnee = 225,
    clipMode = 226,
    eq1On = 227,
    eq1Frequency = 228,
    eq1Gain = 229,
    eq1Q = 230,
    eq1MasterGain = 231,
    eq2On = 232,
    eq2Frequency = 233,
    eq2Gain = 234,
    eq2Q = 235,
    eq2MasterGain = 236,
};

constexpr int toInt (PartParameterId id) noexcept
{
    return static_cast<int> (id);
}

// The five ids of a modulation slot, in order: slot s uses ids modSlotFirst + 5s to modSlotFirst + 5s + 4.
enum class PartModField : int
{
    source,
    modifier,
    parameter,
    destination,
    depth
};
// The parameter id of one field of slot s (0-9).
constexpr int partModSlotId (int slot, PartModField field) noexcept
{
    return toInt (PartParameterId::modSlotFirst) + 5 * slot + static_cast<int> (field);
}

// Named id ranges.
constexpr bool isKindSpecific (int id) noexcept
{
    return id >= toInt (PartParameterId::kindFirst) && id <= toInt (PartParameterId::kindLast);
}
constexpr bool isKnobDestination (int id) noexcept
{
    return id == toInt (PartParameterId::knob1Destination1) || id == toInt (PartParameterId::knob1Destination2)
           || id == toInt (PartParameterId::knob2Destination1) || id == toInt (PartParameterId::knob2Destination2);
}
// The depth id of knob slot 0-3 (slots 0 and 1 belong to knob 1, 2 and 3 to knob 2).
constexpr int knobDepthId (int slot) noexcept
{
    return toInt (PartParameterId::knob1Depth1) + 2 * slot;
}
// The knob id (knob1 or knob2) of knob slot 0-3.
constexpr int knobIdOfSlot (int slot) noexcept
{
    return toInt (slot < 2 ? PartParameterId::knob1 : PartParameterId::knob2);
}
// The first destination id a knob can reach; the destinations of a value m are first + int(m x 235.9).
constexpr int firstKnobDestination = toInt (PartParameterId::noDestination);
