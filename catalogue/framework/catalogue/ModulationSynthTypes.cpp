/*
 * Supplies 36 value types for a synthesizer voice and no parameter rows. Two of the choice lists
 * get their text from function calls when Types is constructed; the others use literals or null.
 * Types stores the addresses in declaration order, types() returns that array, and tables()
 * returns nothing beyond making sure the types exist.
 */
#include "catalogue/framework/FloatParameterTypes.h"
#include "catalogue/framework/IntParameterTypes.h"
#include "catalogue/framework/InterpolatedParameterTypes.h"
#include "catalogue/framework/NameLists.h"
#include "catalogue/framework/ParameterType.h"
#include "catalogue/framework/catalogue/CatalogueRows.h"
#include "catalogue/framework/catalogue/SourceGroups.h"

// Synthesizer voice with load-built modulation-source and polarity lists, DADSR/ADSR envelopes, LFO shapes and voice modes.
namespace Halden::T4M::catalogue
{
namespace modulationSynth
{
namespace
{
struct Types
{
    qdParameterTypeString unused1 { modSourceList(), -1 };
    // Null text with a count of 0 still occupies position 2, as unused4 does position 4. Dropping
    // either would renumber the types after it.
    qdParameterTypeString unused2 { nullptr, 0 };
    qdParameterTypeString unused3 { modPolarityList(), -1 };
    qdParameterTypeString unused4 { nullptr, 0 };
    // The index is the number of semitones above C, so "A" is 9.
    qdParameterTypeString unused5 { "C|C#|D|D#|E|F|F#|G|G#|A|A#|B", -1 };
    qdParameterTypeInt unused6 { "%+d", nullptr, -36, 72, 12 };
    qdParameterTypeString unused7 { "Classic|Oscillator", -1 };
    qdParameterInterpolated<qdParameterTypeVariableExp> unused8 { 0.001f, 12.0f, 5.0f, "s", nullptr };
    qdParameterInterpolated<qdParameterTypeVariableExp> unused9 { 0.001f, 12.0f, 5.0f, "s", nullptr };
    qdParameterInterpolated<qdParameterTypeVariableExp> unused10 { 0.001f, 12.0f, 5.0f, "s", nullptr };
    qdParameterInterpolated<qdParameterTypeVariableExp> unused11 { 0.001f, 12.0f, 5.0f, "s", nullptr };
    // Starts at exactly 0, where the four types before it start at 0.001; the upper limit is the
    // same 12 seconds.
    qdParameterInterpolated<qdParameterTypeVariableExp> unused12 { 0.0f, 12.0f, 5.0f, "s", nullptr };
    qdParameterTypeInt unused13 { "%d", nullptr, 0, 12 };
    qdParameterTypeString unused14 { "Off|Legato|All", -1 };
    qdParameterTypeSquared unused15 { "%.2f", "s", 0.025f, 5.0f };
    qdParameterTypeInt unused16 { "%+d", "semis", -24, 48, 12 };
    qdParameterTypeString unused17 { "DADSR|LOOP|ONE-SHOT", -1 };
    qdParameterTypeString unused18 { "ADSR|LOOP|ONE-SHOT", -1 };
    // Entries run from longest to shortest after "OFF". The list at unused36 also has 18 entries
    // but drops "OFF" and adds "32", so indices do not carry over: 5 is "4/4" here and "3/4"
    // there.
    qdParameterTypeString unused19 { "OFF|8/4|7/4|6/4|5/4|4/4|3/4|1T|2|4D|2T|4|8D|4T|8|16D|8T|16", -1 };
    qdParameterTypeString unused20 { "Single|Steady State", -1 };
    qdParameterTypeString unused21 { "Add|Mul", -1 };
    qdParameterTypeString unused22 { "Linear|Curved", -1 };
    qdParameterInterpolated<qdParameterTypeExp> unused23 { 40.0f, 20000.0f, "Hz", "%.2f" };
    qdParameterTypeOnOff unused24 { "%d", nullptr, 0, 1 };
    // The numeric labels fall on their own indices, "2" at 2 through "7" at 7, because two named
    // modes come first. Inserting a mode ahead of them would break that match.
    qdParameterTypeString unused25 { "Legato|Retrigger|2|3|4|5|6|7|Poly", -1 };
    qdParameterTypePercent unused26 { "%.0f", "%", 0.0f, 100.0f };
    qdParameterTypeBiPercent unused27 { "%+.0f", "%", -100.0f, 100.0f };
    qdParameterTypeSquared unused28 { "%.2f", "ms", 5.0f, 1000.0f };
    qdParameterTypeSquared unused29 { "%.2f", "ms", 10.0f, 1500.0f };
    qdParameterTypeString unused30 { "x1|/10|/100", -1 };
    qdParameterTypeString unused31 { "Sine|Triangle|Ramp Up|Ramp Down|Square|RND1|RND2|Pitch Stepper", -1 };
    qdParameterTypeString unused32 { "Up|Down|Both", -1 };
    qdParameterTypeInt unused33 { "%d", nullptr, 2, 14 };
    qdParameterTypeInt unused34 { "%+d", "semi", -24, 48, 12 };
    qdParameterInterpolated<qdParameterTypeVariableExp> unused35 { 0.05f, 50.0f, 10.0f, "Hz", "%.2f" };
    qdParameterTypeString unused36 { "8/4|7/4|6/4|5/4|4/4|3/4|1T|2|4D|2T|4|8D|4T|8|16D|8T|16|32", -1 };

    // The extent is written by hand. An extra address fails to compile, but one too few leaves a
    // null pointer at the end, so change the 36 together with the entries. Insertions in the
    // middle shift the position of what follows.
    const qdParameterType* const list[36] { &unused1,  &unused2,  &unused3,  &unused4,  &unused5,  &unused6,
                                            &unused7,  &unused8,  &unused9,  &unused10, &unused11, &unused12,
                                            &unused13, &unused14, &unused15, &unused16, &unused17, &unused18,
                                            &unused19, &unused20, &unused21, &unused22, &unused23, &unused24,
                                            &unused25, &unused26, &unused27, &unused28, &unused29, &unused30,
                                            &unused31, &unused32, &unused33, &unused34, &unused35, &unused36 };
};

TypeList types()
{
    return builtOnce<Types>().list;
}

TableList tables()
{
    // The result is dropped on purpose; the call is there so that the types get built even when
    // tables are requested first.
    types();
    return {};
}
} // namespace
} // namespace modulationSynth

constinit const SourceGroup modulationSynthGroup { 15, "ModulationSynth", &modulationSynth::types,
                                                   &modulationSynth::tables };
} // namespace Halden::T4M::catalogue
