#pragma once

#include "catalogue/framework/catalogue/Catalogue.h"

#include "tests/catalogue/framework/ParameterTypeTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

// Checks shared by the tests of the catalogue's groups: counts, rows field by field and the texts of a
// type at the ends of its range.
namespace catalogueTestSupport
{
using namespace Halden::T4M;
using namespace Halden::T4M::catalogue;

inline const SourceGroup* group (const char* module)
{
    const SourceGroup* found = findModule (module);
    EXPECT_NE (found, nullptr) << module;
    return found;
}

// Object n of a module's group, or null.
inline const qdParameterType* typeOf (const char* module, int n)
{
    const SourceGroup* g = group (module);
    return g != nullptr ? typeObject (*g, n) : nullptr;
}

struct CountCase
{
    const char* module;
    int number;
    std::size_t types;
    std::vector<int> rows; // the row count of each table
};

inline void expectCounts (std::initializer_list<CountCase> cases)
{
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.module);
        const SourceGroup* g = group (c.module);
        ASSERT_NE (g, nullptr);
        EXPECT_EQ (g->number, c.number);
        EXPECT_EQ (findGroup (c.number), g);
        EXPECT_EQ (g->types().size(), c.types);
        ASSERT_EQ (g->tables().size(), c.rows.size());
        for (std::size_t i = 0; i < c.rows.size(); ++i)
            EXPECT_EQ (g->tables()[i].rowCount, c.rows[i]);
    }
}

struct RowCase
{
    const char* module;
    int tableIndex;
    const char* id;
    int index;
    const char* label; // null: no label
    float defaultValue;
    const char* typeModule; // null: no type
    int typeNumber;
    int32_t group = 0;
    int32_t flags = 0;
    const char* help = nullptr;
};

inline void expectText (const char* actual, const char* expected)
{
    if (expected == nullptr)
        EXPECT_EQ (actual, nullptr);
    else
        EXPECT_STREQ (actual, expected);
}

inline void expectRows (std::initializer_list<RowCase> cases)
{
    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::string (c.module) + " " + c.id);
        const SourceGroup* g = group (c.module);
        ASSERT_NE (g, nullptr);
        const ParameterTable* t = parameterTable (*g, c.tableIndex);
        ASSERT_NE (t, nullptr);
        const T4ParameterInfo* r = findRow (*t, c.id);
        ASSERT_NE (r, nullptr);
        EXPECT_EQ (r, &t->rows[c.index]);
        EXPECT_EQ (r->index, c.index);
        expectText (r->label, c.label);
        EXPECT_FLOAT_EQ (r->defaultValue, c.defaultValue);
        EXPECT_EQ (r->type, c.typeModule != nullptr ? typeOf (c.typeModule, c.typeNumber) : nullptr);
        EXPECT_EQ (r->group, c.group);
        EXPECT_EQ (r->flags, c.flags);
        expectText (r->description, c.help);
        EXPECT_EQ (r->reserved, nullptr);
    }
}

// A type's display text (with its unit) at normalised 0 and 1, and that text parsing back to its end; a type
// whose shown text does not read back (a mirrored or symbolic display) gives the text that does.
struct EndsCase
{
    const char* module;
    int n;
    const char* textAt0;
    const char* textAt1;
    const char* parsedAs0 = nullptr;
    const char* parsedAs1 = nullptr;
};

inline void expectEnds (std::initializer_list<EndsCase> cases)
{
    using parameterTypeTestSupport::displayWithUnit;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::string (c.module) + " " + std::to_string (c.n));
        const qdParameterType* t = typeOf (c.module, c.n);
        ASSERT_NE (t, nullptr);
        EXPECT_EQ (displayWithUnit (*t, 0.0f), c.textAt0);
        EXPECT_EQ (displayWithUnit (*t, 1.0f), c.textAt1);
        const std::string typed0 = c.parsedAs0 != nullptr ? c.parsedAs0 : displayWithUnit (*t, 0.0f);
        const std::string typed1 = c.parsedAs1 != nullptr ? c.parsedAs1 : displayWithUnit (*t, 1.0f);
        EXPECT_NEAR (t->parseText (typed0.c_str(), 0.5f), 0.0f, 0.01f) << typed0;
        EXPECT_NEAR (t->parseText (typed1.c_str(), 0.5f), 1.0f, 0.01f) << typed1;
    }
}
} // namespace catalogueTestSupport
