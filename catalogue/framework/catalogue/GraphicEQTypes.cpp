/*
 * Describes a ten-band equaliser with an output level. The bands share one type and differ in
 * index, id and label, which is where their frequencies appear. tables() builds the eleven rows
 * once from the list that types() returns, and the group object hands both functions to outside
 * code.
 */
#include "catalogue/framework/FloatParameterTypes.h"
#include "catalogue/framework/catalogue/CatalogueRows.h"
#include "catalogue/framework/catalogue/SourceGroups.h"

// Ten-band graphic equaliser.
namespace Halden::T4M::catalogue
{
namespace graphicEQ
{
namespace
{
struct Types
{
    qdParameterTypeCutBoost band31 { "%+.1f", "dB", -12.0f, 12.0f };
    qdParameterTypeCutBoost output { "%+.1f", "dB", -20.0f, 20.0f };

    const qdParameterType* const list[2] { &band31, &output };
};

TypeList types()
{
    return builtOnce<Types>().list;
}

TableList tables()
{
    const NumberedTypes own { types() };

    // Each row starts at 0.5, halfway between equal cut and boost, which is 0 dB for the bands and
    // the output alike.
    static const T4ParameterInfo rows[] {
        row (0, "Band31", "31 Hz", 0.5f, own (1)),   row (1, "Band63", "63 Hz", 0.5f, own (1)),
        row (2, "Band125", "125 Hz", 0.5f, own (1)), row (3, "Band250", "250 Hz", 0.5f, own (1)),
        row (4, "Band500", "500 Hz", 0.5f, own (1)), row (5, "Band1k", "1 kHz", 0.5f, own (1)),
        row (6, "Band2k", "2 kHz", 0.5f, own (1)),   row (7, "Band4k", "4 kHz", 0.5f, own (1)),
        row (8, "Band8k", "8 kHz", 0.5f, own (1)),   row (9, "Band16k", "16 kHz", 0.5f, own (1)),
        row (10, "Output", "Output", 0.5f, own (2)),
    };
    static const ParameterTable list[] { tableOf (rows) };
    return list;
}
} // namespace
} // namespace graphicEQ

constinit const SourceGroup graphicEQGroup { 54, "GraphicEQ", &graphicEQ::types, &graphicEQ::tables };
} // namespace Halden::T4M::catalogue
