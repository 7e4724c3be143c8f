/*
 * Publishes four parameters of an EQ section: a named profile and three amounts. The profile is
 * the sole type built here and so is own (1), while the amounts all take E (3) from the shared
 * effect types. types() can be called alone for the list; tables() fetches it for itself before
 * filling its rows.
 */
#include "catalogue/framework/FloatParameterTypes.h"
#include "catalogue/framework/IntParameterTypes.h"
#include "catalogue/framework/catalogue/CatalogueRows.h"
#include "catalogue/framework/catalogue/SourceGroups.h"

// Timbre (EQ profile) section of the lo-fi effect family.
namespace Halden::T4M::catalogue
{
namespace timbreMods
{
namespace
{
struct Types
{
    // The literals join into one string of 32 labels. Each piece except the last ends in a bar;
    // without it two names would fuse, as in Boom Box 1Boom Box 2.
    qdParameterTypeString profile {
        "Neutral|Amp Bass 1|Amp Bass 2|Amp Guitar 1|Amp Guitar 2|Dance Mix|Earbuds New|Earbuds Old|Boom Box 1|"
        "Boom Box 2|Gramophone 1|Gramophone 2|Headphones 1|Headphones 2|Into The Pale|Low & Soft|Megaphone 1|"
        "Megaphone 2|Phone Handset|Phone Mobile|Radio Transistor 1|Radio Transistor 2|Radio Tube 1|Radio Tube 2|"
        "Speaker Old 1|Speaker Old 2|Speaker Old 3|Studio Large|Studio Medium|Studio Old|Studio Small|Studio Tiny",
        -1
    };

    const qdParameterType* const list[1] { &profile };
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
        row (0, "EQDepth", "Depth", 0.0f, E (3)),
        row (1, "EQVary", "Vary", 0.0f, E (3)),
        row (2, "EQProfile", "Profile", 0.0f, own (1)),
        row (3, "EQDepthOffset", "Depth Offset", 1.0f, E (3)),
    };
    static const ParameterTable list[] { tableOf (rows) };
    return list;
}
} // namespace
} // namespace timbreMods

constinit const SourceGroup timbreModsGroup { 109, "TimbreMods", &timbreMods::types, &timbreMods::tables };
} // namespace Halden::T4M::catalogue
