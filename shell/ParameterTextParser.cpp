#include "shell/ParameterTextParser.h"

#include <cmath>
#include <limits>
#include <vector>

namespace
{
constexpr int gridSegments = 1024;
constexpr int largestSteppedCount = 4096;
constexpr int bisections = 32;

juce::String normalised (const juce::String& text)
{
    return text.trim().toLowerCase().removeCharacters (" \t");
}

// The factor that turns a number in `typedUnit` into one in `shownUnit`, when the two name the same unit
// (case aside) or differ by a k or m prefix.
std::optional<double> unitFactor (const juce::String& typedUnit, const juce::String& shownUnit)
{
    const auto a = normalised (typedUnit), b = normalised (shownUnit);
    if (a.isEmpty() || a == b)
        return 1.0;
    if (a == "k" + b)
        return 1000.0;
    if ("k" + a == b)
        return 0.001;
    if (a == "m" + b)
        return 0.001;
    if ("m" + a == b)
        return 1000.0;
    return std::nullopt;
}

// The typed number in the unit of one shown text, when the two agree on prefix and unit.
std::optional<double> inShownUnit (const ParameterTextParser::Number& typed, const juce::String& shown)
{
    const auto number = ParameterTextParser::readNumber (shown);
    if (! number)
        return std::nullopt;
    if (typed.prefix.isNotEmpty() && normalised (typed.prefix) != normalised (number->prefix))
        return std::nullopt;
    const auto factor = unitFactor (typed.unit, number->unit);
    if (! factor)
        return std::nullopt;
    return typed.value * *factor;
}

// The shown number of a text in a common unit for the row (the unit of `reference`), or NaN.
double shownValue (const juce::String& text, const juce::String& referenceUnit)
{
    const auto number = ParameterTextParser::readNumber (text);
    if (! number)
        return std::numeric_limits<double>::quiet_NaN();
    const auto factor = unitFactor (number->unit, referenceUnit);
    return factor ? number->value * *factor : std::numeric_limits<double>::quiet_NaN();
}
} // namespace

std::optional<ParameterTextParser::Number> ParameterTextParser::readNumber (const juce::String& text)
{
    const auto t = text.trim().replace ("+/-", "+");
    const auto* p = t.toRawUTF8();
    const int length = (int) std::strlen (p);
    for (int start = 0; start < length; ++start)
    {
        int i = start;
        if (p[i] == '+' || p[i] == '-')
            ++i;
        const int digitsFrom = i;
        while (i < length && (juce::CharacterFunctions::isDigit (p[i]) || p[i] == '.'))
            ++i;
        const auto body = t.substring (digitsFrom, i);
        if (body.isEmpty() || body.containsOnly (".") || body.indexOfChar ('.') != body.lastIndexOfChar ('.'))
            continue;
        // A sign directly after a letter belongs to the prefix ("L-R" is no number).
        if (start > 0 && juce::CharacterFunctions::isLetterOrDigit (p[start - 1]))
            continue;
        Number n;
        n.prefix = t.substring (0, start).trim();
        n.value = body.getDoubleValue() * (p[start] == '-' ? -1.0 : 1.0);
        n.unit = t.substring (i).trim();
        return n;
    }
    return std::nullopt;
}

std::optional<float> ParameterTextParser::parse (const juce::String& typed, const DisplayLaw& law, int numSteps)
{
    const auto wanted = normalised (typed);
    if (wanted.isEmpty() || ! law)
        return std::nullopt;

    const bool stepped = numSteps >= 2 && numSteps <= largestSteppedCount;
    std::vector<float> xs;
    if (stepped)
        for (int k = 0; k < numSteps; ++k)
            xs.push_back ((float) k / (float) (numSteps - 1));
    else
        for (int i = 0; i <= gridSegments; ++i)
            xs.push_back ((float) i / (float) gridSegments);

    std::vector<juce::String> shown;
    shown.reserve (xs.size());
    for (float x : xs)
        shown.push_back (law (x));

    // 1. A value name: the middle of the first run of points that show it.
    for (std::size_t i = 0; i < xs.size(); ++i)
    {
        if (normalised (shown[i]) != wanted)
            continue;
        if (stepped)
            return xs[i];
        std::size_t last = i;
        while (last + 1 < xs.size() && normalised (shown[last + 1]) == wanted)
            ++last;
        return 0.5f * (xs[i] + xs[last]);
    }

    // 2. A number, in the unit the row shows.
    const auto number = readNumber (typed);
    if (! number)
        return std::nullopt;
    // The typed text must be a number and nothing else besides a prefix and unit the row shows.
    std::optional<double> target;
    juce::String referenceUnit;
    for (const auto& text : shown)
        if (auto value = inShownUnit (*number, text))
        {
            target = value;
            referenceUnit = readNumber (text)->unit;
            break;
        }
    if (! target)
        return std::nullopt;

    std::vector<double> values;
    values.reserve (xs.size());
    for (const auto& text : shown)
        values.push_back (shownValue (text, referenceUnit));

    // Stepped rows: the step whose number is nearest.
    if (stepped)
    {
        std::optional<std::size_t> best;
        for (std::size_t i = 0; i < xs.size(); ++i)
            if (! std::isnan (values[i])
                && (! best || std::abs (values[i] - *target) < std::abs (values[*best] - *target)))
                best = i;
        return best ? std::optional<float> (xs[*best]) : std::nullopt;
    }

    // Continuous rows: the first grid segment whose shown numbers enclose the target, refined by
    // bisection to the span of values that show the nearest number; the middle of that span.
    auto valueAt = [&] (float x) { return shownValue (law (x), referenceUnit); };
    for (std::size_t i = 0; i + 1 < xs.size(); ++i)
    {
        const double a = values[i], b = values[i + 1];
        if (std::isnan (a) || std::isnan (b) || *target < std::min (a, b) || *target > std::max (a, b))
            continue;
        const bool rising = b >= a;
        // Left edge: the first x whose shown number has reached the target.
        float lo = xs[i], hi = xs[i + 1];
        for (int n = 0; n < bisections; ++n)
        {
            const float mid = 0.5f * (lo + hi);
            const double v = valueAt (mid);
            if (std::isnan (v))
                break;
            if (rising ? v >= *target : v <= *target)
                hi = mid;
            else
                lo = mid;
        }
        const double atHi = valueAt (hi), atLo = valueAt (lo);
        const float from = std::abs (atLo - *target) < std::abs (atHi - *target) ? lo : hi;
        const double plateau = valueAt (from);
        // Right edge of the span that shows the same number.
        float left = from, right = from;
        {
            float a2 = from, b2 = 1.0f;
            for (int n = 0; n < bisections; ++n)
            {
                const float mid = 0.5f * (a2 + b2);
                if (valueAt (mid) == plateau)
                    a2 = mid;
                else
                    b2 = mid;
            }
            right = a2;
        }
        return 0.5f * (left + right);
    }

    // Outside the row's range: the end nearest to it.
    std::optional<std::size_t> nearest;
    for (std::size_t i = 0; i < xs.size(); ++i)
        if (! std::isnan (values[i])
            && (! nearest || std::abs (values[i] - *target) < std::abs (values[*nearest] - *target)))
            nearest = i;
    return nearest ? std::optional<float> (xs[*nearest]) : std::nullopt;
}
