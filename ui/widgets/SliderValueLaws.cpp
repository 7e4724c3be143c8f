/*
 * Converts slider values to text and typed numbers back to values, and works out knob angles.
 * valueText picks a law by scale type, turns the value into a gain, frequency or display number
 * and formats it; valueForTypedNumber runs the inverse of the same law. Both must change together,
 * or a typed number no longer lands where its text reads it. The functions share no state and
 * leave clamping of typed results to the caller.
 */
#include "ui/widgets/SliderValueLaws.h"

#include "ui/lookandfeel/FaderLaw.h"
#include "ui/lookandfeel/GainLaws.h"
#include "ui/widgets/WidgetEnums.h"

#include <cmath>

namespace SliderValueLaws
{
namespace
{
// The lowest frequency-law text is 200 Hz x 10^-4 at value 0.
constexpr double frequencyAtFullScale = 200.0;
constexpr double frequencyDecades = 4.0;

// Numbers of -100 or less count as silence and give gain 0; 6 gives 10^0.3, about 1.995.
float gainForTypedDecibels (double n)
{
    return n > -100.0 ? std::pow (10.0f, (float) n / 20.0f) : 0.0f;
}

// Exact comparison is intended: with equal ranges the value passes through unmapped and picks up
// no rounding error.
bool displayIsValueRange (const LinearTexts& t)
{
    return t.minimum == t.displayMinimum && t.maximum == t.displayMaximum;
}

// The sign of the display value picks the suffix. With showMinusSign off, -50 reads "50.00" plus
// negativeSuffix, so the suffix alone tells the side.
juce::String linearText (double v, const LinearTexts& t)
{
    auto d = displayValueFor (v, t);

    if (d < 0.0)
    {
        if (! t.showMinusSign)
            d = -d;
        return juce::String::formatted ("%3.2f", d) + t.negativeSuffix;
    }

    const auto& suffix = (d == 0.0 && t.zeroText.isNotEmpty()) ? t.zeroText : t.positiveSuffix;

    // A control whose positive side ends in "R" reads "C" at exactly zero instead of "0.00R".
    if (d == 0.0 && suffix == "R")
        return "C";

    return juce::String::formatted ("%3.2f", d) + suffix;
}
} // namespace

// On a range 0..1 shown as -100..100, 0.25 gives -100 + 0.25 * 200 = -50.
double displayValueFor (double v, const LinearTexts& t)
{
    if (displayIsValueRange (t))
        return v;

    if (t.maximum == t.minimum)
        return t.displayMaximum;

    return t.displayMinimum + (v - t.minimum) / (t.maximum - t.minimum) * (t.displayMaximum - t.displayMinimum);
}

juce::String decibelText (float gain)
{
    float x = gain > 0.0f ? 20.0f * std::log10 (gain) : -100.0f;

    // Gains under 10^-5 fall below -100 and are held there; the negated test would also catch a
    // NaN.
    if (! (x >= -100.0f))
        x = -100.0f;

    // Anything that would round to 0.00 becomes exactly 0, so the text carries no stray plus or
    // minus.
    if (std::abs (x) < 0.005f)
        x = 0.0f;
    else if (x <= -96.0f)
        return "-INF dB";

    const juce::String sign = x > 0.0f ? "+" : "";
    return sign + juce::String::formatted (std::abs (x) < 10.0f ? "%.2fdB" : "%.1fdB", (double) x);
}

juce::String valueText (int scaleType, double v, const LinearTexts& t)
{
    const auto f = (float) v;

    switch (scaleType)
    {
        case TouchSliderTypes::SquareLaw: return decibelText (squareLawFullScaleGain * f * f);
        case TouchSliderTypes::SquareLaw24dB: return decibelText (quarticLawFullScaleGain * f * f * f * f);
        case TouchSliderTypes::SquareLawAttenuating: return decibelText (f * f);
        case TouchSliderTypes::Linear: return linearText (v, t);
        case TouchSliderTypes::LinearDB: return decibelText (f);
        case faderLaw: return decibelText (faderGainForPosition (f));
        // Value 1 reads 200 Hz, 0.5 reads 200 * 10^-2 = 2 Hz.
        case frequency:
            return juce::String::formatted (
                "%.2f Hz",
                (double) ((float) frequencyAtFullScale * std::pow (10.0f, (float) frequencyDecades * (f - 1.0f))));
        case plainNumber: return juce::String (v);
        default: return "?";
    }
}

double valueForTypedNumber (int scaleType, double n, const LinearTexts& t)
{
    const auto gain = gainForTypedDecibels (n);

    switch (scaleType)
    {
        case TouchSliderTypes::SquareLaw: return std::sqrt (gain / squareLawFullScaleGain);
        case TouchSliderTypes::SquareLaw24dB: return std::pow (gain / quarticLawFullScaleGain, 0.25f);
        case TouchSliderTypes::SquareLawAttenuating: return std::sqrt (gain);
        case TouchSliderTypes::Linear:
            if (displayIsValueRange (t))
                return n;
            // An empty display range would divide by zero.
            if (t.displayMaximum == t.displayMinimum)
                return t.maximum;
            return t.minimum + (n - t.displayMinimum) / (t.displayMaximum - t.displayMinimum) * (t.maximum - t.minimum);
        // The laws below are the inverses of their texts: a typed number lands where its text would read it.
        case TouchSliderTypes::LinearDB: return gain;
        case faderLaw: return faderPositionForGain (gain, 0, 100);
        case frequency:
            // Zero and negative numbers have no logarithm and give 0; 2 Hz gives 1 - 2 / 4 = 0.5.
            return n > 0.0 ? 1.0 + std::log10 ((float) (n / frequencyAtFullScale)) / (float) frequencyDecades : 0.0;
        case plainNumber: return n;
        default: return 0.0;
    }
}

// With a 270 degree sweep, 135 gives low, 0 the middle and -135 high; angles beyond the sweep
// stick to the nearer end. The sweep is a divisor and must be above 0.
double knobAngleToValue (double a, double s, double low, double high)
{
    const auto h = s / 2.0;

    if (a > h)
        return low;
    if (a < -h)
        return high;
    return low + (h - a) / s * (high - low);
}

// Unipolar arcs start at the low end: a 270 degree sweep starts at 225 degrees. Bipolar arcs have
// one end at the top (2 pi): p = 0.25 spans 292.5 to 360 degrees, and p = 0.5 is empty. Start
// stays at or below end.
std::pair<float, float> knobRingArcAngles (double p, double s, bool bipolar)
{
    constexpr auto pi = juce::MathConstants<float>::pi;

    if (! bipolar)
    {
        const auto start = (float) (360.0 - s / 2.0) * pi / 180.0f;
        return { start, start + (float) (p * s) * pi / 180.0f };
    }

    const auto f = (float) (2.0 * p - 1.0);
    const auto h = (float) (s / 2.0) * pi / 180.0f;
    return { 2.0f * pi + h * std::min (f, 0.0f), 2.0f * pi + h * std::max (f, 0.0f) };
}
} // namespace SliderValueLaws
