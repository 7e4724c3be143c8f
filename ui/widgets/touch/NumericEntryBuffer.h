#pragma once

#include "runtime/Property.h"

#include <functional>
#include <vector>

// A string property whose setter first passes the new text through a filter.
class FilteredStringProperty : public Detail::PropertyBase<juce::String, LockingPolicies::UIThreadOnly>
{
public:
    using Filter = std::function<juce::String (const juce::String&)>;

    explicit FilteredStringProperty (Filter f = {}) : filter (std::move (f)) {}

    bool set (const juce::String& newText) { return setValue (filter ? filter (newText) : newText); }

private:
    Filter filter;
};

// A number typed digit by digit on a keypad, like a cash register: digits come in from the right, the
// integer part holds a fixed number of digits and the fraction exactly a fixed number. The entry is
// published as text ("", or an optional "-", the integer digits without leading zeros and, with fraction
// digits, "." and all of them). Setting the text parses it into the entry. Message thread only.
class NumericEntryBuffer : public Trackable
{
public:
    enum SignMode : int
    {
        negativeAllowed = 0,
        positiveOnly = 1
    };

    NumericEntryBuffer();

    FilteredStringProperty text;

    void setFormat (unsigned integerDigitCapacity, unsigned fractionDigitCount, int signMode);
    void reset();
    void clear();
    bool isEditing() const noexcept { return editing; }

    void appendDigit (int digit);
    void toggleSign();
    void deleteLastDigit();

    unsigned getIntegerDigitCapacity() const noexcept { return integerDigitCapacity; }
    unsigned getFractionDigitCount() const noexcept { return fractionDigitCount; }

private:
    juce::String format() const;
    void normalise();
    void publish();
    juce::String parse (const juce::String& newText);

    unsigned integerDigitCapacity = 0;
    unsigned fractionDigitCount = 0;
    int signMode = positiveOnly;
    bool publishing = false;
    bool positive = true;
    bool editing = false;
    std::vector<int> integerDigits;
    std::vector<int> fractionDigits;
};
