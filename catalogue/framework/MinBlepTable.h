#pragma once

#include <array>
#include <cstdint>

// A band-limited (minimum-phase) step, read from its embedded text form:
//   "0.9 % corner", " 64.0 % oversampling", " 22.0 % nzc", " 3091.0 % size", then one value a line.
namespace Halden::T4M
{
class MinBlepTable
{
public:
    static constexpr int capacity = 3091;

    // Parses the embedded step-table text.
    MinBlepTable();
    virtual ~MinBlepTable() = default;

    // Reads the four header lines and up to `size` values (at most `capacity`); a text that ends early
    // leaves the remaining values at 0. Always returns true.
    bool parseMinBlepText (const char* text);

    std::int32_t size = 0;
    float nzc = 0.0f;
    std::int64_t nzcFixed = 0; // trunc (nzc x 2^30)
    float corner = 0.0f;
    float oversampling = 0.0f;
    std::array<std::int32_t, capacity> values {}; // Q25
};

// The embedded step-table text.
extern const char minBlepTableText[];

// The one step table of the module, built on first use.
const MinBlepTable& minBlepTable();
} // namespace Halden::T4M
