/*
 * Builds the constants and type objects of the chord-synth group but hands out no parameter table.
 * The first call of types() constructs one Types object, members in declaration order, and returns
 * a view of its 25 type pointers. tables() triggers the same build and returns an empty span, so
 * parameterTable gives null for every index of this group while typeObject works for 1 to 25.
 */
#include "catalogue/framework/FloatParameterTypes.h"
#include "catalogue/framework/IntParameterTypes.h"
#include "catalogue/framework/InterpolatedParameterTypes.h"
#include "catalogue/framework/ParameterType.h"
#include "catalogue/framework/catalogue/CatalogueConstants.h"
#include "catalogue/framework/catalogue/CatalogueRows.h"
#include "catalogue/framework/catalogue/SourceGroups.h"

#include <iterator>
#include <vector>

// Synthesizer voice with single/unison/chord modes, footage ranges and an arpeggiator.
namespace Halden::T4M::catalogue
{
namespace chordSynth
{
namespace
{
struct Types
{
    // The three four-float constants and the vector are built along with the types but have no
    // number, since only the entries of list can be looked up.
    Quad tinyA = quadOf (1.0e-6f);
    Quad tinyB = quadOf (1.0e-6f);
    Quad offsets { 0.0f, 0.02f, -0.0225f, 0.01416667f };
    std::vector<float> unusedValues;
    qdParameterInterpolated<qdParameterTypeVariableExp> unused1 { 0.001f, 12.0f, 5.0f, "s", nullptr };
    qdParameterInterpolated<qdParameterTypeVariableExp> unused2 { 0.001f, 12.0f, 5.0f, "s", nullptr };
    qdParameterInterpolated<qdParameterTypeVariableExp> unused3 { 0.001f, 12.0f, 5.0f, "s", nullptr };
    qdParameterInterpolated<qdParameterTypeExp> unused4 { 0.1f, 30.0f, "Hz", "%.2f" };
    qdParameterInterpolated<qdParameterTypeVariableExp> unused5 { 0.0f, 3.0f, 5.8f, "s", "%.3f" };
    // Choices run from longest to shortest, with dotted and triplet lengths placed by duration: 4D
    // is 3/8 of a whole note, 2T is 1/3 and 4 is 1/4.
    qdParameterTypeString unused6 { "8/4|7/4|6/4|5/4|4/4|3/4|1T|2|4D|2T|4|8D|4T|8|16D|8T|16|32", -1 };
    qdParameterTypeInt unused7 { "%d", nullptr, 0, 12 };
    qdParameterTypeInt unused8 { "%d", "Oct", 1, 2 };
    qdParameterTypeBiSquared unused9 { "%+.2f", "semi", -7.0f, 7.0f };
    qdParameterTypeBiSquared unused10 { "%+.2f", "semi", -12.0f, 12.0f };
    qdParameterTypeString unused11 { "Off|Legato|All", -1 };
    qdParameterTypeSquared unused12 { "%.2f", "s", 0.01f, 5.0f };
    qdParameterTypeString unused13 { "Env1|Env2|Gate", -1 };
    qdParameterTypeString unused14 { "SINGLE|UNISON|CHORD", -1 };
    qdParameterTypeString unused15 { "LFO|32'|16'|8'|4'|2'", -1 };
    qdParameterTypeInt unused16 { "%d", "semi", 0, 127, 10 };
    qdParameterTypeString unused17 { "Ramp Up|Ramp Down|Triangle|Sine|Square|Positive Square|RND1|RND2", -1 };
    qdParameterTypeString unused18 { "Auto|Manual", -1 };
    qdParameterTypeOnOff unused19 { "%d", nullptr, 0, 1 };
    qdParameterTypeString unused20 { "Legato|Retrigger|2|3|4|5|6|7|Poly", -1 };
    qdParameterTypePercent unused21 { "%.0f", "%", 0.0f, 100.0f };
    qdParameterTypeString unused22 { "As Played|Up|Down|Up & Down|Up & Down Repeat|Down & Up|Down & Up Repeat|Random",
                                     -1 };
    qdParameterTypeString unused23 { "Lfo|Manual|Env1|Env2", -1 };
    qdParameterInterpolated<qdParameterTypeExp> unused24 { 40.0f, 90000.0f, "Hz", "%.2f" };
    qdParameterTypeFloat unused25 { "%.2f", "Hz", 50.0f, 3000.0f };

    // Must keep the declaration order, because catalogue numbers count construction order: unused7
    // is number 7, read from list[6].
    const qdParameterType* const list[25] { &unused1,  &unused2,  &unused3,  &unused4,  &unused5,  &unused6,  &unused7,
                                            &unused8,  &unused9,  &unused10, &unused11, &unused12, &unused13, &unused14,
                                            &unused15, &unused16, &unused17, &unused18, &unused19, &unused20, &unused21,
                                            &unused22, &unused23, &unused24, &unused25 };
};

TypeList types()
{
    return builtOnce<Types>().list;
}

TableList tables()
{
    // Called only for its effect: the group contract says that tables() builds the types first,
    // even with no rows to fill.
    types();
    return {};
}
} // namespace
} // namespace chordSynth

constinit const SourceGroup chordSynthGroup { 16, "ChordSynth", &chordSynth::types, &chordSynth::tables };
} // namespace Halden::T4M::catalogue
