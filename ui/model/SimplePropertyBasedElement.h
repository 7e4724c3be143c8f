#pragma once

#include "ui/model/NumericDataModelElement.h"

#include <cstddef>
#include <vector>

// A choice among texts whose whole state lives in three properties that its owner sets and follows: the
// texts, the selected index and the gesture flag. An index at or beyond the number of texts selects nothing
// and makes the element invalid and disabled.
class SimplePropertyBasedElement : public SimpleBaseNumericDataModelElement, public TypedSignalListener<void>
{
public:
    SimplePropertyBasedElement();
    ~SimplePropertyBasedElement() override;

    ElementRange getDisplayRange() override { return getValueRange(); }
    ElementRange getValueRange() override;
    double getIncrement (int) override { return 1.0; }
    double getDefaultValue() override { return 0.0; }
    juce::String getTextForValue (double value) override;
    double getValueForText (juce::String) override { return 0.0; }
    juce::String getName() override { return {}; }
    double getValue() override { return (double) value.get(); }
    // Limited to 0 .. n - 1 and rounded (halves away from zero); nothing with no texts or a value that is
    // not a number.
    void setValue (double newValue) override;
    void setGestureActive (bool active) override { gestureActive.set (active); }
    bool isValid() override { return value.get() < texts.get().size(); }
    bool isEnabled() override { return isValid(); }
    bool canGetTextForValue() override { return ! texts.get().empty(); }
    bool canGetValueForText() override { return false; }
    std::shared_ptr<NumericInputDisplayDataInterface> getNumericInputDisplayData() override { return nullptr; }
    bool canSetName() override { return false; }
    std::shared_ptr<NameSetterDataInterface> getNameSetterData() override { return nullptr; }
    void setName (juce::String) override {}

    Property<std::vector<juce::String>, LockingPolicies::UIThreadOnly> texts;
    Property<std::size_t, LockingPolicies::UIThreadOnly> value { 0 };
    Property<bool, LockingPolicies::UIThreadOnly> gestureActive { false };

private:
    void onValueChanged (std::size_t oldIndex, std::size_t newIndex);
};
