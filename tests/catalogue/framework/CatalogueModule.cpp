/*
 * Builds one text from the whole catalogue and hands it to a C callback: each group's number and
 * name, its types, then its table rows in stored order. The entry point has C linkage and default
 * visibility so that a loader can find it by its plain name.
 */
#include "catalogue/framework/catalogue/Catalogue.h"

#include <cstdio>
#include <string>

// A loadable module holding its own copy of the catalogue, so that a test can load, read and unload it twice.
namespace
{
using namespace Halden::T4M;
using namespace Halden::T4M::catalogue;

void appendType (std::string& out, const qdParameterType* type)
{
    // A dash keeps the place of a type that a row does not have.
    if (type == nullptr)
    {
        out += "-";
        return;
    }
    char text[parameterTextCapacity];
    // The middle is sampled as well as the ends, so types with equal ends but a different course
    // between them can be told apart.
    for (float n : { 0.0f, 0.5f, 1.0f })
    {
        type->getDisplayTextWithUnit (text, n);
        out += text;
        out += '|';
    }
    std::snprintf (text, sizeof (text), "%d:%d:%d", type->getKind(), type->getIntRange(), type->getFlag());
    out += text;
}
} // namespace

// Every look-up answer of the catalogue as one text, handed to sink.
extern "C" __attribute__ ((visibility ("default"))) void vantorCatalogueDigest (void (*sink) (const char*, void*),
                                                                                void* context)
{
    std::string out;
    for (const SourceGroup* group : sourceGroups())
    {
        out += std::to_string (group->number) + " " + (group->module != nullptr ? group->module : "") + "\n";
        for (const qdParameterType* type : group->types())
        {
            appendType (out, type);
            out += '\n';
        }
        for (const ParameterTable& table : group->tables())
        {
            for (int i = 0; i < table.rowCount; ++i)
            {
                const T4ParameterInfo& row = table.rows[i];
                char text[parameterTextCapacity];
                std::snprintf (text, sizeof (text), "%d %s %g %d %d ", row.index, row.name, (double) row.defaultValue,
                               row.group, row.flags);
                out += text;
                out += row.label != nullptr ? row.label : "-";
                out += ' ';
                out += row.description != nullptr ? row.description : "-";
                out += ' ';
                appendType (out, row.type);
                out += '\n';
            }
        }
    }
    // The characters belong to the local string and die when this function returns, so sink must
    // copy them.
    sink (out.c_str(), context);
}
