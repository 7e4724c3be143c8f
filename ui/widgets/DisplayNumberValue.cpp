#include "ui/widgets/DisplayNumberValue.h"

#include <cmath>

namespace
{
// More steps than this are searched by halving, as for a continuous element.
constexpr double mostStepsScanned = 4096.0;
constexpr int halvings = 48;

bool isTypedDigit (juce::juce_wchar c)
{
    return c >= '0' && c <= '9';
}
} // namespace

std::optional<double> typedNumber (const juce::String& text)
{
    const auto trimmed = text.trim();
    auto p = trimmed.getCharPointer();
    if (*p == '-' || *p == '+')
        ++p;
    if (*p == '.')
        ++p;
    if (! isTypedDigit (*p))
        return std::nullopt;

    const double number = trimmed.getDoubleValue();
    return std::isfinite (number) ? std::optional<double> (number) : std::nullopt;
}

std::optional<double> valueForDisplayNumber (NumericDataModelElement& element, double number)
{
    if (! std::isfinite (number) || ! element.isValid())
        return std::nullopt;

    if (element.canGetValueForText())
        return element.getValueForText (juce::String (number));

    const auto display = element.canGetTextForValue() ? element.getNumericInputDisplayData() : nullptr;
    if (display == nullptr)
        return std::nullopt;

    const auto shown = [&] (double value) { return display->getValueForText (element.getTextForValue (value)); };

    const auto range = element.getValueRange();
    const double low = range.start, high = range.end;
    const double shownLow = shown (low), shownHigh = shown (high);
    if (! std::isfinite (shownLow) || ! std::isfinite (shownHigh))
        return std::nullopt;

    const bool rising = shownHigh >= shownLow;
    if (rising ? number <= shownLow : number >= shownLow)
        return low;
    if (rising ? number >= shownHigh : number <= shownHigh)
        return high;

    const double step = element.getIncrement (0);
    const double count = step > 0.0 ? std::round ((high - low) / step) : 0.0;

    if (count >= 1.0 && count <= mostStepsScanned)
    {
        double best = low, bestDistance = std::abs (shownLow - number);
        for (int i = 1; i <= (int) count; ++i)
        {
            const double value = i == (int) count ? high : low + (double) i * step;
            const double distance = std::abs (shown (value) - number);
            if (distance < bestDistance)
            {
                best = value;
                bestDistance = distance;
            }
        }
        return best;
    }

    double below = low, above = high;
    for (int i = 0; i < halvings; ++i)
    {
        const double middle = 0.5 * (below + above);
        if ((shown (middle) < number) == rising)
            below = middle;
        else
            above = middle;
    }
    return 0.5 * (below + above);
}
