#pragma once

// The ids of the engine's global parameters (part 0). The values are stored in presets and host state:
// never renumber them. Ids without a name here (4-13, 16, 34-48, 79, 93-102, 104, 106, 108, 110-125, 136,
// 142-148, 155-171) are only stored; the control builders and the instrument read some of them by number.
enum class GlobalParameterId : int
{
    engineMute = 0,
    qualityMode = 1,
    storedSwitch = 2,
    portamentoMode = 3,
    assignable1 = 14,
    assignable2 = 15,

    // The arpeggiator's settings, in its own order (setting index = id - arpeggiatorOn).
    arpeggiatorOn = 17,
    arpeggiatorHold = 18,
    arpeggiatorMode = 19,
    arpeggiatorOctaves = 20,
    arpeggiatorSteps = 21,
    arpeggiatorStart = 22,
    arpeggiatorRate = 23,
    arpeggiatorGate = 24,
    arpeggiatorSwing = 25,
    phraseBank = 26, // kept by the engine, which loads the phrase itself
    phraseItem = 27,
    arpeggiatorTranspose = 28,
    arpeggiatorSplitNote = 29,
    arpeggiatorNoteValue = 30,
    arpeggiatorSpare1 = 31,
    arpeggiatorSpare2 = 32,
    arpeggiatorKey = 33,

    keyScalingLow = 49,
    keyScalingHigh = 50,
    keyScalingFade = 51,
    velocityScalingLow = 52,
    velocityScalingHigh = 53,
    velocityScalingFade = 54,
    transpose = 55,
    fineTune = 56,
    globalMono = 57,
    polyphony = 58,
    masterLevel = 59,
    sendFeed = 60,
    effectOutputBus = 61,
    insertsFirst = 62,
    sendLevel1 = 63,
    sendLevel2 = 64,
    sendLevel3 = 65,
    sendLevel4 = 66,
    volume = 67, // controller 7
    programType = 68,
    sustainCatch = 69,
    lfoRateBlend = 70,
    dynamics = 71,
    ensembleModel = 72,
    bendRangeUp = 73,
    bendRangeDown = 74,
    ensembleHold = 75,
    tuning2Bank = 76,
    tuning2Item = 77,
    tuning2BaseKey = 78,
    tuning1Bank = 80,
    tuning1Item = 81,
    tuning1BaseKey = 82,
    tuning1Depth = 83,
    ensembleSize = 84,
    lfo1Waveform = 85,
    lfo1Mode = 86,
    lfo1Rate = 87,
    lfo1Phase = 88,
    lfo2Waveform = 89,
    lfo2Mode = 90,
    lfo2Rate = 91,
    lfo2Phase = 92,
    assignable3 = 103,
    assignable4 = 105,
    assignable5 = 107,
    assignable6 = 109,

    // Quick-edit configuration read by the control builders: six (mode, scale) pairs, the range and the
    // pairing switch of the assignable row.
    quickEditMode1 = 126,
    quickEditScale1 = 127,
    quickEditMode2 = 128,
    quickEditScale2 = 129,
    quickEditMode3 = 130,
    quickEditScale3 = 131,
    quickEditMode4 = 132,
    quickEditScale4 = 133,
    quickEditMode5 = 134,
    quickEditScale5 = 135,
    quickEditScale6 = 137,
    quickEditMode6 = 138,
    quickEditMinimum = 139,
    quickEditMaximum = 140,
    quickEditPairing = 141,

    controller5Value = 148, // the target of MIDI controller 5
    storedNumber = 149,
    storedOnOff = 150,
    storedNote = 151,
    partVoiceMode = 152,
    fineTuneOffset = 153,
    organSetting = 154,

    // 16 arpeggiator steps of 5 fields each (step = (id - first) / 5, field = (id - first) % 5).
    arpeggiatorStepFirst = 172,
    arpeggiatorStepLast = 251,
};

constexpr int toInt (GlobalParameterId id) noexcept
{
    return static_cast<int> (id);
}

// Named id ranges.
constexpr bool isArpeggiatorSetting (int id) noexcept
{
    return id >= toInt (GlobalParameterId::arpeggiatorOn) && id <= toInt (GlobalParameterId::arpeggiatorKey);
}
// The arpeggiator's setting index of one of its settings (Arpeggiator::setParameter).
constexpr int arpeggiatorSettingOf (GlobalParameterId id) noexcept
{
    return toInt (id) - toInt (GlobalParameterId::arpeggiatorOn);
}
constexpr bool isArpeggiatorStep (int id) noexcept
{
    return id >= toInt (GlobalParameterId::arpeggiatorStepFirst) && id <= toInt (GlobalParameterId::arpeggiatorStepLast);
}
constexpr bool isPhraseSelection (int id) noexcept
{
    return id == toInt (GlobalParameterId::phraseBank) || id == toInt (GlobalParameterId::phraseItem);
}
