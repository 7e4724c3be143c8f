#pragma once

#include "ui/widgets/EnumNames.h"

// Reads and writes one enum field as its text, through the enumeration's text table.
namespace EnumCerealisationWrapper
{
class WrapperBase
{
public:
    virtual ~WrapperBase() = default;
    virtual juce::String toString() const = 0;
    virtual void fromString (const juce::String& text) = 0;
};

template <typename E>
class Wrapper : public WrapperBase
{
public:
    explicit Wrapper (E& fieldToUse) : field (fieldToUse) {}

    juce::String toString() const override { return enumToText (field); }
    void fromString (const juce::String& text) override { field = enumFromText<E> (text); }

private:
    E& field;
};
} // namespace EnumCerealisationWrapper
