#pragma once

#include "catalogue/framework/ParameterInfo.h"
#include "catalogue/framework/ParameterType.h"

#include <cstdint>
#include <span>

// The parameter-type catalogue of the module library: every module's type objects and constant parameter
// tables, grouped by the source that defines them. Each group builds its objects in function-local statics
// on first use; buildCatalogue runs every group once, in group order, while the plug-in module loads, so the
// C++ runtime destroys them in reverse order when it unloads. No group reads another group's objects while
// building, except the standard effect types, which are built on demand themselves.
namespace Halden::T4M::catalogue
{
// One constant table of a module: rows[i] describes parameter i.
struct ParameterTable
{
    const T4ParameterInfo* rows;
    int32_t rowCount;
};

using TypeList = std::span<const qdParameterType* const>;
using TableList = std::span<const ParameterTable>;

// One source group: its number (the construction order), its module and the builders of its entries.
struct SourceGroup
{
    int32_t number;
    const char* module; // null for a group of constants only
    TypeList (*types)(); // the type objects in construction order; builds them on the first call
    TableList (*tables)(); // the constant tables; builds the group's types first
};

// Builds every group in group order; later calls do nothing. Safe to call from any static initialiser.
void buildCatalogue();

// Every group of the catalogue, in group order.
std::span<const SourceGroup* const> sourceGroups();

// The group with this number or module name; null when there is none.
const SourceGroup* findGroup (int number);
const SourceGroup* findModule (const char* module);

// Type object n (counted from 1, in construction order) of a group, or null outside the group's objects.
const qdParameterType* typeObject (const SourceGroup& group, int n);

// Table i (counted from 0) of a group, or null outside its tables.
const ParameterTable* parameterTable (const SourceGroup& group, int i);

// The row named id in a table, or null when no row has that name.
const T4ParameterInfo* findRow (const ParameterTable& table, const char* id);
} // namespace Halden::T4M::catalogue
