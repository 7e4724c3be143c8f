/*
 * Describes the reverb's 50 parameters and the types that format them. Each row names a source
 * group and a number within it: switches and plain amounts borrow numbers 1, 3 and 4 of the effect
 * base group, while choices, times, rates and filter frequencies use the list built here. A number
 * therefore means nothing without its group: 3 is spaceMode here but another type in the base
 * group. The group object at the end hands out the type list and the table through two functions.
 */
#include "catalogue/framework/CurveParameterTypes.h"
#include "catalogue/framework/FloatParameterTypes.h"
#include "catalogue/framework/IntParameterTypes.h"
#include "catalogue/framework/ParameterType.h"
#include "catalogue/framework/catalogue/CatalogueRows.h"
#include "catalogue/framework/catalogue/SourceGroups.h"

#include <cmath>
#include <iterator>

// Reverb with pitch, space, modulation and animation sections.
namespace Halden::T4M::catalogue
{
namespace animatedReverb
{
namespace
{
// Owns the type objects and the pointer list into them. As the pointers aim at this object's own
// members, it must not be copied or moved once it is in use.
struct Types
{
    qdParameterTypedB output { "%+.1f", "dB", -100.0f, 12.0f, "-Inf" };
    // Number 2 covers both the Low and the High row, so the two gains share one range.
    qdParameterTypeFloat low { "%.1f", "dB", -12.0f, 12.0f };
    qdParameterTypeString spaceMode { "Dense|Gritty|Loose|Roomy|Boxy|Cramped|Tiny|Nano", -1 };
    qdParameterTypeString pitchMode {
        "Oct High|Oct Low|Minor|Minor Low|Major|Major Low|Fifth|Fifth Low|Detune|Detune High|Detune Low", -1
    };
    qdParameterTypeString unused5 { "Neutral|Bright|Brighter|High Pass|Dark|Darker|Low Mids|High Mids|Hype|Reso "
                                    "500|Reso 750|Reso 1000|Reso 1500|Reso 2000",
                                    -1 };
    qdParameterTypeString aniMode { "Rect 1|Rect 2|Saw 1|Saw 2|Exp 1|Exp 2|Tri 1|Tri 2|Sine 1|Sine 2|Pump 1|Pump "
                                    "2|Pump 3|Pump 4|Pump 5|Pump 6|Trance 1|Trance 2|Trance 3|Trance 4",
                                    -1 };
    qdParameterTypeString unused7 {
        "Gate|IGate|Pump|IPump|Decay|IDecay|DecayExp|IDecayExp|Sine|ISine|Gate2|IGate2|Decay2|IDecay2|Trance|ITrance", -1
    };
    // Runs from long to short, 4 Bars down to 1/32, and serves AniRate as well as LFORate.
    // delayTime below runs the other way, from 32 up to 8/4, so equal positions in the two lists
    // don't stand for equal lengths.
    qdParameterTypeString aniRate {
        "4 Bars|3 Bars|2 Bars|1.5 Bars|Bar|3/4|5/8|2/4|1/4D|1/2T|1/4|1/8D|1/4T|1/8|1/16D|1/8T|1/16|1/32D|1/16T|1/32", -1
    };
    qdParameterTypeExp unused9 { 0.1f, 20.0f, "Hz", "%.1f" };
    qdParameterTypeExp unused10 { 0.1f, 2.0f, "Hz", "%.1f" };
    qdParameterTypeString unused11 { "HiShelf|LoShelf|Bell", -1 };
    qdParameterTypeString aniColour { "Higher|High|Low|Lower", -1 };
    qdParameterTypeString compRouting { "Mix|Sidechain|Reverb", -1 };
    qdParameterTypeFloat unused14 { "%.1f", nullptr, 1.0f, 100.0f };
    // Both LFO targets, LFOTarget and LFOTarget2, choose from this one list.
    qdParameterTypeString lfoTarget { "Pitch Depth|Mod Rate|Mod Depth|Ani. Depth|Ani. Balance|Ani. Rate", -1 };
    // The range overlaps that of lp between 200 and 6000 Hz, so the ranges alone don't keep the
    // high-pass below the low-pass.
    qdParameterTypeExp hp { 20.0f, 6000.0f, "Hz", "%.0f" };
    qdParameterTypeExp lp { 200.0f, 20000.0f, "Hz", "%.0f" };
    qdParameterTypeExp unused18 { 1.0f, 4000.0f, "ms", "%.1f" };
    qdParameterTypeString delayTime { "32|16T|32D|16|8T|16D|8|4T|8D|1|2T|4D|2/4|5/8|3/4|7/8|4/4|5/4|6/4|8/4", -1 };
    qdParameterTypeExp revModRate { 0.1f, 10.0f, "Hz", "%.1f" };
    // The names start at 1 while positions start at 0, so the first entry reads 1 and the eighth,
    // All, follows 7.
    qdParameterTypeString revModStages { "1|2|3|4|5|6|7|All|All (inv)", -1 };
    qdParameterTypeString delayRouting { "Dry|Pitched|Reverb|Reverb Ani.|Mix", -1 };
    qdParameterTypeString lfoMode { "LFO (Free)|LFO (Sync)|LFO (Trig)|Env (Trig)", -1 };
    qdParameterTypeSquared spacePreDel { "%.0f", "ms", 0.0f, 250.0f };
    // The last argument is the natural log of the ratio of the two before it: 0.1 / 0.00001 =
    // 10000 here, and 10 / 0.01 = 1000 for the release. Changing either end means changing the log
    // with it.
    AnimatedReverb::qdParameterTypeCompAttack compAttack { "%.2f", "ms", 0.0f, 0.8f, 0.00001f, 0.1f, std::log (10000.0f) };
    AnimatedReverb::qdParameterTypeCompRelease compRelease { "%.0f", "ms", 0.4f, 0.8f, 0.01f, 10.0f, std::log (1000.0f) };

    // Rows count these entries from 1, so output is 1, delayTime 19 and compRelease 26. A new type
    // belongs at the end, with the bound raised, so that existing numbers keep their meaning.
    const qdParameterType* const list[26] { &output,       &low,          &spaceMode,   &pitchMode,   &unused5,
                                            &aniMode,      &unused7,      &aniRate,     &unused9,     &unused10,
                                            &unused11,     &aniColour,    &compRouting, &unused14,    &lfoTarget,
                                            &hp,           &lp,           &unused18,    &delayTime,   &revModRate,
                                            &revModStages, &delayRouting, &lfoMode,     &spacePreDel, &compAttack,
                                            &compRelease };
};

TypeList types()
{
    return builtOnce<Types>().list;
}

// Row ids and types in index order.
constexpr ListedRow listedRows[] {
    { "PitchOn", &effectBaseGroup, 1 },
    { "PitchMode", &animatedReverbGroup, 4 },
    { "PitchDepth", &effectBaseGroup, 3 },
    { "SpaceMode", &animatedReverbGroup, 3 },
    { "SpaceDamp", &effectBaseGroup, 4 },
    { "SpaceTime", &effectBaseGroup, 3 },
    { "SpacePreDel", &animatedReverbGroup, 24 },
    { "Low", &animatedReverbGroup, 2 },
    { "High", &animatedReverbGroup, 2 },
    { "HP", &animatedReverbGroup, 16 },
    { "LP", &animatedReverbGroup, 17 },
    { "RevModOn", &effectBaseGroup, 1 },
    { "RevModRate", &animatedReverbGroup, 20 },
    { "RevModDepth", &effectBaseGroup, 3 },
    { "RevModStages", &animatedReverbGroup, 21 },
    { "DelayOn", &effectBaseGroup, 1 },
    { "DelayTime", &animatedReverbGroup, 19 },
    { "DelayFdbk", &effectBaseGroup, 3 },
    { "DelayMix", &effectBaseGroup, 3 },
    { "DelaySync", &effectBaseGroup, 1 },
    { "DelayRouting", &animatedReverbGroup, 22 },
    { "DelayCross", &effectBaseGroup, 1 },
    { "AniOn", &effectBaseGroup, 1 },
    { "AniMode", &animatedReverbGroup, 6 },
    { "AniInv", &effectBaseGroup, 1 },
    { "AniRate", &animatedReverbGroup, 8 },
    { "AniSync", &effectBaseGroup, 1 },
    { "AniDepth", &effectBaseGroup, 3 },
    { "AniColour", &animatedReverbGroup, 12 },
    { "AniBalance", &effectBaseGroup, 4 },
    { "AniSmooth", &effectBaseGroup, 3 },
    { "LFOOn", &effectBaseGroup, 1 },
    { "LFOTarget", &animatedReverbGroup, 15 },
    { "LFOTarget2", &animatedReverbGroup, 15 },
    { "LFODepth", &effectBaseGroup, 3 },
    { "LFODepth2", &effectBaseGroup, 3 },
    { "LFOInv", &effectBaseGroup, 1 },
    { "LFOInv2", &effectBaseGroup, 1 },
    { "LFORate", &animatedReverbGroup, 8 },
    { "LFOSync", &effectBaseGroup, 1 },
    { "LFOMode", &animatedReverbGroup, 23 },
    { "LFOTriggerThresh", &effectBaseGroup, 3 },
    { "CompOn", &effectBaseGroup, 1 },
    { "CompAttack", &animatedReverbGroup, 25 },
    { "CompRelease", &animatedReverbGroup, 26 },
    { "CompDepth", &effectBaseGroup, 3 },
    { "CompRouting", &animatedReverbGroup, 13 },
    { "Mix", &effectBaseGroup, 3 },
    { "Width", &effectBaseGroup, 3 },
    { "Output", &animatedReverbGroup, 1 },
};
// Position is the only index a row has, so a lost or doubled row would move each one after it; the
// count makes that a compile error.
static_assert (std::size (listedRows) == 50);

TableList tables()
{
    // Asks for the group's own types first, since the rows name them by number; the returned list
    // itself isn't needed here.
    types();

    // Kept in static storage because the table in the returned list is taken from this object and
    // is used after the call ends.
    static const ListedTable listed { listedRows };
    static const ParameterTable list[] { listed.table() };
    return list;
}
} // namespace
} // namespace animatedReverb

// constinit demands constant initialisation, so the object is ready before any dynamic initialiser
// runs, and other groups' tables can take its address at compile time.
constinit const SourceGroup animatedReverbGroup { 113, "AnimatedReverb", &animatedReverb::types, &animatedReverb::tables };
} // namespace Halden::T4M::catalogue
