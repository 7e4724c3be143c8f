#pragma once

#include <complex>
#include <cstdint>

// Digital Chebyshev type II low-pass design in double precision: an analog prototype, its bilinear low-pass
// transform and a normalised cascade of second-order sections. Nothing here allocates: the owner provides
// all storage and must keep orders within the capacities it set.

using ComplexDouble = std::complex<double>;

// Two poles and two zeros. A single real pole with its zero leaves pole2 and zero2 at 0 + 0j; a zero at
// infinity is (+inf, 0).
struct RootPair
{
    ComplexDouble pole1;
    ComplexDouble pole2;
    ComplexDouble zero1;
    ComplexDouble zero2;
};

struct RootLayout
{
    std::int32_t count = 0; // poles stored: 2 per pair entry, 1 for a single entry
    std::int32_t capacity = 0; // poles the storage can hold
    RootPair* storage = nullptr;
    double referenceFrequency = 0.0; // radians per sample where the cascade gain is set
    double referenceGain = 1.0;
};

// Analog low-pass prototype whose stop band begins at angular frequency 1.
struct ChebyshevIIPrototype : RootLayout
{
    std::int32_t cachedOrder = -1;
    double cachedStopBandDb = 0.0;

    // Places the roots for an order (at least 1) and a stop-band attenuation in dB (above 0). A repeated
    // call with the same pair leaves the roots as they are.
    void design (std::int32_t order, double stopBandDb);
};

// Maps the prototype by the bilinear transform so that its stop-band edge lands at f cycles per sample
// (0 < f < 0.5), and copies the reference frequency and gain. Returns tan(pi * f).
double lowPassTransform (double f, RootLayout& digital, const ChebyshevIIPrototype& analog);

// (b0 + b1 z^-1 + b2 z^-2) / (a0 + a1 z^-1 + a2 z^-2); a0 is 1 for every section built here.
struct BiquadSection
{
    double a0 = 1.0;
    double a1 = 0.0;
    double a2 = 0.0;
    double b1 = 0.0;
    double b2 = 0.0;
    double b0 = 1.0;

    void setFromRootPair (const RootPair& pair);
};

struct BiquadCascade
{
    std::int32_t count = 0;
    std::int32_t capacity = 0;
    BiquadSection* storage = nullptr;

    // The cascade's response at f cycles per sample.
    ComplexDouble response (double f) const;

    // One section per layout entry, then the first section scaled so that the gain at the layout's reference
    // frequency is its reference gain.
    void setLayout (const RootLayout& layout);
};
