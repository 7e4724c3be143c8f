/*
 * Describes two FM modulators with four parameters each, using just two types. tables() numbers
 * the list that types() returns and builds the eight rows once; the second modulator repeats the
 * first one's types in the same order four rows later.
 */
#include "catalogue/framework/FloatParameterTypes.h"
#include "catalogue/framework/ParameterType.h"
#include "catalogue/framework/catalogue/CatalogueRows.h"
#include "catalogue/framework/catalogue/SourceGroups.h"

// Two FM modulators (ratio, fine, depth, velocity sensitivity).
namespace Halden::T4M::catalogue
{
namespace fmOperatorPair
{
namespace
{
struct Types
{
    // Shared by fine, depth and velocity sensitivity of both modulators, six rows in all, so its
    // range can't be changed for one alone.
    qdParameterTypePercent m1Fine { "%.0f", "%", 0.0f, 100.0f };
    qdParameterTypeInt m1Ratio { "%d", nullptr, 0, 32, 10 };

    const qdParameterType* const list[2] { &m1Fine, &m1Ratio };
};

TypeList types()
{
    return builtOnce<Types>().list;
}

TableList tables()
{
    const NumberedTypes own { types() };

    static const T4ParameterInfo rows[] {
        // On a linear 0 to 32 scale 0.05 falls at 1.6, between whole ratios, while the 0.5 of
        // M2Ratio falls exactly on 16.
        row (0, "M1Ratio", "Mod1 Ratio", 0.05f, own (2), 0, "Modulator 1 coarse tune"),
        row (1, "M1Fine", "Mod1 Fine", 0.0f, own (1), 0, "Modulator 1 fine tune"),
        row (2, "M1Depth", "Mod1 Depth", 0.2f, own (1), 0, "Modulator 1 level"),
        row (3, "M1VelSens", "Mod1 Vel Sens", 0.5f, own (1), 0, "Modulator 1 velocity to level"),
        row (4, "M2Ratio", "Mod2 Ratio", 0.5f, own (2), 0, "Modulator 2 coarse tune"),
        row (5, "M2Fine", "Mod2 Fine", 0.0f, own (1), 0, "Modulator 2 fine tune"),
        row (6, "M2Depth", "Mod2 Depth", 0.5f, own (1), 0, "Modulator 2 level"),
        row (7, "M2VelSens", "Mod2 Vel Sens", 0.5f, own (1), 0, "Modulator 2 velocity to level"),
    };
    static const ParameterTable list[] { tableOf (rows) };
    return list;
}
} // namespace
} // namespace fmOperatorPair

constinit const SourceGroup fmOperatorPairGroup { 17, "FmOperatorPair", &fmOperatorPair::types, &fmOperatorPair::tables };
} // namespace Halden::T4M::catalogue
