#pragma once

#include "ui/model/DelegatingElement.h"
#include "ui/model/IndexAccessors.h"

#include <cstdint>

// Decorators stacked over an element by path prefixes. Each changes one aspect of its target and passes the
// rest through; every notification names the decorator.

// A normalised level shown in decibels: 100 x - 100 with one decimal and "dB". Valid only over a valid
// target whose value range starts at 0 or -1 and ends at 0 or 1.
class AsDBElement : public FixedDelegatingElement
{
public:
    explicit AsDBElement (ElementPtr target);

    juce::String getTextForValue (double value) override;
    juce::String getValueText() override;
    bool isValid() override { return dbCompatible; }

    void rangeChanged (ElementPtr element) override;
    void enablementChanged (ElementPtr element) override;

private:
    bool computeCompatible();

    bool dbCompatible = false;
};

// Valid only while the target's value, read as one of n evenly spread positions, is the wanted one. It
// follows its target for its whole life, listened to or not.
class IndexedEnablingElement : public FixedDelegatingElement
{
public:
    IndexedEnablingElement (std::uint64_t wantedIndex, std::uint64_t alternatives, ElementPtr target);
    ~IndexedEnablingElement() override;

    bool isValid() override { return indexMatches; }

private:
    class Listener : public ElementListener
    {
    public:
        explicit Listener (IndexedEnablingElement& owner) : owner (owner) {}
        ~Listener() override { stopListening(); }
        void valueChanged (ElementPtr) override { owner.update(); }
        void enablementChanged (ElementPtr) override { owner.update(); }

    private:
        IndexedEnablingElement& owner;
    };

    bool computeMatch() const;
    void update();

    const std::uint64_t wantedIndex;
    Listener listener { *this };
    DataModelElementAlternativeIndexAccessor accessor;
    bool indexMatches = false;
};

// The value range turned upside down around start + end of the target's value range; texts are the
// target's, not inverted.
class InvertingElement : public FixedDelegatingElement
{
public:
    using FixedDelegatingElement::FixedDelegatingElement;

    ElementRange getDisplayRange() override;
    double getDefaultValue() override;
    double getValue() override;
    void setValue (double value) override;

    void rangeChanged (ElementPtr element) override;

private:
    double mirror();
};

// Coarse steps equal fine steps.
class FineIncrementElement : public FixedDelegatingElement
{
public:
    using FixedDelegatingElement::FixedDelegatingElement;

    double getIncrement (int) override { return FixedDelegatingElement::getIncrement (0); }
};

// A read-only on/off view of whether the target is not zero (a value that is not a number counts as not
// zero). Validity, name and texts are the target's.
class NonZeroElement : public FixedDelegatingElement
{
public:
    using FixedDelegatingElement::FixedDelegatingElement;

    ElementRange getDisplayRange() override { return { 0.0, 1.0 }; }
    ElementRange getValueRange() override { return { 0.0, 1.0 }; }
    double getDefaultValue() override;
    double getValue() override;
    void setValue (double) override {}
    void setGestureActive (bool) override {}
    bool isEnabled() override { return false; }

    void rangeChanged (ElementPtr element) override;
};
