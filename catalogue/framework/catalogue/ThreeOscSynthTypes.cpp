/*
 * Holds the value types of a synthesizer voice and publishes them without parameter rows. Arrays
 * of measured points are copied into vectors, the vectors feed interpolated types, and list
 * gathers these and the remaining types in a fixed order. types() returns that list, while
 * tables() returns an empty one.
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

// Three-oscillator synthesizer voice with measured envelope-time curves.
namespace Halden::T4M::catalogue
{
namespace threeOscSynth
{
namespace
{
// Measured envelope-time curves: (position, seconds) pairs.
constexpr float measured1[] { 0.0f, 0.001f, 0.1f, 0.01f, 0.15f, 0.1f, 0.2f, 0.2f, 0.3f, 0.3f, 0.4f, 0.4f,
                              0.5f, 0.5f,   0.6f, 0.6f,  0.7f,  3.0f, 0.8f, 6.0f, 0.9f, 8.0f, 1.0f, 25.0f };
// Reaches 0.6 s at position 0.2, three times the value of measured1 there, and ends at 30 s where
// measured1 ends at 25 s. In all five arrays both position and seconds rise from pair to pair, and
// the floats must be added or removed in twos.
constexpr float measured2[] { 0.0f, 0.001f, 0.05f, 0.1f, 0.1f, 0.2f,  0.2f, 0.6f,  0.3f, 1.0f,  0.4f, 1.5f,
                              0.5f, 2.0f,   0.6f,  2.5f, 0.7f, 10.0f, 0.8f, 20.0f, 0.9f, 25.0f, 1.0f, 30.0f };
// Equals measured2 up to position 0.9, then gives 30 s at 0.99 and 3600 s at 1.0, so the last
// hundredth of the travel runs from half a minute to an hour. The added point makes 13 pairs,
// against 12 in the other arrays.
constexpr float measured3[] { 0.0f, 0.001f, 0.05f, 0.1f, 0.1f,  0.2f, 0.2f,  0.6f, 0.3f,  1.0f,  0.4f,  1.5f, 0.5f,
                              2.0f, 0.6f,   2.5f,  0.7f, 10.0f, 0.8f, 20.0f, 0.9f, 25.0f, 0.99f, 30.0f, 1.0f, 3600.0f };
// Differs from measured1 in its last pair alone, which ends at 10 s and not 25 s.
constexpr float measured4[] { 0.0f, 0.001f, 0.1f, 0.01f, 0.15f, 0.1f, 0.2f, 0.2f, 0.3f, 0.3f, 0.4f, 0.4f,
                              0.5f, 0.5f,   0.6f, 0.6f,  0.7f,  3.0f, 0.8f, 6.0f, 0.9f, 8.0f, 1.0f, 10.0f };
// Shares both end points with measured4 but reaches 0.01 s at 0.05 and 0.1 s at 0.1, so it climbs
// sooner at the start. Near the top it is lower, with 5 s and 7 s at 0.8 and 0.9 in place of 6 s
// and 8 s.
constexpr float measured5[] { 0.0f, 0.001f, 0.05f, 0.01f, 0.1f, 0.1f, 0.2f, 0.2f, 0.3f, 0.3f, 0.4f, 0.4f,
                              0.5f, 0.5f,   0.6f,  0.6f,  0.7f, 3.0f, 0.8f, 5.0f, 0.9f, 7.0f, 1.0f, 10.0f };
struct Types
{
    Quad tinyA = quadOf (1.0e-6f);
    Quad tinyB = quadOf (1.0e-6f);
    std::vector<float> unusedValues;
    // The vectors must stay declared above the types that take them: members are built in
    // declaration order, and a type built earlier would read a vector that does not exist yet.
    // Copying from begin to end takes in the whole array, so its length is not repeated here.
    std::vector<float> pointList1 { std::begin (measured1), std::end (measured1) };
    std::vector<float> pointList2 { std::begin (measured2), std::end (measured2) };
    std::vector<float> pointList3 { std::begin (measured3), std::end (measured3) };
    std::vector<float> pointList4 { std::begin (measured4), std::end (measured4) };
    std::vector<float> pointList5 { std::begin (measured5), std::end (measured5) };
    qdParameterInterpolated<qdParameterTypeCustomMeasurements> unused1 { pointList1, "s" };
    qdParameterInterpolated<qdParameterTypeCustomMeasurements> unused2 { pointList2, "s" };
    qdParameterInterpolated<qdParameterTypeCustomMeasurements> unused3 { pointList3, "s" };
    qdParameterInterpolated<qdParameterTypeCustomMeasurements> unused4 { pointList4, "s" };
    qdParameterInterpolated<qdParameterTypeCustomMeasurements> unused5 { pointList5, "s" };
    // Takes the same points as unused5 but is a separate object with its own place in the list.
    qdParameterInterpolated<qdParameterTypeCustomMeasurements> unused6 { pointList5, "s" };
    qdParameterInterpolated<qdParameterTypeExp> unused7 { 0.1f, 50.0f, "Hz", "%.2f" };
    qdParameterTypeString unused8 { "8/4|7/4|6/4|5/4|4/4|3/4|1T|2|4D|2T|4|8D|4T|8|16D|8T|16", -1 };
    qdParameterTypeInt unused9 { "%d", nullptr, 0, 12 };
    qdParameterTypeBiSquared unused10 { "%+.2f", "semi", -7.0f, 7.0f };
    qdParameterTypeBiSquared unused11 { "%+.2f", "semi", -12.0f, 12.0f };
    qdParameterTypeString unused12 { "Off|Legato|All", -1 };
    qdParameterTypeString unused13 { "OSC1|OSC2|OSC3|LFO|NOISE|AMPG EG|FILTER EG|VELOCITY|PRESSURE|RANDOM", -1 };
    qdParameterTypeString unused14 { "LFO|32'|16'|8'|4'|2'", -1 };
    qdParameterTypeString unused15 { "Tri|FatTri|HalfSaw|Ramp|Saw|Square|Pulse25|Pulse75", -1 };
    qdParameterTypeString unused16 { "White|Brown|Pink", -1 };
    // Adjacent literals join into one string, so the break falls inside the single label Ramp
    // Down, and the space before the closing quote belongs to it. The list has 19 labels, 12 of
    // them Steps.
    qdParameterTypeString unused17 { "Ramp Up|Ramp "
                                     "Down|Triangle|Sine|Square|RND1|RND2|Steps1|Steps2|Steps3|Steps4|Steps5|Steps6|"
                                     "Steps7|Steps8|Steps9|Steps10|Steps11|Steps12",
                                     -1 };
    qdParameterTypeString unused18 { "Up|Down|Both", -1 };
    qdParameterTypeOnOff unused19 { "%d", nullptr, 0, 1 };
    qdParameterTypeString unused20 { "Legato|Retrigger|2 Voices|3 Voices|4 Voices|Unison", -1 };
    qdParameterTypePercent unused21 { "%.0f", "%", 0.0f, 100.0f };
    qdParameterTypeString unused22 { "Last|First|Low|High", -1 };
    qdParameterTypeString unused23 { "Modern|Classic", -1 };
    qdParameterInterpolated<qdParameterTypeExp> unused24 { 40.0f, 20000.0f, "Hz", "%.2f" };
    qdParameterInterpolated<qdParameterTypePower> unused25 { "%.2f", nullptr, 0.0f, 0.2f, 10.0f };

    // The size is written out. An entry too many will not compile, but a size raised without a new
    // entry leaves a null pointer at the end.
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
    // Called for its effect and not its result: the Types object exists once tables() has run,
    // although there are no rows to refer to it. Callers have to accept an empty table list.
    types();
    return {};
}
} // namespace
} // namespace threeOscSynth

constinit const SourceGroup threeOscSynthGroup { 22, "ThreeOscSynth", &threeOscSynth::types, &threeOscSynth::tables };
} // namespace Halden::T4M::catalogue
