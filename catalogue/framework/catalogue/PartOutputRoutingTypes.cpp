/*
 * Provides two output-bus choices and a send-level range for a part. The bus lists differ only in
 * their first entry, and tables() returns no rows.
 */
#include "catalogue/framework/FloatParameterTypes.h"
#include "catalogue/framework/IntParameterTypes.h"
#include "catalogue/framework/catalogue/CatalogueRows.h"
#include "catalogue/framework/catalogue/SourceGroups.h"

// Output-bus choices of a part (none or patch, then 32 outputs) and the send-level type.
namespace Halden::T4M::catalogue
{
namespace partOutputRouting
{
namespace
{
// Begins with a separator so that a literal placed in front becomes entry 0. Output n then has
// index n: "Out 32" is 32 in both lists, and each has 33 entries. It must stay a macro of literals
// for that joining to work.
#define VANTOR_OUTPUTS                                                                                                 \
    "|Out 1|Out 2|Out 3|Out 4|Out 5|Out 6|Out 7|Out 8|Out 9|Out 10|Out 11|Out 12|Out 13|Out 14|Out 15|Out 16"          \
    "|Out 17|Out 18|Out 19|Out 20|Out 21|Out 22|Out 23|Out 24|Out 25|Out 26|Out 27|Out 28|Out 29|Out 30|Out 31"        \
    "|Out 32"

struct Types
{
    qdParameterTypeString outputBus { "None" VANTOR_OUTPUTS, -1 };
    qdParameterTypeString patchOutputBus { "Patch" VANTOR_OUTPUTS, -1 };
    // Tops out at 0 dB, so a send can attenuate but not boost.
    qdParameterTypeLin_dB sendLevel { "%+.1f", "dB", -100.0f, 0.0f, "-Inf" };

    const qdParameterType* const list[3] { &outputBus, &patchOutputBus, &sendLevel };
};

#undef VANTOR_OUTPUTS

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
} // namespace partOutputRouting

constinit const SourceGroup partOutputRoutingGroup { 5, "PartOutputRouting", &partOutputRouting::types,
                                                     &partOutputRouting::tables };
} // namespace Halden::T4M::catalogue
