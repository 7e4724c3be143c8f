#pragma once

#include "ui/model/NumericDataModelElement.h"

// Answers every question by asking its target and re-emits the target's notifications as its own. It is
// registered on the target only while it has listeners itself, so an element nobody watches costs its
// target nothing. Without a target it answers neutral values and is not valid.
class FixedDelegatingElement : public NumericDataModelElement, public ElementListener, public TypedSignalListener<void>
{
public:
    explicit FixedDelegatingElement (ElementPtr target);
    ~FixedDelegatingElement() override;

    ElementRange getDisplayRange() override;
    ElementRange getValueRange() override;
    double getIncrement (int which) override;
    double getDefaultValue() override;
    juce::String getTextForValue (double value) override;
    juce::String getValueText() override;
    double getValueForText (juce::String text) override;
    juce::StringArray getTextAlternativesForValue (double value) override;
    juce::String getName() override;
    double getValue() override;
    void setValue (double value) override;
    void setGestureActive (bool active) override;
    bool isValid() override;
    bool isEnabled() override;
    bool canGetTextForValue() override;
    bool canGetValueForText() override;
    std::shared_ptr<NumericInputDisplayDataInterface> getNumericInputDisplayData() override;
    bool canSetName() override;
    std::shared_ptr<NameSetterDataInterface> getNameSetterData() override;
    void setName (juce::String name) override;
    NumericDataModelElement* getInnermostElement (int mode) override;

    void valueChanged (ElementPtr element) override;
    void rangeChanged (ElementPtr element) override;
    void textConversionChanged (ElementPtr element) override;
    void nameChanged (ElementPtr element) override;
    void enablementChanged (ElementPtr element) override;
    void elementChanged (ElementPtr element) override;

    const ElementPtr& getTarget() const noexcept { return target; }

protected:
    // Connects `handler` to this element's own hasListeners, for as long as this element lives.
    template <typename Handler>
    void followOwnListeners (Handler handler)
    {
        hasListeners.connect (std::move (handler), static_cast<TypedSignalListener<void>*> (this));
    }

    // Ends the connections and the registration on the target; derived destructors call it first.
    void stopFollowing();

    ElementPtr target;

private:
    void onHasListenersChanged (bool listened);
};

// A delegating element whose target can be exchanged: its owner sets `targetProperty`, and listeners are
// told elementChanged so that they re-read everything.
class DelegatingElement : public FixedDelegatingElement
{
public:
    explicit DelegatingElement (ElementPtr initialTarget);
    ~DelegatingElement() override;

    ConstProperty<ElementPtr, void, LockingPolicies::UIThreadOnly> targetProperty;

private:
    void onTargetChanged (const ElementPtr& newTarget);
};
