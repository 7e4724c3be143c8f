/*
 * Builds the parameter catalogue of one effect: value types that carry format, unit and range, and
 * a table of rows that gives each parameter its name, label, default and type. types() hands out
 * the type list; tables() numbers that list from 1 as own, takes the shared effect types as E, and
 * fills the rows on its first call. The group constant at the end stores the address of both
 * functions, so nothing here is built until one of them is called.
 */
#include "catalogue/framework/DisplayParameterTypes.h"
#include "catalogue/framework/FloatParameterTypes.h"
#include "catalogue/framework/IntParameterTypes.h"
#include "catalogue/framework/ParameterType.h"
#include "catalogue/framework/catalogue/CatalogueRows.h"
#include "catalogue/framework/catalogue/SourceGroups.h"

// Talk box (vowel, formant shift, LFO, envelope).
namespace Halden::T4M::catalogue
{
namespace talkBox
{
namespace
{
struct Types
{
    TalkBox::qdParameterTypeVowel vowel { "%.3f", nullptr, 0.0f, 1.0f };
    qdParameterTypeFloat formant { "%.2f", nullptr, -12.0f, 12.0f };
    qdParameterTypeString lfoWave { "Sine|Tri|Saw|Square|S&H|Random", -1 };
    qdParameterTypeString unused4 { "8/4|6/4|5/4|4/4|3/4|1T|2|4D|2T|4|8D|4T|8|16D|8T|16", -1 };
    qdParameterTypeFloat envThresh { "%.1f", "dB", -60.0f, 0.0f };
    qdParameterTypeExp envAttack { 0.1f, 10.0f, "s", "%.1f" };

    // Places count from 1 in own (n), so own (5) is envThresh. Adding or removing an entry
    // renumbers those after it, and the rows must follow.
    const qdParameterType* const list[6] { &vowel, &formant, &lfoWave, &unused4, &envThresh, &envAttack };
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
        row (0, "Vowel", "Vowel", 0.3f, own (1)),
        row (1, "Formant", "Formant Shift", 0.5f, own (2)),
        row (2, "LfoSync", "LFO Sync", 0.0f, E (1)),
        row (3, "LfoRate", "LFO Rate", 0.5f, E (12)),
        row (4, "LfoWave", "LFO Wave", 0.0f, own (3)),
        row (5, "LfoDepth", "LFO Depth", 0.5f, E (4)),
        row (6, "EnvThresh", "Env Thresh", 0.5f, own (5)),
        row (7, "EnvAttack", "Env Attack", 0.33f, own (6)),
        row (8, "EnvRelease", "Env Release", 0.33f, own (6)),
        row (9, "EnvDepth", "Env Depth", 0.5f, E (4)),
        row (10, "Mix", "Mix", 1.0f, E (3)),
    };
    static const ParameterTable list[] { tableOf (rows) };
    return list;
}
} // namespace
} // namespace talkBox

constinit const SourceGroup talkBoxGroup { 78, "TalkBox", &talkBox::types, &talkBox::tables };
} // namespace Halden::T4M::catalogue
