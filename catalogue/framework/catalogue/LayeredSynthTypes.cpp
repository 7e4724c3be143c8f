/*
 * Provides the numbered parameter types of a synthesizer voice and publishes no table of its own.
 * Most choice lists are written out here, but some take their text from the shared name-list
 * functions while the Types object is being built. Those functions must therefore be ready by the
 * first call to types(). tables() makes that call as well, so a caller that asks just for tables
 * still causes the types to be built, and then gets an empty list.
 */
#include "catalogue/framework/FloatParameterTypes.h"
#include "catalogue/framework/IntParameterTypes.h"
#include "catalogue/framework/InterpolatedParameterTypes.h"
#include "catalogue/framework/NameLists.h"
#include "catalogue/framework/ParameterType.h"
#include "catalogue/framework/TimeParameterTypes.h"
#include "catalogue/framework/catalogue/CatalogueRows.h"
#include "catalogue/framework/catalogue/SourceGroups.h"

// Synthesizer voice with effect-slot lists, 24 filter modes and load-built mod-matrix lists.
namespace Halden::T4M::catalogue
{
namespace layeredSynth
{
namespace
{
// The member names carry no meaning beyond their number, which matches the 1-based place in the
// list: unused22 is entry 22. Keep the two in step when adding a type.
struct Types
{
    qdParameterTypeString unused1 { "Legato|Retrigger|2|3|4|5|6|7|Poly", -1 };
    // Minimum 2 and span 14, giving 2 to 16 notes. The transpose entry further down works the same
    // way: -48 and 96 give -48 to +48.
    qdParameterTypeInt unused2 { "%d", "Notes", 2, 14 };
    qdParameterTypeString unused3 { "Wrap|Random|Ping Pong", -1 };
    // Starts with no text and a count of 0, so there are no choices in it at construction. The
    // same holds for unused41.
    qdParameterTypeString unused4 { nullptr, 0 };
    // The full list of 28 effects, Off included, and the reference for the two shorter lists
    // below. Literals that break inside a name join again, so "EQ (3 " and "bands)" form one
    // choice.
    qdParameterTypeString unused5 {
        "Off|Chorus|MultiChorus|Ensemble|Tremolo|Delay|Tape Delay|Multitap Delay|Highpass|EQ (Parametric)|EQ (3 "
        "bands)|Phaser|Phase (vintage)|Flanger|Flanger (vintage)|Amp Sim|TalkBox|FuzzWah|Tube "
        "Drive|Overdrive|Decimator|Compressor|Maximizer|Expander|Enhancer|Reverb|Spring Reverb|Gated Reverb",
        -1
    };
    // The same 28 positions as the full list, with blanks where Amp Sim (15), Decimator (20) and
    // Reverb (25) stand. Thanks to the blanks, an effect has the same position in each list:
    // Compressor is 21 in all three. Closing the gaps would shift the effects that follow.
    qdParameterTypeString unused6 {
        "Off|Chorus|MultiChorus|Ensemble|Tremolo|Delay|Tape Delay|Multitap Delay|Highpass|EQ (Parametric)|EQ (3 "
        "bands)|Phaser|Phase (vintage)|Flanger|Flanger (vintage)||TalkBox|FuzzWah|Tube "
        "Drive|Overdrive||Compressor|Maximizer|Expander|Enhancer||Spring Reverb|Gated Reverb",
        -1
    };
    // A further cut of the same list, still 28 positions long. The four bars at the end are
    // needed, as they hold the blank places 24 to 27 after Expander at 23.
    qdParameterTypeString unused7 {
        "Off|Chorus||Ensemble|Tremolo|Delay||Multitap Delay|Highpass||EQ (3 bands)|Phaser|Phase (vintage)||Flanger "
        "(vintage)||||Tube Drive|||Compressor||Expander||||",
        -1
    };
    qdParameterTypeInt unused8 { "%+d", "Semitones", -48, 96, 12 };
    qdParameterTypeInt unused9 { "%+d", "Cents", -50, 100, 10 };
    qdParameterTypePercent unused10 { "%.0f", "%", 0.0f, 100.0f };
    qdParameterTypeFloat unused11 { "%.2f", "", 0.0f, 10.0f };
    qdParameterTypeFloat unused12 { "%.2f", "", 1.0f, 10.0f };
    qdParameterTypeFloat unused13 { "%02.4f", "", 0.0f, 64.0f };
    qdParameterTypeFloat unused14 { "%3.2f", "", -9999.0f, 9999.0f };
    qdParameterTypePercent unused15 { "%.0f", "%", 0.0f, 100.0f };
    qdParameterTypePercent unused16 { "%.0f", "%", 0.0f, 100.0f };
    qdParameterTypeFloat unused17 { "%3.2f", "%", 10.0f, 100.0f };
    qdParameterTypeFloat unused18 { "%3.2f", "%", 100.0f, 400.0f };
    qdParameterTypeBiPercent unused19 { "%+.0f", "%", -100.0f, 100.0f };
    qdParameterTypePan unused20 { "LCR", nullptr, 0.0f, 128.0f };
    qdParameterTypedB unused21 { "%+.1f", "dB", -100.0f, 6.0f, "-Inf" };
    // The interpolating wrapper takes the same arguments as the type it wraps. The range starts
    // above zero, as an exponential scale must, since no ratio can lead away from zero.
    qdParameterInterpolated<qdParameterTypeExp> unused22 { 0.25f, 13.0f, "Hz", "%.2f" };
    qdParameterInterpolated<qdParameterTypeExp> unused23 { 0.1f, 50.0f, "Hz", "%.2f" };
    qdParameterTypeString unused24 { "8/4|7/4|6/4|5/4|4/4|3/4|1T|2|4D|2T|4|8D|4T|8|16D|8T|16", -1 };
    // The same 17 note lengths as the list above with OFF put in front, so each position is one
    // higher: "4" is 10 there and 11 here.
    qdParameterTypeString unused25 { "OFF|8/4|7/4|6/4|5/4|4/4|3/4|1T|2|4D|2T|4|8D|4T|8|16D|8T|16", -1 };
    // OFF plus 23 filter modes, counted from 0 to 23. The literal breaks after "BR2+", and joining
    // makes the choice "BR2+LP2".
    qdParameterTypeString unused26 { "OFF|LP4|LP3|LP2|LP1|BP2|BP4|HP2+LP1|HP3+LP1|HP4|HP3|HP2|HP1|BR2|BR4|BR2+LP1|BR2+"
                                     "LP2|HP1+BR2|BP2+BR2|HP1+LP2|HP1+LP3|AP3|AP3+LP1|HP1+AP3",
                                     -1 };
    qdParameterTypeString unused27 { "RAMP UP|RAMP DOWN|TRIANGLE|SINE|SQUARE|RND1|RND2", -1 };
    qdParameterInterpolated<qdParameterTypeExp> unused28 { 55.0f, 20000.0f, "Hz", nullptr };
    qdParameterInterpolated<qdParameterTypeExp> unused29 { 0.707f, 20.0f, "", "%.1f" };
    qdParameterTypeSquared unused30 { "%.2f", "ms", 10.0f, 10000.0f };
    qdParameterTypeString unused31 { "DADSR|LOOP|ONE-SHOT", -1 };
    // Squared ranges may start at 0, unlike the exponential ones, so this time can be set to
    // nothing at all.
    qdParameterTypeSquared unused32 { "%.2f", "ms", 0.0f, 15000.0f };
    qdParameterTypeSquared unused33 { "%.2f", "ms", 0.5f, 10000.0f };
    qdParameterTypeSquared unused34 { "%.2f", "ms", 1.0f, 10000.0f };
    qdParameterTypeSquared unused35 { "%.2f", "ms", 1.0f, 10000.0f };
    qdParameterTypeSquared unused36 { "%.2f", "ms", 10.0f, 5000.0f };
    qdParameterTypeSquared unused37 { "%.2f", "ms", 0.0f, 2000.0f };
    qdParameterTypeSquared unused38 { "%.2f", "ms", 10.0f, 5000.0f };
    // Has the range of unused38, wrapped so that it also carries the value 1.0 and the text "OFF".
    SpecialParameterDisplay<qdParameterTypeSquared> unused39 { "%.2f", "ms", 10.0f, 5000.0f, 1.0f, "OFF" };
    // The text comes from a function call made while this object is built, not from a constant.
    qdParameterTypeString unused40 { modControllerList(), -1 };
    qdParameterTypeString unused41 { nullptr, 0 };
    qdParameterTypeString unused42 { modRangeList(), -1 };
    qdParameterTypeOnOff unused43 { "%d", nullptr, 0, 1 };
    qdParameterTypePercent unused44 { "%.0f", "%", 0.0f, 100.0f };
    qdParameterTypePercent unused45 { "%.0f", "%", 0.0f, 100.0f };
    qdParameterTypeString unused46 { modCurveList(), -1 };

    const qdParameterType* const list[46] { &unused1,  &unused2,  &unused3,  &unused4,  &unused5,  &unused6,  &unused7,
                                            &unused8,  &unused9,  &unused10, &unused11, &unused12, &unused13, &unused14,
                                            &unused15, &unused16, &unused17, &unused18, &unused19, &unused20, &unused21,
                                            &unused22, &unused23, &unused24, &unused25, &unused26, &unused27, &unused28,
                                            &unused29, &unused30, &unused31, &unused32, &unused33, &unused34, &unused35,
                                            &unused36, &unused37, &unused38, &unused39, &unused40, &unused41, &unused42,
                                            &unused43, &unused44, &unused45, &unused46 };
};

TypeList types()
{
    return builtOnce<Types>().list;
}

TableList tables()
{
    // Called for its effect of building the types; the returned list is not needed here.
    types();
    return {};
}
} // namespace
} // namespace layeredSynth

constinit const SourceGroup layeredSynthGroup { 18, "LayeredSynth", &layeredSynth::types, &layeredSynth::tables };
} // namespace Halden::T4M::catalogue
