/*
 * Provides six types for a part's LFO: mode, free rate, synced division, time, trigger and shape.
 * types() exposes them in that order, and tables() adds no rows.
 */
#include "catalogue/framework/CurveParameterTypes.h"
#include "catalogue/framework/IntParameterTypes.h"
#include "catalogue/framework/catalogue/CatalogueRows.h"
#include "catalogue/framework/catalogue/SourceGroups.h"

// LFO types of the parts: modes, rate, sync divisions, trigger and shapes.
namespace Halden::T4M::catalogue
{
namespace partLfo
{
namespace
{
struct Types
{
    qdParameterTypeString mode { "Ramp|Step", -1 };
    qdParameterTypeLfoRate rate { 0.01f, 20.0f, "Hz" };
    // Has no "7/4", unlike the modulation synth's division lists, so an index cannot be exchanged
    // between them: "4/4" is 3 here.
    qdParameterTypeString syncDivision { "8/4|6/4|5/4|4/4|3/4|1T|2|4D|2T|4|8D|4T|8|16D|8T|16", -1 };
    qdParameterTypeLfoRate time { 0.0f, 10.0f, "s" };
    qdParameterTypeString trigger { "Off|1st|On", -1 };
    // The ampersand is doubled in the stored text, so an exact comparison with "S&H" would not
    // match.
    qdParameterTypeString shape { "Sine|Cosine|Fret|Triangle|Saw|Square|S&&H|S&&H Alt|Random|8-Step|16-Step|Envelope",
                                  -1 };

    const qdParameterType* const list[6] { &mode, &rate, &syncDivision, &time, &trigger, &shape };
};

TypeList types()
{
    return builtOnce<Types>().list;
}

TableList tables()
{
    types();
    return {};
}
} // namespace
} // namespace partLfo

constinit const SourceGroup partLfoGroup { 6, "PartLfo", &partLfo::types, &partLfo::tables };
} // namespace Halden::T4M::catalogue
