/*
 * Converts typed text into a number, and a number in an element's display units back into the
 * element's own value. Text is split by one scanner into a leading number and a rest, which serves
 * both for checking a typed unit and for extracting the unit from a shown text. The way back asks
 * the element first; failing that, it treats the element's value-to-text conversion as a function
 * and searches the value range for the best match.
 */
#include "ui/widgets/DisplayNumberValue.h"

#include <cmath>

namespace
{
// More steps than this are searched by halving, as for a continuous element.
constexpr double mostStepsScanned = 4096.0;
// Each halving halves the interval, so 48 of them leave 2^-48 of the range's width.
constexpr int halvings = 48;

bool isTypedDigit (juce::juce_wchar c)
{
    return c >= '0' && c <= '9';
}

// Where the number at the start of `text` ends (0: it begins with none): a sign, digits with at most one
// point, and an exponent.
int numberLength (const juce::String& text)
{
    auto p = text.getCharPointer();
    const auto start = p;
    if (*p == '-' || *p == '+')
        ++p;
    bool digits = false;
    while (isTypedDigit (*p))
        ++p, digits = true;
    if (*p == '.')
    {
        ++p;
        while (isTypedDigit (*p))
            ++p, digits = true;
    }
    if (! digits)
        return 0;
    // An exponent counts only if a digit follows it: "1e5" has length 3, but "12e" ends after "12"
    // and leaves "e" to be judged as a unit.
    if (*p == 'e' || *p == 'E')
    {
        auto q = p + 1;
        if (*q == '-' || *q == '+')
            ++q;
        if (isTypedDigit (*q))
        {
            while (isTypedDigit (*q))
                ++q;
            p = q;
        }
    }
    return (int) (p - start);
}
} // namespace

std::optional<double> typedNumber (const juce::String& text, const juce::String& unit)
{
    const auto trimmed = text.trim();
    const int length = numberLength (trimmed);
    if (length == 0)
        return std::nullopt;

    const auto rest = trimmed.substring (length).trim();
    if (rest.isNotEmpty() && (unit.trim().isEmpty() || ! rest.equalsIgnoreCase (unit.trim())))
        return std::nullopt;

    const double number = trimmed.substring (0, length).getDoubleValue();
    return std::isfinite (number) ? std::optional<double> (number) : std::nullopt;
}

juce::String unitOfShownText (const juce::String& shown)
{
    const auto trimmed = shown.trim();
    return trimmed.substring (numberLength (trimmed)).trim();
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

    // The shown numbers may fall as the value rises, so every comparison with the ends depends on
    // this. If both ends show the same number, one of the two returns below is taken and no search
    // runs.
    const bool rising = shownHigh >= shownLow;
    if (rising ? number <= shownLow : number >= shownLow)
        return low;
    if (rising ? number >= shownHigh : number <= shownHigh)
        return high;

    // Rounding absorbs floating-point error in the division: a range of 0 to 1 in steps of 0.1
    // counts 10.
    const double step = element.getIncrement (0);
    const double count = step > 0.0 ? std::round ((high - low) / step) : 0.0;

    if (count >= 1.0 && count <= mostStepsScanned)
    {
        double best = low, bestDistance = std::abs (shownLow - number);
        // The last step uses the exact upper end instead of a computed sum. The strict comparison
        // keeps the lower value on a tie and passes over a step whose text gives no number.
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
        // With rising numbers, 3 shown for a wanted 5 moves the lower bound up; with falling ones
        // it moves the upper bound down. This relies on the shown numbers running in one
        // direction.
        if ((shown (middle) < number) == rising)
            below = middle;
        else
            above = middle;
    }
    return 0.5 * (below + above);
}
