#pragma once

#include "ui/model/DelegatingElement.h"

#include <vector>

// Wraps every element the top data model hands out. While the page data gives replacement texts for the
// element's path, the element is a list of exactly those texts spread over the target's value range.
class AlternativeStringReplacingElement : public FixedDelegatingElement
{
public:
    using FixedDelegatingElement::FixedDelegatingElement;
    ~AlternativeStringReplacingElement() override;

    ElementRange getDisplayRange() override;
    ElementRange getValueRange() override;
    double getIncrement (int which) override;
    double getDefaultValue() override;
    juce::String getTextForValue (double value) override;
    juce::String getValueText() override;
    double getValue() override;
    void setValue (double value) override;
    bool canGetTextForValue() override;
    bool isSameElementAs (const NumericDataModelElement* other, int mode) override;
    NumericDataModelElement* getInnermostElement (int mode) override;

    // Installs a list; listeners hear elementChanged only when it differs from the current one.
    void setReplacementStrings (const std::vector<juce::String>& texts);
    // Empties the list; listeners hear elementChanged only when it had texts.
    void clearReplacementStrings();

    const std::vector<juce::String>& getReplacementStrings() const noexcept { return replacements; }

private:
    // The replacement index for a value: clamped into 0 .. n - 1 and truncated; a value that is not a
    // number reads as 0.
    std::size_t replacementIndex (double value) const;

    std::vector<juce::String> replacements;
};
