/*
 * Gives the parameter-type tests displayed texts as std::string and a table check for normalised
 * to plain values. The text helpers let the type write into a fixed buffer of
 * parameterTextCapacity characters and return a copy, because the buffer ends with the call.
 */
#pragma once

#include "catalogue/framework/ParameterType.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>

// Helpers shared by the parameter-type tests.
namespace parameterTypeTestSupport
{
inline std::string display (const Halden::T4M::qdParameterType& type, float n)
{
    char text[Halden::T4M::parameterTextCapacity];
    type.getDisplayText (text, n);
    return text;
}

inline std::string displayWithUnit (const Halden::T4M::qdParameterType& type, float n)
{
    char text[Halden::T4M::parameterTextCapacity];
    type.getDisplayTextWithUnit (text, n);
    return text;
}

struct MappingCase
{
    const Halden::T4M::qdParameterType* type;
    float n;
    float plain;
};

// Every case's toPlain within 1e-4 relative (and 1e-4 absolute).
inline void expectPlainValues (std::initializer_list<MappingCase> cases)
{
    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::to_string (c.n) + " -> " + std::to_string (c.plain));
        // The absolute part keeps a case with plain value 0 from demanding an exact match.
        EXPECT_NEAR (c.type->toPlain (c.n), c.plain, std::fabs (c.plain) * 1.0e-4f + 1.0e-4f);
    }
}
} // namespace parameterTypeTestSupport
