#pragma once

#include "ui/model/DelegatingElement.h"
#include "ui/model/IndexAccessors.h"

#include <cstdint>
#include <vector>

// A list-like element presented as the list of only those alternatives whose text is not empty, numbered
// 0 .. count - 1. It follows its target for its whole life, so a target notification rebuilds the list
// before it is re-emitted. While no alternative has a text (or the target has more positions than a list
// may hold) it answers 0 and empty texts.
class FilterEmptyStringsElement : public FixedDelegatingElement
{
public:
    explicit FilterEmptyStringsElement (ElementPtr target);
    ~FilterEmptyStringsElement() override;

    ElementRange getDisplayRange() override;
    ElementRange getValueRange() override;
    double getIncrement (int which) override;
    double getDefaultValue() override;
    juce::String getTextForValue (double value) override;
    double getValueForText (juce::String text) override;
    juce::StringArray getTextAlternativesForValue (double value) override;
    double getValue() override;
    void setValue (double value) override;

    // The target indices whose text is not empty, ascending.
    const std::vector<std::uint64_t>& getKeptIndices() const noexcept { return kept; }

private:
    class IntElementUpdateListener : public ElementListener
    {
    public:
        explicit IntElementUpdateListener (FilterEmptyStringsElement& owner) : owner (owner) {}
        ~IntElementUpdateListener() override { stopListening(); }
        void rangeChanged (ElementPtr) override { owner.rebuild(); }
        void textConversionChanged (ElementPtr) override { owner.rebuild(); }
        void enablementChanged (ElementPtr) override { owner.rebuild(); }
        void elementChanged (ElementPtr) override { owner.rebuild(); }

    private:
        FilterEmptyStringsElement& owner;
    };

    void rebuild();
    double mapToPosition (std::int64_t targetIndex) const;
    // The kept entry for a position given as a value; -1 outside the list.
    std::int64_t positionFor (double value) const;

    IntElementUpdateListener updateListener { *this };
    DataModelElementIndexAccessor accessor;
    std::vector<std::uint64_t> kept;
};
