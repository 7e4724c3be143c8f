#include "engine/parts/PartParameterMap.h"

#include <array>

namespace
{
using F = PartFloat;
using I = PartInt;

constexpr float semitone = 0.057762265f;
constexpr uint8_t counter = partMarkCounter;
constexpr uint8_t restart = partMarkRestart;

constexpr PartParameterRow special (int id, uint8_t marks = 0)
{
    return { static_cast<uint16_t> (id), PartCook::special, 0, 0.0f, 0.0f, -1, marks };
}
constexpr PartParameterRow affine (int id, F t, float a, float b, uint8_t marks = 0)
{
    return { static_cast<uint16_t> (id), PartCook::affine, static_cast<uint16_t> (t), a, b, -1, marks };
}
constexpr PartParameterRow power (int id, F t, float a, int n, float b = 0.0f, uint8_t marks = 0)
{
    return {
        static_cast<uint16_t> (id), PartCook::power, static_cast<uint16_t> (t), a, b, static_cast<int8_t> (n), marks
    };
}
constexpr PartParameterRow flag (int id, I t, uint8_t marks = 0)
{
    return { static_cast<uint16_t> (id), PartCook::flag, static_cast<uint16_t> (t), 0.0f, 0.0f, -1, marks };
}
constexpr PartParameterRow choice (int id, I t, float scale, uint8_t marks = 0)
{
    return { static_cast<uint16_t> (id), PartCook::choice, static_cast<uint16_t> (t), scale, 0.0f, -1, marks };
}
constexpr PartParameterRow select (int id, F t, float above, float otherwise)
{
    return { static_cast<uint16_t> (id), PartCook::select, static_cast<uint16_t> (t), above, otherwise, -1, 0 };
}
constexpr PartParameterRow blend (int id, F t, int family, uint8_t marks = 0)
{
    return { static_cast<uint16_t> (id),
             PartCook::blend,
             static_cast<uint16_t> (t),
             1.0f,
             0.0f,
             static_cast<int8_t> (family),
             marks };
}
constexpr PartParameterRow time (int id, F t, int family)
{
    return { static_cast<uint16_t> (id),
             PartCook::time,
             static_cast<uint16_t> (t),
             0.0f,
             0.0f,
             static_cast<int8_t> (family),
             0 };
}
constexpr PartParameterRow ticks (int id, F t)
{
    return { static_cast<uint16_t> (id), PartCook::ticks, static_cast<uint16_t> (t), 0.0f, 0.0f, -1, 0 };
}
constexpr PartParameterRow sustain (int id, F t, int family)
{
    return { static_cast<uint16_t> (id),
             PartCook::sustain,
             static_cast<uint16_t> (t),
             0.0f,
             0.0f,
             static_cast<int8_t> (family),
             0 };
}
constexpr PartParameterRow slope (int id, F t)
{
    return { static_cast<uint16_t> (id), PartCook::slope, static_cast<uint16_t> (t), 0.0f, 0.0f, -1, 0 };
}
constexpr PartParameterRow exponential (int id, F t, float a, float b)
{
    return { static_cast<uint16_t> (id), PartCook::exp, static_cast<uint16_t> (t), a, b, -1, 0 };
}
constexpr PartParameterRow decibels (int id, F t, float a, float b)
{
    return { static_cast<uint16_t> (id), PartCook::decibels, static_cast<uint16_t> (t), a, b, -1, counter };
}

// Every id that cooks something. Ids that are stored only have no row.
constexpr PartParameterRow rows[] = {
    // Common ids 0-16: mute, kind, blend, ECO and the knobs
    special (0),
    special (1),
    special (2),
    special (3),
    special (4),
    special (5),
    special (6),
    special (7),
    special (8),
    special (9),
    special (10),
    special (11),
    special (12),
    special (13),
    special (14),
    special (15),

    // Key and velocity ranges, triggering, voices, delays
    special (49),
    special (50),
    special (51),
    special (52),
    special (53),
    special (54),
    choice (55, I::triggerCondition, 15.9f),
    choice (56, I::muteCondition, 15.9f),
    special (57),
    flag (59, I::envelopeMode),
    special (60),
    power (61, F::unisonDetune, semitone, 3),
    affine (62, F::unisonPan, 2.0f, 0.0f),
    choice (63, I::delayMode, 7.9f),
    affine (64, F::delayTime, 1.0f, 0.0f),
    affine (65, F::velocityToDelay, 3.0f, -1.5f),
    affine (66, F::randomDelay, 1.0f, 0.0f),
    blend (67, F::startPoint, 10),
    affine (68, F::velocityToStart, 2.0f, -1.0f),
    affine (69, F::randomStart, 1.0f, 0.0f),

    // Pitch, glide, legato
    special (70, counter),
    special (71, counter),
    special (72, counter),
    affine (73, F::pitchKeytrack, 4.0f, -1.0f),
    power (74, F::randomPitch, 0.6931471f, 4),
    flag (75, I::patchPitchBend),
    special (76),
    special (77),
    special (78, counter),
    special (79),
    special (80),
    special (81),
    special (82),
    special (83),
    choice (84, I::monoReleaseRetrigger, 4.9f),

    // LFO 3 and the modulation envelope
    choice (85, I::lfo3Wave, 15.9f),
    choice (86, I::lfo3Mode, 4.9f),
    special (87, counter),
    affine (88, F::lfo3Phase, 1.0f, 0.0f),
    affine (89, F::modEnvLevel0, 2.0f, -1.0f),
    ticks (90, F::modEnvTime0),
    affine (91, F::modEnvLevel1, 2.0f, -1.0f),
    ticks (92, F::modEnvTime1),
    affine (93, F::modEnvLevel2, 2.0f, -1.0f),
    ticks (94, F::modEnvTime2),
    affine (95, F::modEnvLevel3, 2.0f, -1.0f),
    ticks (96, F::modEnvTime3),
    affine (97, F::modEnvLevel4, 2.0f, -1.0f),

    // Oscillator, filter, filter envelope
    special (98, counter),
    affine (99, F::keyToTimbre, 2.0f, -1.0f),
    affine (100, F::velocityToTimbre, 3.0f, -1.5f),
    affine (101, F::randomTimbre, 1.0f, 0.0f),
    affine (102, F::timbre2, 1.0f, 0.0f, counter),
    { 103, PartCook::choice, static_cast<uint16_t> (I::filterType), 15.9f, 0.0f, -1, restart },
    blend (104, F::resonance, 3, counter),
    affine (105, F::velocityToResonance, 2.0f, -1.0f),
    special (106, counter),
    affine (107, F::filterKeytrack, 4.0f, -1.0f, counter),
    affine (108, F::filterVelocity, 1.0f, -0.5f),
    power (109, F::randomCutoff, 0.5f, 2),
    special (110, counter),
    time (111, F::filterAttack, 5),
    time (112, F::filterDecay, 6),
    sustain (113, F::filterSustain, 13),
    slope (114, F::filterSlope),
    time (115, F::filterRelease, 6),
    exponential (116, F::filterDecayCurve, 9.0f, -7.0f),
    affine (117, F::filterVelocityToLevel, 4.0f, -2.0f),
    affine (118, F::filterVelocityToAttack, -8.0f, 4.0f),
    special (119),
    special (120),
    affine (121, F::filterReleaseVelocity, -8.0f, 4.0f),
    affine (122, F::filterReleaseKeytrack, -4.0f, 2.0f),

    // Amplitude envelope, output, pan, sources
    affine (123, F::tempoToEnvRates, 1.0f, 0.0f),
    power (124, F::voiceMuteFadeout, 1.0f, 2),
    affine (125, F::noteOnClick, 1.0f, 0.0f),
    time (126, F::attack, 7),
    time (127, F::decay, 8),
    sustain (128, F::sustain, 13),
    slope (129, F::slope),
    time (130, F::release, 9),
    exponential (131, F::decayCurve, 9.0f, -7.0f),
    affine (132, F::velocityToLevel, 4.0f, -2.0f),
    affine (133, F::velocityToAttack, -8.0f, 4.0f),
    special (134),
    affine (135, F::decayKeytrack, -4.0f, 2.0f),
    special (137),
    flag (138, I::receiveVelocity),
    special (139, counter),
    affine (140, F::pan, 1.0f, 0.0f, counter),
    affine (141, F::panKeytrack, 2.0f, -1.0f),
    affine (142, F::randomPan, 0.5f, 0.0f),
    affine (143, F::alternatingPan, 2.0f, -1.0f),
    special (144),
    choice (145, I::source1, 7.9f),
    choice (146, I::source2, 7.9f),
    flag (147, I::receiveAftertouch),
    special (148),
    flag (149, I::receiveModWheel),
    special (150, counter),
    affine (153, F::attackCurve, 2.37f, 0.0f),
    special (154),
    special (155),

    // Modulation slots
    special (172),
    special (173),
    special (174),
    special (175),
    special (176),
    special (177),
    special (178),
    special (179),
    special (180),
    special (181),
    special (182),
    special (183),
    special (184),
    special (185),
    special (186),
    special (187),
    special (188),
    special (189),
    special (190),
    special (191),
    special (192),
    special (193),
    special (194),
    special (195),
    special (196),
    special (197),
    special (198),
    special (199),
    special (200),
    special (201),
    special (202),
    special (203),
    special (204),
    special (205),
    special (206),
    special (207),
    special (208),
    special (209),
    special (210),
    special (211),
    special (212),
    special (213),
    special (214),
    special (215),
    special (216),
    special (217),
    special (218),
    special (219),
    special (220),
    special (221),

    // Voice clipper and equalisers
    flag (222, I::clipOn),
    affine (223, F::clipDrive, 1.0f, 0.0f, counter),
    affine (224, F::clipSymmetry, 1.0f, 0.0f),
    affine (225, F::clipKnee, 1.0f, 0.0f),
    special (226),
    flag (227, I::eq1On),
    affine (228, F::eq1Freq, 1.0f, 0.0f, counter),
    decibels (229, F::eq1Gain, 96.0f, -48.0f),
    affine (230, F::eq1Q, 9.8f, 0.2f, counter),
    decibels (231, F::eq1MasterGain, 48.0f, -24.0f),
    flag (232, I::eq2On),
    affine (233, F::eq2Freq, 1.0f, 0.0f, counter),
    decibels (234, F::eq2Gain, 96.0f, -48.0f),
    affine (235, F::eq2Q, 9.8f, 0.2f, counter),
    decibels (236, F::eq2MasterGain, 48.0f, -24.0f),

    // Kind 0, Effect
    special (275),
    special (276),
    power (277, F::sendGain1, 4.0f, 2),
    power (278, F::sendGain2, 4.0f, 2),
    power (279, F::sendGain3, 4.0f, 2),
    power (280, F::sendGain4, 4.0f, 2),
    special (281),
    special (282),
    special (283),
    special (284),
    special (285),
    special (286),
    special (287),
    special (288),
    special (289),
    special (290),
    special (291),
    special (292),

    // Kind 1, Drawbar
    special (306),
    special (307, restart),
    choice (308, I::percussionTrigger, 3.9f),
    flag (309, I::percussion),
    select (310, F::percussionLevel, 12000.0f, 4000.0f),
    special (311),
    select (312, F::percussionHarmonic, 1.0f, 0.0f),
    special (313, counter),
    special (314, counter),
    special (315, counter),
    special (316, counter),
    special (317, counter),
    special (318, counter),
    special (319, counter),
    special (320, counter),
    special (321, counter),
    power (322, F::keyClick, 6.0f, 2),
    special (323),
    affine (324, F::offClick, 1.0f, 0.0f),

    // Kind 2, Sample
    choice (337, I::articulation, 15.9f),
    special (338),
    special (339, restart),
    flag (340, I::forceMono),
    flag (341, I::waveToFormant),
    special (342),
    affine (343, F::formantVelocity, 0.381f, -0.1905f),
    affine (344, F::formantRandom, 12.0f, 0.0f),
    special (345),
    special (346),
    affine (348, F::legatoToStart, 1.0f, 0.0f),
    power (349, F::legatoToAttack, 0.25f, 2),
    power (350, F::legatoToFilterAttack, 0.25f, 2),
    special (353),
    affine (354, F::velocityScale, 4.0f, -1.0f),
    affine (355, F::velocityRandom, 64.0f, 0.0f),
    special (356),

    // Kind 3, Wavetable
    special (370),
    special (371, restart),
    special (372),
    flag (373, I::oscSync, counter),
    special (374, counter),
    special (375, counter),
    special (376, counter),
    choice (380, I::osc2Wave, 7.9f),
    affine (381, F::osc2Mix, 1.0f, 1e-8f, counter),
    special (382),
    affine (383, F::unisonOscSpread, 1.0f, 0.0f, counter),
    affine (384, F::unisonOscDetune, 1.0f, 0.0f, counter),
    affine (385, F::unisonOscFocus, 1.0f, 0.0f, counter),
    choice (386, I::voicing, 6.9f),
    affine (387, F::randomPhase, 1.0f, 0.0f),

    // Kind 4, FM: two modulators
    special (401),
    power (402, F::fmFine1, 0.5f, 2),
    affine (403, F::fmThruMix, 3.0f, 0.0f),
    power (404, F::fmDepth1, 3.0f, 2),
    affine (405, F::fmVelocitySense1, 1.0f, 0.0f),
    affine (406, F::fmLowScale1, -4.0f, 3.0f),
    affine (407, F::fmBreakpoint1, 127.9f, 0.0f),
    special (408),
    special (409),
    power (410, F::fmFine2, 0.5f, 2),
    affine (411, F::fmKeytrack2, -1.0f, 1.0f),
    power (412, F::fmDepth2, 3.0f, 2),
    affine (413, F::fmVelocitySense2, 1.0f, 0.0f),
    affine (414, F::fmLowScale2, -4.0f, 3.0f),
    affine (415, F::fmBreakpoint2, 127.9f, 0.0f),
    special (416),
    special (417),
    affine (418, F::fmEnvLevel, 2.0f, 0.0f),
    special (419),

    // Kind 5, Analog
    flag (433, I::analogFilter),
    special (434),
    choice (435, I::analogWave, 7.9f),
    special (436),
    special (437, counter),
    special (438, counter),
    special (439, counter),
    affine (440, F::minimumPulseWidth, 0.1f, 0.001f),
    special (441, counter),
    special (442, counter),
    choice (443, I::analogOsc2Wave, 7.9f),
    choice (444, I::osc2Wave, 7.9f),
    affine (445, F::osc2Mix, 1.0f, 1e-8f, counter),
    power (446, F::subOsc, 0.7079458f, 2, 1e-8f, counter),
    power (447, F::noise, 1.0f, 2, 0.0f, counter),
    power (448, F::osc3FilterMod, 0.68f, 2, 0.0f, counter),
    affine (449, F::analogOsc2Mix, 1.0f, 1e-8f, counter),
    special (450, restart),
    special (452, counter),
};

constexpr std::array<PartParameterRow, partDispatchIdCount> buildDenseTable()
{
    std::array<PartParameterRow, partDispatchIdCount> dense {};
    for (int id = 0; id < partDispatchIdCount; ++id)
        dense[static_cast<std::size_t> (id)].id = static_cast<uint16_t> (id);
    for (const auto& row : rows)
    {
        auto& slot = dense[row.id];
        if (slot.cook != PartCook::stored)
            throw "duplicate row"; // a constant-evaluation error
        slot = row;
    }
    return dense;
}

constexpr auto denseRows = buildDenseTable();

constexpr PartParameterRow storedRow {};
} // namespace

const PartParameterRow& partParameterRow (int dispatchId) noexcept
{
    if (dispatchId < 0 || dispatchId >= partDispatchIdCount)
        return storedRow;
    return denseRows[static_cast<std::size_t> (dispatchId)];
}
