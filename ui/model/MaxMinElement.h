#pragma once

#include "ui/model/NumericDataModelElement.h"

// A read-only element showing the larger (Max) or smaller (Min) of two elements' values; otherwise it
// behaves like the element that holds that value. It watches the two only while it has listeners itself,
// and is valid only then and only while both match (equal ranges, fine increments and defaults).
class MaxMinElement : public NumericDataModelElement, public ElementListener, public TypedSignalListener<void>
{
public:
    MaxMinElement (ElementPtr elementA, ElementPtr elementB, bool isMax);
    ~MaxMinElement() override;

    ElementRange getDisplayRange() override;
    ElementRange getValueRange() override;
    double getIncrement (int which) override;
    double getDefaultValue() override;
    juce::String getTextForValue (double value) override;
    juce::String getValueText() override;
    double getValueForText (juce::String text) override;
    juce::StringArray getTextAlternativesForValue (double value) override;
    juce::String getName() override;
    double getValue() override { return selected != nullptr ? value : 0.0; }
    void setValue (double) override {}
    void setGestureActive (bool) override {}
    bool isValid() override { return compatible; }
    bool isEnabled() override { return false; }
    bool canGetTextForValue() override;
    bool canGetValueForText() override;
    std::shared_ptr<NumericInputDisplayDataInterface> getNumericInputDisplayData() override;
    bool canSetName() override { return false; }
    std::shared_ptr<NameSetterDataInterface> getNameSetterData() override { return nullptr; }
    void setName (juce::String) override {}

    void valueChanged (ElementPtr element) override;
    void rangeChanged (ElementPtr element) override;
    void textConversionChanged (ElementPtr element) override;
    void nameChanged (ElementPtr element) override;
    void enablementChanged (ElementPtr element) override;
    void elementChanged (ElementPtr element) override;

private:
    void onHasListenersChanged (bool listened);
    // Recomputes compatibility; tells enablementChanged when it changed.
    void updateCompatibility();
    void updateValue();

    ElementPtr elementA, elementB;
    const bool isMax;
    bool compatible = false;
    ElementPtr selected;
    double value = 0.0;
};
