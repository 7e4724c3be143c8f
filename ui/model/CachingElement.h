/*
 * Stands between an element and its watchers with two kinds of copies: plain fields that hold an
 * answer from construction on, and optionals that stay empty until someone asks. Text conversions
 * and questions of identity go straight to the target. The callbacks inherited from
 * ElementListener keep the copies current, and the hasListeners signal decides when this object is
 * registered to receive them.
 */
#pragma once

#include "ui/model/NumericDataModelElement.h"

#include <optional>

// Keeps a copy of everything its target reports and tells its own listeners only when a copy really
// changed. It is registered on its target exactly while it has listeners; unwatched, it keeps answering its
// last copies.
class CachingElement : public NumericDataModelElement, public ElementListener, public TypedSignalListener<void>
{
public:
    // `target` must not be empty.
    explicit CachingElement (ElementPtr target);
    ~CachingElement() override;

    ElementRange getDisplayRange() override { return ranges().displayRange; }
    ElementRange getValueRange() override { return ranges().valueRange; }
    // Index 0 is the fine step and every other index the coarse one, so 1 and 5 give the same
    // answer.
    double getIncrement (int which) override { return which != 0 ? ranges().coarseIncrement : ranges().fineIncrement; }
    double getDefaultValue() override { return ranges().defaultValue; }
    juce::String getTextForValue (double value) override { return target->getTextForValue (value); }
    juce::String getValueText() override;
    double getValueForText (juce::String text) override { return target->getValueForText (std::move (text)); }
    juce::StringArray getTextAlternativesForValue (double value) override
    {
        return target->getTextAlternativesForValue (value);
    }
    juce::String getName() override { return name; }
    double getValue() override { return value; }
    void setValue (double value) override;
    void setGestureActive (bool active) override;
    bool isValid() override { return valid; }
    bool isEnabled() override { return enabled; }
    bool canGetTextForValue() override { return textForValue; }
    bool canGetValueForText() override { return valueForText; }
    std::shared_ptr<NumericInputDisplayDataInterface> getNumericInputDisplayData() override;
    bool canSetName() override { return nameSettable; }
    std::shared_ptr<NameSetterDataInterface> getNameSetterData() override;
    void setName (juce::String name) override;
    // Forwarded, so in comparisons the target answers in place of this wrapper.
    bool isSameElementAs (const NumericDataModelElement* other, int mode) override
    {
        return target->isSameElementAs (other, mode);
    }
    NumericDataModelElement* getInnermostElement (int mode) override { return target->getInnermostElement (mode); }

    void valueChanged (ElementPtr element) override;
    void rangeChanged (ElementPtr element) override;
    void textConversionChanged (ElementPtr element) override;
    void nameChanged (ElementPtr element) override;
    void enablementChanged (ElementPtr element) override;
    void elementChanged (ElementPtr element) override;

private:
    // Fetched and dropped as one group, so a single rangeChanged makes all five be read again.
    struct Ranges
    {
        ElementRange displayRange;
        ElementRange valueRange;
        double fineIncrement = 0.0;
        double coarseIncrement = 0.0;
        double defaultValue = 0.0;
    };

    // The reference points into rangeCache and ends with its next reset; callers copy the field
    // they need at once.
    const Ranges& ranges();
    void refreshAll();
    void onHasListenersChanged (bool listened);

    ElementPtr target;
    std::optional<Ranges> rangeCache;
    std::optional<juce::String> valueTextCache;
    juce::String name;
    double value = 0.0;
    bool valid = false, enabled = false, textForValue = false, valueForText = false;
    // Empty means not asked yet. A stored null pointer is an answer from the target and is kept
    // like any other.
    std::optional<std::shared_ptr<NumericInputDisplayDataInterface>> numericInputDisplayDataCache;
    bool nameSettable = false;
    std::optional<std::shared_ptr<NameSetterDataInterface>> nameSetterDataCache;
};
