#pragma once

#include "ui/model/ElementHandle.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>

// Presents an element as a list of integer positions and passes its notifications on to one listener (the
// forward target, may be null). Positions passed in are clamped into 0 .. the maximum index. Registered on
// the element for its whole life.
class DataModelElementIndexAccessorBase : public ElementListener,
                                          protected ElementHandle,
                                          protected UnicastNotifier<ElementListener>,
                                          public TypedSignalListener<void>
{
public:
    ~DataModelElementIndexAccessorBase() override;

    void valueChanged (ElementPtr element) override;
    void rangeChanged (ElementPtr element) override;
    void textConversionChanged (ElementPtr element) override;
    void nameChanged (ElementPtr element) override;
    void enablementChanged (ElementPtr element) override;
    void elementChanged (ElementPtr element) override;

    // The element is present and valid.
    virtual bool isValid() const;

    using ElementHandle::getElement;

    int getIndex() const;
    int getMaximumIndex() const;
    int getDefaultIndex() const;
    juce::String getName() const;
    juce::String getValueText() const;
    juce::String getTextForIndex (int index) const;
    juce::StringArray getTextAlternativesForIndex (int index) const;
    double getValueForText (juce::String text) const;
    bool canGetTextForValue() const;
    bool isEnabled() const;
    void setIndex (int index) const;
    void setGestureActive (bool active) const;

protected:
    DataModelElementIndexAccessorBase (ElementPtr element, ElementListener* forwardTo);

    // Registers on the element and reads the validity; called by the most derived constructor.
    void connect();

    virtual void updateValidity() {}
    virtual int valueToIndex (double value) const = 0;
    virtual double indexToValue (int index) const = 0;

    // Passes the notifications on in order; stops when the forward target destroys this accessor.
    void forward (std::initializer_list<ElementNotification> notifications, const ElementPtr& element);
    int clampIndex (int index) const;
};

// Positions are multiples of the element's fine increment above the value range start.
class DataModelElementIndexAccessor : public DataModelElementIndexAccessorBase
{
public:
    DataModelElementIndexAccessor (ElementPtr element, ElementListener* forwardTo);

protected:
    int valueToIndex (double value) const override;
    double indexToValue (int index) const override;
};

// The value range split into `count` evenly spread positions, whatever the element's increments. Valid only
// while the element is valid and its value range has a width.
class DataModelElementAlternativeIndexAccessor : public DataModelElementIndexAccessorBase
{
public:
    DataModelElementAlternativeIndexAccessor (std::size_t count, ElementPtr element, ElementListener* forwardTo);

    void rangeChanged (ElementPtr element) override;
    void enablementChanged (ElementPtr element) override;
    bool isValid() const override;

protected:
    void updateValidity() override;
    int valueToIndex (double value) const override;
    double indexToValue (int index) const override;

private:
    std::uint64_t count;
    bool rangeUsable = false;
};
