/*
 * Describes a gate with thirteen typed parameters followed by thirty-two pattern slots that have
 * no type. The rows are compile-time data naming a group and a type number; tables() calls
 * types(), then turns them into one table kept for later calls. The group object both publishes
 * these functions and serves as the address by which rows refer to the types defined here.
 */
#include "catalogue/framework/IntParameterTypes.h"
#include "catalogue/framework/ParameterType.h"
#include "catalogue/framework/catalogue/CatalogueRows.h"
#include "catalogue/framework/catalogue/SourceGroups.h"

#include <iterator>

// Pattern gate with filter.
namespace Halden::T4M::catalogue
{
namespace gater
{
namespace
{
struct Types
{
    // 50 percent is an even split and 66.66667 is two thirds, a 2:1 split.
    qdParameterTypeFloat swing { "%.1f", "%", 50.0f, 66.66667f };
    qdParameterTypeInt pattern { "%d", nullptr, 1, 31, 10 };
    qdParameterTypeString filterMode { "Off|LP|BP|HP|Phaser", -1 };
    // Adjacent literals join with nothing between them, so the space before the closing quote is
    // what keeps the gap in the entry 1/2 triplet. The fifteen entries are three families of five,
    // each running from 1/2 to 1/32.
    qdParameterTypeString rate {
        "1/2 dotted|1/4 dotted|1/8 dotted|1/16 dotted|1/32 dotted|1/2 note|1/4 note|1/8 note|1/16 note|1/32 note|1/2 "
        "triplet|1/4 triplet|1/8 triplet|1/16 triplet|1/32 triplet",
        -1
    };
    // Counting from 0, entry i means i + 1 steps only from 1 to 11; after 12 steps the list jumps
    // to 16 at entry 12.
    qdParameterTypeString lfoSteps {
        "Random|2 steps|3 steps|4 steps|5 steps|6 steps|7 steps|8 steps|9 steps|10 steps|11 steps|12 steps|16 steps|24 "
        "steps|32 steps|48 steps|64 steps|96 steps|128 steps|192 steps|256 steps",
        -1
    };
    qdParameterTypeString unused6 {
        "Straight|Pulse|Pumper|Marching|Fader|Offbeats|Off+Pan|L/R Pan|LL/RR Pan|Slow Pan|Rand "
        "Pan|Shorter|Longer|Reverse|Random|Keyed 1|Keyed 2|Half Time|12-Step|Ducked|Trance 1|Trance 2|Trance 3|Trance "
        "4|Trance 5|Trance 6|Tech 1|Tech 2|Tech 3|Tech 4|Tech 5|Tech 6",
        -1
    };

    const qdParameterType* const list[6] { &swing, &pattern, &filterMode, &rate, &lfoSteps, &unused6 };
};

TypeList types()
{
    return builtOnce<Types>().list;
}

// Row ids and types in index order.
constexpr ListedRow listedRows[] {
    { "Pattern", &gaterGroup, 2, 0, 2 },
    { "Rate", &gaterGroup, 4, 0, 2 },
    { "Swing", &gaterGroup, 1 },
    { "Attack", &effectBaseGroup, 3 },
    { "Gate", &effectBaseGroup, 3 },
    { "Release", &effectBaseGroup, 3 },
    { "FilterMode", &gaterGroup, 3, 0, 2 },
    { "Cutoff", &effectBaseGroup, 4 },
    { "Reso", &effectBaseGroup, 4 },
    { "EnvMod", &effectBaseGroup, 4 },
    { "LfoMod", &effectBaseGroup, 3 },
    { "LfoSteps", &gaterGroup, 5, 0, 2 },
    { "Mix", &effectBaseGroup, 3 },
    { "Pattern1", nullptr, 0 },
    { "Pattern2", nullptr, 0 },
    { "Pattern3", nullptr, 0 },
    { "Pattern4", nullptr, 0 },
    { "Pattern5", nullptr, 0 },
    { "Pattern6", nullptr, 0 },
    { "Pattern7", nullptr, 0 },
    { "Pattern8", nullptr, 0 },
    { "Pattern9", nullptr, 0 },
    { "Pattern10", nullptr, 0 },
    { "Pattern11", nullptr, 0 },
    { "Pattern12", nullptr, 0 },
    { "Pattern13", nullptr, 0 },
    { "Pattern14", nullptr, 0 },
    { "Pattern15", nullptr, 0 },
    { "Pattern16", nullptr, 0 },
    { "Pattern17", nullptr, 0 },
    { "Pattern18", nullptr, 0 },
    { "Pattern19", nullptr, 0 },
    { "Pattern20", nullptr, 0 },
    { "Pattern21", nullptr, 0 },
    { "Pattern22", nullptr, 0 },
    { "Pattern23", nullptr, 0 },
    { "Pattern24", nullptr, 0 },
    { "Pattern25", nullptr, 0 },
    { "Pattern26", nullptr, 0 },
    { "Pattern27", nullptr, 0 },
    { "Pattern28", nullptr, 0 },
    { "Pattern29", nullptr, 0 },
    { "Pattern30", nullptr, 0 },
    { "Pattern31", nullptr, 0 },
    { "Pattern32", nullptr, 0 },
};
// Thirteen typed rows and thirty-two slots make 45, so Pattern n has index 12 + n, with Pattern32
// at 44. The slots pair a null group with number 0, which no type has, since numbering starts at
// 1.
static_assert (std::size (listedRows) == 45);

TableList tables()
{
    types();

    static const ListedTable listed { listedRows };
    static const ParameterTable list[] { listed.table() };
    return list;
}
} // namespace
} // namespace gater

constinit const SourceGroup gaterGroup { 81, "Gater", &gater::types, &gater::tables };
} // namespace Halden::T4M::catalogue
