#pragma once

#include "catalogue/framework/ParameterType.h"

#include <cmath>
#include <type_traits>
#include <utility>
#include <vector>

// Types whose mapping is looked up in a 102-entry table built once at construction, and the measured curves
// that exist only as the source of such a table.
namespace Halden::T4M
{
// A curve given by measured (position, value) pairs, positions rising from 0 to 1, shown with "%.2f".
// The pairs are kept only until an interpolated type over this class has built its table from them.
class qdParameterTypeCustomMeasurements : public qdParameterTypeFloat
{
public:
    // points: position, value, position, value ...; a trailing odd entry is ignored.
    qdParameterTypeCustomMeasurements (std::vector<float> points, const char* unit);

    // The typed value found by bisection over the mapping.
    float parseText (const char* text, float current) const override;
    // Interpolates the measured pairs; 0 once they have been released.
    float toPlain (float n) const override;

protected:
    void releasePoints();

private:
    std::vector<float> points;
};

// The type T with its mapping replaced by linear interpolation in a table of T's values at 0, 0.01 ... 1.
template <class T>
class qdParameterInterpolated : public T
{
public:
    static constexpr int tableSize = 102;

    template <typename... Arguments>
    explicit qdParameterInterpolated (Arguments&&... arguments) : T (std::forward<Arguments> (arguments)...)
    {
        // T's own mapping: the object's type already is this class here.
        for (int i = 0; i <= 100; ++i)
            table[i] = T::toPlain ((float) i * 0.01f);
        table[101] = table[100];

        if constexpr (std::is_base_of_v<qdParameterTypeCustomMeasurements, T>)
            this->releasePoints();
    }

    float toPlain (float n) const override
    {
        // Values outside 0..1 (and a NaN) read the nearest end of the table.
        float x = 100.0f * n;
        x = std::isnan (x) ? 0.0f : x < 0.0f ? 0.0f : x > 100.0f ? 100.0f : x;
        const int i = (int) x;
        return table[i] + (table[i + 1] - table[i]) * (x - (float) i);
    }

protected:
    float table[tableSize] {};
};
} // namespace Halden::T4M
