/*
 * Describes the eight parameters of a channel matrix to the catalogue. types() builds one choice
 * type, and tables() points the four phase rows at it, while the level and pan rows borrow
 * standard effect types by number.
 */
#include "catalogue/framework/IntParameterTypes.h"
#include "catalogue/framework/catalogue/CatalogueRows.h"
#include "catalogue/framework/catalogue/SourceGroups.h"

// Two-by-two channel matrix with phase switches.
namespace Halden::T4M::catalogue
{
namespace channelMatrix
{
namespace
{
struct Types
{
    qdParameterTypeString phaseLL { "+|-", -1 };

    const qdParameterType* const list[1] { &phaseLL };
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
        // Rows are written two to a line, but their index still runs from 0 to 7 in reading order.
        // The two pans default to opposite ends, 0.0 and 1.0.
        row (0, "LevelL", "Left Level", 0.5f, E (7)),   row (1, "PanL", "Left Pan", 0.0f, E (3)),
        row (2, "PhaseLL", "L>L Phase", 0.0f, own (1)), row (3, "PhaseLR", "L>R Phase", 0.0f, own (1)),
        row (4, "LevelR", "Right Level", 0.5f, E (7)),  row (5, "PanR", "Right Pan", 1.0f, E (3)),
        row (6, "PhaseRL", "R>L Phase", 0.0f, own (1)), row (7, "PhaseRR", "R>R Phase", 0.0f, own (1)),
    };
    static const ParameterTable list[] { tableOf (rows) };
    return list;
}
} // namespace
} // namespace channelMatrix

constinit const SourceGroup channelMatrixGroup { 70, "ChannelMatrix", &channelMatrix::types, &channelMatrix::tables };
} // namespace Halden::T4M::catalogue
