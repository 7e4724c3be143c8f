/*
 * Sets out the vocoder's fifteen controls in one table, six of them with types of their own and
 * nine with standard effect types. tables() looks both sets up by one-based number, through own
 * and E, and the group object publishes it together with types().
 */
#include "catalogue/framework/FloatParameterTypes.h"
#include "catalogue/framework/IntParameterTypes.h"
#include "catalogue/framework/ParameterType.h"
#include "catalogue/framework/catalogue/CatalogueRows.h"
#include "catalogue/framework/catalogue/SourceGroups.h"

// Vocoder.
namespace Halden::T4M::catalogue
{
namespace vocoder
{
namespace
{
struct Types
{
    qdParameterTypeString modulator { "Left|Right", -1 };
    qdParameterTypeString mode { "Digital|Analog", -1 };
    qdParameterTypeInt bands { "%d", nullptr, 4, 20, 10 };
    // Read exponentially, as minimum * (maximum / minimum) ^ value, the LowBand row's 0.25 gives
    // 50 * 16 ^ 0.25 = 100 Hz. Changing either limit moves that point without the row being
    // touched.
    qdParameterTypeExp lowBand { 50.0f, 800.0f, "Hz", "%.0f" };
    // Limits are in kHz, while lowBand uses Hz, so the two need a factor of 1000 before they can
    // be compared. Read the same exponential way, 0.793 gives 2 * 4 ^ 0.793, about 6.0 kHz.
    qdParameterTypeExp highBand { 2.0f, 8.0f, "kHz", "%.1f" };
    qdParameterTypeFloat formant { "%+.2f", nullptr, -12.0f, 12.0f };

    const qdParameterType* const list[6] { &modulator, &mode, &bands, &lowBand, &highBand, &formant };
};

TypeList types()
{
    return builtOnce<Types>().list;
}

TableList tables()
{
    const NumberedTypes own { types() };
    const NumberedTypes E { standardEffectTypes() };

    static const T4ParameterInfo rows[] {
        row (0, "Modulator", "Modulator", 0.0f, own (1)),  row (1, "Mode", "Mode", 1.0f, own (2)),
        row (2, "Bands", "Bands", 0.5f, own (3)),          row (3, "LowBand", "Low Band", 0.25f, own (4)),
        row (4, "HighBand", "High Band", 0.793f, own (5)), row (5, "LogLin", "Log / Lin", 0.0f, E (3)),
        row (6, "Resonance", "Resonance", 0.5f, E (3)),    row (7, "Attack", "Attack", 0.2f, E (3)),
        row (8, "Release", "Release", 0.2f, E (3)),        row (9, "Formant", "Formant Shift", 0.5f, own (6)),
        row (10, "ModMix", "Modulator Mix", 0.0f, E (7)),  row (11, "ModHigh", "Modulator Hi", 0.0f, E (7)),
        row (12, "VocMix", "Vocoder Mix", 0.5f, E (7)),    row (13, "VocHigh", "Vocoder Hi", 0.5f, E (7)),
        row (14, "CarMix", "Carrier Mix", 0.0f, E (7)),
    };
    static const ParameterTable list[] { tableOf (rows) };
    return list;
}
} // namespace
} // namespace vocoder

constinit const SourceGroup vocoderGroup { 89, "Vocoder", &vocoder::types, &vocoder::tables };
} // namespace Halden::T4M::catalogue
