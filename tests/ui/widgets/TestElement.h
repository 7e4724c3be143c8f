/*
 * Stands in for a data model element in the fixed range 0..1, where tests drive validity,
 * enablement, name and value. The state is private and changes through methods that store first
 * and notify afterwards, so a listener that reads back gets the new state.
 */
#pragma once

#include "ui/model/NumericDataModelElement.h"

namespace vantor::test
{
// An element whose validity, enablement, name and value tests set directly; each change notifies.
class TestElement : public SimpleBaseNumericDataModelElement
{
public:
    static std::shared_ptr<TestElement> make (bool valid = true, bool enabled = true, juce::String name = "Element")
    {
        // Filled in without notifying, as nobody can be listening yet.
        auto e = std::make_shared<TestElement>();
        e->valid = valid;
        e->enabled = enabled;
        e->name = std::move (name);
        return e;
    }

    void setValidity (bool isValidNow, bool isEnabledNow)
    {
        // One notification covers both flags, so a widget reacts to the final pair and not to a
        // state in between.
        valid = isValidNow;
        enabled = isEnabledNow;
        notifyListeners (&ElementListener::enablementChanged);
    }

    void rename (const juce::String& newName)
    {
        name = newName;
        notifyListeners (&ElementListener::nameChanged);
    }

    ElementRange getDisplayRange() override { return { 0.0, 1.0 }; }
    // The range is only reported: setValue stores a number outside 0..1 as it is.
    ElementRange getValueRange() override { return { 0.0, 1.0 }; }
    double getIncrement (int) override { return 0.01; }
    double getDefaultValue() override { return 0.0; }
    juce::String getTextForValue (double v) override { return juce::String (v); }
    double getValueForText (juce::String text) override { return text.getDoubleValue(); }
    juce::String getName() override { return name; }
    double getValue() override { return value; }
    void setValue (double v) override
    {
        // Listeners are told even when the value is the same as before.
        value = v;
        notifyListeners (&ElementListener::valueChanged);
    }
    // Gestures leave no trace here.
    void setGestureActive (bool) override {}
    bool isValid() override { return valid; }
    bool isEnabled() override { return enabled; }
    bool canGetTextForValue() override { return true; }
    bool canGetValueForText() override { return true; }
    std::shared_ptr<NumericInputDisplayDataInterface> getNumericInputDisplayData() override { return nullptr; }
    bool canSetName() override { return false; }
    std::shared_ptr<NameSetterDataInterface> getNameSetterData() override { return nullptr; }
    void setName (juce::String) override {}

private:
    bool valid = true;
    bool enabled = true;
    juce::String name;
    double value = 0.0;
};
} // namespace vantor::test
