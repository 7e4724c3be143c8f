#pragma once

#include "ui/widgets/AssetMap.h"
#include "ui/widgets/ConnectableComponent.h"
#include "ui/widgets/TouchWidgetRecords.h"

// A text label of a touch page: an element's name, its value text, or a fixed text (the fixed text only
// while the element is valid), in the record's font, colour, justification and letter case.
class TouchConnectableLabel : public ConnectableComponent, public ElementListener
{
public:
    using Data = TouchConnectableLabelData;

    TouchConnectableLabel (const BoundsData& bounds, const Data& data, AssetMap& assets, const ElementMap& elements);
    ~TouchConnectableLabel() override;

    void valueChanged (ElementPtr) override { refreshText(); }
    void rangeChanged (ElementPtr) override {}
    void textConversionChanged (ElementPtr) override { refreshText(); }
    void nameChanged (ElementPtr) override { refreshText(); }
    using juce::Component::enablementChanged;
    void enablementChanged (ElementPtr) override { refreshText(); }

    void resized() override;

    juce::Label& getLabel() noexcept { return label; }
    juce::String getText() const { return label.getText(); }

private:
    void refreshText();

    juce::Label label;
    juce::String fixedText;
    TextStyleData::Case textCase;
    Data::LabelType type;
    ConnectedElementHandle handle;
};

// A separator line with rounded ends, horizontal or vertical.
class TouchSeparatorComponent : public juce::Component
{
public:
    using Type = TouchConnectableSeparatorComponentData::SeparatorType;

    TouchSeparatorComponent (juce::Colour colour, Type type);
    void paint (juce::Graphics&) override;

private:
    juce::Colour colour;
    Type type;
};

// The page component of a separator.
class TouchConnectableSeparatorComponent : public ConnectableComponent
{
public:
    using Data = TouchConnectableSeparatorComponentData;

    TouchConnectableSeparatorComponent (const BoundsData& bounds, const Data& data, AssetMap& assets,
                                        const ElementMap& elements);
    ~TouchConnectableSeparatorComponent() override;

    void resized() override;

    TouchSeparatorComponent& getSeparator() noexcept { return separator; }

private:
    TouchSeparatorComponent separator;
};
