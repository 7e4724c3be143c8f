#pragma once

#include "ui/model/NumericDataModelElement.h"

// A constant, read-only element described entirely by a text of the page data. It is valid, never enabled,
// and never changes.
class FixedElement : public SimpleBaseNumericDataModelElement
{
public:
    struct Data
    {
        ElementRange displayRange;
        ElementRange valueRange;
        double fineIncrement = 0.0;
        double coarseIncrement = 0.0;
        double defaultValue = 0.0;
        juce::String displayString;
        juce::String name;
        double value = 0.0;
    };

    explicit FixedElement (Data data) : data (std::move (data)) {}

    ElementRange getDisplayRange() override { return data.displayRange; }
    ElementRange getValueRange() override { return data.valueRange; }
    double getIncrement (int which) override { return which != 0 ? data.coarseIncrement : data.fineIncrement; }
    double getDefaultValue() override { return data.defaultValue; }
    juce::String getTextForValue (double) override { return {}; }
    juce::String getValueText() override { return data.displayString; }
    double getValueForText (juce::String) override { return 0.0; }
    juce::StringArray getTextAlternativesForValue (double) override { return {}; }
    juce::String getName() override { return data.name; }
    double getValue() override { return data.value; }
    void setValue (double) override {}
    void setGestureActive (bool) override {}
    bool isValid() override { return true; }
    bool isEnabled() override { return false; }
    bool canGetTextForValue() override { return false; }
    bool canGetValueForText() override { return false; }
    std::shared_ptr<NumericInputDisplayDataInterface> getNumericInputDisplayData() override { return nullptr; }
    bool canSetName() override { return false; }
    std::shared_ptr<NameSetterDataInterface> getNameSetterData() override { return nullptr; }
    void setName (juce::String) override {}

private:
    const Data data;
};

// Builds a FixedElement from its text: displayRange, two numbers, valueRange, two numbers, fineIncrement, a
// number, coarseIncrement, a number, defaultValue, a number, displayString, a quoted text, name, a quoted
// text, value, a number; tokens separated by single blanks. Anything else gives an empty pointer.
ElementPtr parseFixedElement (juce::String description);
