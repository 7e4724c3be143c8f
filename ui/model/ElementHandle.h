#pragma once

#include "ui/model/NumericDataModelElement.h"

// A nullable reference to an element whose accessors are safe whatever the element's state: a missing or
// invalid element reads as value 0, range (0, 0), increment 1, empty texts, not valid; writes to a missing or
// disabled element are dropped.
class ElementHandle
{
public:
    ElementHandle() = default;
    ElementHandle (ElementPtr element) : element (std::move (element)) {}

    ElementPtr getElement() const { return element; }

    bool isValid() const;
    bool isEnabled() const;
    bool canSetName() const;
    double getValue() const;
    ElementRange getValueRange() const;
    ElementRange getDisplayRange() const;
    double getIncrement (int which) const;
    double getDefaultValue() const;
    juce::String getName() const;
    juce::String getValueText() const;
    double getValueForText (juce::String text) const;
    std::shared_ptr<ElementInterface::NumericInputDisplayDataInterface> getNumericInputDisplayData() const;
    std::shared_ptr<ElementInterface::NameSetterDataInterface> getNameSetterData() const;

    void setValue (double value) const;
    void setGestureActive (bool active) const;
    void setName (juce::String name) const;

protected:
    ElementPtr element;
};

// The handle a bound widget keeps: it registers the widget's listener on the element when made. The
// registration ends when the listener or the element dies, never through the handle.
class ConnectedElementHandle : public ElementHandle, public Trackable
{
public:
    ConnectedElementHandle (ElementPtr element, ElementListener* listener);
    ~ConnectedElementHandle() { Trackable::detachTrackers(); }
};
