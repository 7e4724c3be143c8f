/*
 * Designs inverse Chebyshev low-pass filters and turns them into a cascade of biquads. The
 * prototype computes analog poles and zeros from the order and the stop-band attenuation, the
 * low-pass transform maps them to the z-plane for a cutoff, and the cascade makes one section from
 * each root pair and then sets the overall gain. Roots travel as conjugate pairs, with the lone
 * real pole of an odd order last and its unused partners set to zero, which is how a section
 * recognises it.
 */
#include "catalogue/filters/ChebyshevII.h"

#include <cmath>
#include <numbers>
#include <limits>

namespace
{

// Compares exactly, as it looks for the zeros stored as placeholders, not for small results.
bool isZero (ComplexDouble value)
{
    return value.real() == 0.0 && value.imag() == 0.0;
}

// Smith's division; a zero or non-finite divisor yields NaN in both parts.
ComplexDouble divide (ComplexDouble n, ComplexDouble d)
{
    const double c = d.real();
    const double e = d.imag();
    if (! std::isfinite (c) || ! std::isfinite (e) || (c == 0.0 && e == 0.0))
    {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        return { nan, nan };
    }
    // Dividing by the larger part keeps |r| at or below 1, which avoids squaring large values.
    if (std::fabs (c) >= std::fabs (e))
    {
        const double r = e / c;
        const double den = c + e * r;
        return { (n.real() + n.imag() * r) / den, (n.imag() - n.real() * r) / den };
    }
    const double r = c / e;
    const double den = c * r + e;
    return { (n.real() * r + n.imag()) / den, (n.imag() * r - n.real()) / den };
}

// 1 + c1 z^-1 + c2 z^-2 with the two roots: a conjugate pair from the first root alone, or two real roots.
void quadraticFromRoots (ComplexDouble first, ComplexDouble second, double& c1, double& c2)
{
    // The roots 0.5 + 0.5i and 0.5 - 0.5i give c1 = -1 and c2 = 0.5.
    if (first.imag() != 0.0)
    {
        c1 = -2.0 * first.real();
        c2 = first.imag() * first.imag() + first.real() * first.real();
    }
    else
    {
        c1 = -(second.real() + first.real());
        c2 = second.real() * first.real();
    }
}

ComplexDouble bilinear (ComplexDouble root, double k)
{
    // A zero at infinity maps to the limit z = -1; the division below would yield NaN for it.
    if (root.real() == std::numeric_limits<double>::infinity() && root.imag() == 0.0)
        return { -1.0, 0.0 };
    const ComplexDouble kr = k * root;
    return divide (1.0 + kr, 1.0 - kr);
}
} // namespace

void ChebyshevIIPrototype::design (std::int32_t order, double stopBandDb)
{
    // The roots depend on these two values alone, so an unchanged request keeps the stored ones.
    if (order == cachedOrder && stopBandDb == cachedStopBandDb)
        return;
    cachedOrder = order;
    cachedStopBandDb = stopBandDb;
    count = 0;

    const double n = static_cast<double> (order);
    // The constant is ln 10, so r = 10^(dB / 10): 40 dB gives 10000 and an inverse epsilon of
    // about 99.995.
    const double r = std::exp (stopBandDb * 0.1 * 2.302585092994046);
    const double inverseEpsilon = 1.0 / std::sqrt (1.0 / (r - 1.0));
    const double mu = std::log (inverseEpsilon + std::sqrt (inverseEpsilon * inverseEpsilon + 1.0)) / n;
    const double s = -std::sinh (mu);
    const double c = std::cosh (mu);

    int entry = 0;
    // l takes the odd numbers: 1 and 3 for order 4, and also for order 5, whose real pole follows
    // below.
    for (int l = 1, pairs = 0; pairs < order / 2; l += 2, ++pairs)
    {
        const double theta = (l - n) * std::numbers::pi / (2.0 * n);
        const double u = s * std::cos (theta);
        const double v = c * std::sin (theta);
        const double w = u * u + v * v;
        const double zero = 1.0 / std::cos (l * std::numbers::pi / (2.0 * n));
        // The poles are the reciprocals of u ± iv. u is negative, so they lie in the left
        // half-plane; the zeros sit on the imaginary axis.
        storage[entry++] = { { u / w, v / w }, { u / w, -v / w }, { 0.0, zero }, { 0.0, -zero } };
        count += 2;
    }
    if (order % 2 != 0)
    {
        storage[entry] = { { 1.0 / s, 0.0 }, { 0.0, 0.0 }, { std::numeric_limits<double>::infinity(), 0.0 }, { 0.0, 0.0 } };
        count += 1;
    }
}

double lowPassTransform (double f, RootLayout& digital, const ChebyshevIIPrototype& analog)
{
    // f is a fraction of the sample rate. The tangent pre-warps it so that the analog frequency 1
    // lands exactly on f; f = 0.25 gives k = 1.
    const double k = std::tan (std::numbers::pi * f);
    digital.count = 0;
    const int pairs = analog.count / 2;
    for (int i = 0; i < pairs; ++i)
    {
        const ComplexDouble p = bilinear (analog.storage[i].pole1, k);
        const ComplexDouble z = bilinear (analog.storage[i].zero1, k);
        digital.storage[i] = { p, std::conj (p), z, std::conj (z) };
        digital.count += 2;
    }
    if (analog.count % 2 != 0)
    {
        const RootPair& last = analog.storage[pairs];
        digital.storage[pairs] = { bilinear (last.pole1, k), { 0.0, 0.0 }, bilinear (last.zero1, k), { 0.0, 0.0 } };
        digital.count += 1;
    }
    digital.referenceFrequency = analog.referenceFrequency;
    digital.referenceGain = analog.referenceGain;
    return k;
}

void BiquadSection::setFromRootPair (const RootPair& pair)
{
    a0 = 1.0;
    // One real pole and zero. The zero at -1 of an odd order gives b0 = b1 = 1.
    if (isZero (pair.pole2) && isZero (pair.zero2))
    {
        a1 = -pair.pole1.real();
        a2 = 0.0;
        b0 = -pair.zero1.real();
        b1 = 1.0;
        b2 = 0.0;
        return;
    }
    quadraticFromRoots (pair.pole1, pair.pole2, a1, a2);
    b0 = 1.0;
    quadraticFromRoots (pair.zero1, pair.zero2, b1, b2);
}

ComplexDouble BiquadCascade::response (double f) const
{
    const double w = 2.0 * std::numbers::pi * f;
    const ComplexDouble e1 { std::cos (-w), std::sin (-w) };
    const ComplexDouble e2 { std::cos (-2.0 * w), std::sin (-2.0 * w) };
    ComplexDouble numerator { 1.0, 0.0 };
    ComplexDouble denominator { 1.0, 0.0 };
    for (int i = 0; i < count; ++i)
    {
        const BiquadSection& s = storage[i];
        numerator *= s.b0 + s.b1 * e1 + s.b2 * e2;
        denominator *= 1.0 + s.a1 * e1 + s.a2 * e2;
    }
    return divide (numerator, denominator);
}

void BiquadCascade::setLayout (const RootLayout& layout)
{
    // Rounds up for the lone root: 5 roots need 3 sections.
    count = (layout.count + 1) / 2;
    for (int i = 0; i < count; ++i)
        storage[i].setFromRootPair (layout.storage[i]);
    // Measured on freshly set sections, so repeated calls do not pile up gain. Scaling one section
    // scales the whole product.
    const ComplexDouble h = response (layout.referenceFrequency / (2.0 * std::numbers::pi));
    const double scale = layout.referenceGain / std::hypot (h.real(), h.imag());
    if (count > 0)
    {
        storage[0].b0 *= scale;
        storage[0].b1 *= scale;
        storage[0].b2 *= scale;
    }
}
