/*
 * Keeps a typed number as two digit lists, integer and fraction, and publishes it as text. Key
 * presses change the lists, normalise() brings them back to their fixed lengths, and publish()
 * sets the formatted text. Text set from outside takes the opposite way: the property's filter
 * calls parse(), which fills the lists and returns the formatted result. The publishing flag keeps
 * the two directions apart.
 */
#include "ui/widgets/touch/NumericEntryBuffer.h"

#include <algorithm>

NumericEntryBuffer::NumericEntryBuffer() : text ([this] (const juce::String& t) { return parse (t); }) {}

void NumericEntryBuffer::setFormat (unsigned integerCapacity, unsigned fractionCount, int mode)
{
    integerDigitCapacity = integerCapacity;
    fractionDigitCount = fractionCount;
    signMode = mode;
    // Resets the digits without publishing; clear() is the call that also updates the text.
    reset();
}

void NumericEntryBuffer::reset()
{
    integerDigits.assign (integerDigitCapacity, 0);
    fractionDigits.assign (fractionDigitCount, 0);
    positive = true;
    editing = false;
}

void NumericEntryBuffer::clear()
{
    reset();
    publish();
}

void NumericEntryBuffer::appendDigit (int digit)
{
    // A full integer part starts a new entry with this digit.
    if (! integerDigits.empty() && integerDigits.front() != 0)
        reset();

    editing = true;
    // The digit enters at the right and normalise() shifts the rest left. With two fraction
    // digits, typing 1, 2, 3 gives 0.01, 0.12, 1.23.
    fractionDigits.push_back (std::clamp (digit, 0, 9));
    normalise();
    publish();
}

void NumericEntryBuffer::toggleSign()
{
    editing = true;
    if (signMode == negativeAllowed)
        positive = ! positive;
    normalise();
    publish();
}

void NumericEntryBuffer::deleteLastDigit()
{
    // Shifts everything one place right: 1.23 becomes 0.12. The zero goes in first, so back() has
    // an element even when the integer capacity is 0.
    integerDigits.insert (integerDigits.begin(), 0);
    fractionDigits.insert (fractionDigits.begin(), integerDigits.back());
    integerDigits.pop_back();
    fractionDigits.pop_back();
    normalise();
    publish();
}

juce::String NumericEntryBuffer::format() const
{
    // An untouched entry is the empty text, which keeps it distinct from a typed zero.
    if (! editing)
        return {};

    juce::String result;
    auto firstSignificant = std::find_if (integerDigits.begin(), integerDigits.end(), [] (int d) { return d != 0; });
    for (auto it = firstSignificant; it != integerDigits.end(); ++it)
        result << *it;
    if (result.isEmpty())
        result = "0";

    if (! fractionDigits.empty())
    {
        result << ".";
        for (int d : fractionDigits)
            result << d;
    }

    return positive ? result : "-" + result;
}

void NumericEntryBuffer::normalise()
{
    if (signMode == positiveOnly)
        positive = true;

    // Overflow moves from the front of the fraction to the end of the integer part, which keeps
    // the digits in order. The loop below then drops the leftmost integer digits.
    while (fractionDigits.size() > fractionDigitCount)
    {
        integerDigits.push_back (fractionDigits.front());
        fractionDigits.erase (fractionDigits.begin());
    }

    while (integerDigits.size() > integerDigitCapacity)
        integerDigits.erase (integerDigits.begin());
}

void NumericEntryBuffer::publish()
{
    // text.set() runs parse(), which returns the text unchanged while this flag is set. Restoring
    // the former value instead of false keeps the flag right when publishes nest.
    const bool wasPublishing = std::exchange (publishing, true);
    text.set (format());
    publishing = wasPublishing;
}

juce::String NumericEntryBuffer::parse (const juce::String& newText)
{
    if (publishing || newText == text.get())
        return newText;

    reset();

    if (newText.isNotEmpty())
    {
        fractionDigits.clear();
        bool inFraction = false;

        for (auto p = newText.getCharPointer(); ! p.isEmpty(); ++p)
        {
            const auto c = *p;
            if (c >= '0' && c <= '9')
                (inFraction ? fractionDigits : integerDigits).push_back ((int) (c - '0'));
            else if (c == '.')
                inFraction = true;
            else if (c == '-' && signMode == negativeAllowed)
                positive = false;
        }

        // The zeros from reset() serve as padding: with a capacity of 3, "12" gives 0, 0, 0, 1, 2
        // and keeps the last three.
        if (integerDigits.size() > integerDigitCapacity)
            integerDigits.erase (integerDigits.begin(), integerDigits.end() - (std::ptrdiff_t) integerDigitCapacity);
        // Surplus fraction digits are cut, not rounded, and missing ones become zeros: with two
        // digits, 1.239 gives 1.23 and 1.5 gives 1.50.
        if (fractionDigits.size() > fractionDigitCount)
            fractionDigits.resize (fractionDigitCount);
        fractionDigits.resize (fractionDigitCount, 0);
        editing = true;
    }

    return format();
}
