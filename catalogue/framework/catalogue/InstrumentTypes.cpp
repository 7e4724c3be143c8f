/*
 * Holds a common pool of parameter types that other instrument tables draw on by number, plus a
 * small oscillator table served twice. The pool is reached in two ways: through the group
 * constant, as the instrument part rows do, or through instrumentTypes(), which returns the same
 * list. Both end in the same types() function, so the callers share one set of objects.
 */
#include "catalogue/framework/FloatParameterTypes.h"
#include "catalogue/framework/IntParameterTypes.h"
#include "catalogue/framework/catalogue/CatalogueRows.h"
#include "catalogue/framework/catalogue/SourceGroups.h"

// The standard types shared by the instrument modules, and the oscillator table that two of them use.
namespace Halden::T4M::catalogue
{
namespace instrumentGroup
{
namespace
{
struct Types
{
    qdParameterTypeOnOff onOff { "%d", nullptr, 0, 1 };
    qdParameterTypePercent percent { "%.0f", "%", 0.0f, 100.0f };
    qdParameterTypeFloat bipolarPercent { "%+.0f", "%", -100.0f, 100.0f };
    qdParameterTypeFloat width { "%.0f", "%", 0.0f, 200.0f };
    // Integer ranges are a minimum and a span: -4, 8 covers -4 to +4 octaves, and velocity's 1,
    // 126 covers 1 to 127, leaving out 0.
    qdParameterTypeInt octave { "%+d", "oct", -4, 8 };
    qdParameterTypeInt semitones { "%+d", "semi", -12, 24, 12 };
    qdParameterTypeFloat cents { "%+.1f", "cents", -100.0f, 100.0f };
    qdParameterTypedB attenuation { "%+.1f", "dB", -100.0f, 0.0f, "-Inf" };
    qdParameterTypedB level { "%+.1f", "dB", -100.0f, 12.0f, "-Inf" };
    qdParameterTypePan pan { "LCR", nullptr, 0.0f, 200.0f };
    qdParameterTypeNote note { "%s%d", nullptr, 0, 127, 10 };
    qdParameterTypeInt velocity { "%d", nullptr, 1, 126, 10 };
    qdParameterTypeInt fade { "%d", nullptr, 0, 127, 10 };

    // Add new types at the end. Instrument part rows store these positions, such as 9 for level
    // and 11 for note, and a shift would retype them silently.
    const qdParameterType* const list[13] { &onOff, &percent,     &bipolarPercent, &width, &octave, &semitones,
                                            &cents, &attenuation, &level,          &pan,   &note,   &velocity,
                                            &fade };
};

TypeList types()
{
    return builtOnce<Types>().list;
}

TableList tables()
{
    const NumberedTypes own { types() };

    // The two oscillator tables are the same rows.
    static const T4ParameterInfo oscillatorRows[] {
        row (0, "Detune", "Detune", 0.5f, own (2), 0, "Oscillator detune"),
        row (1, "Shape", "Shape", 0.0f, own (2), 0, "Saw to Square wave"),
        row (2, "Sub", "Sub", 0.0f, own (2), 0, "Sub-oscillator mix"),
    };
    static const ParameterTable list[] { tableOf (oscillatorRows), tableOf (oscillatorRows) };
    return list;
}
} // namespace
} // namespace instrumentGroup

// The inner types() sits in an unnamed namespace and cannot be called from other source files, so
// this function passes its list on.
TypeList instrumentTypes()
{
    return instrumentGroup::types();
}

constinit const SourceGroup instrumentTypesGroup { 3, "InstrumentTypes", &instrumentGroup::types,
                                                   &instrumentGroup::tables };
} // namespace Halden::T4M::catalogue
