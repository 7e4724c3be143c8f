#pragma once

#include "ui/model/HandleRemapping.h"
#include "ui/widgets/BoundsData.h"
#include "ui/widgets/TouchWidgetRecords.h"

#include <map>
#include <variant>

class JsonReader;

// One of the 22 component records; the index of an alternative is its type number.
using ComponentData = std::variant<ConnectableButtonData, // 0 "GuiButton"
                                   ConnectableComboBoxData, // 1 "GuiComboBox"
                                   ConnectableDecoratorData, // 2 "Decorator"
                                   ConnectableEditNumberSliderData, // 3 "EditNumberSlider"
                                   ConnectableImageComponentData, // 4 "Image"
                                   ConnectableIndicatorData, // 5 "Indicator"
                                   ConnectableKnobData, // 6 "GuiKnob"
                                   ConnectableMeterData, // 7 "Meter"
                                   TouchConnectableButtonData, // 8 "Button"
                                   TouchConnectableComboBoxData, // 9 "ComboBox"
                                   TouchConnectableEnvelopeData, // 10 "Envelope"
                                   TouchConnectableEnvelopeOverlayData, // 11 "EnvelopeOverlay"
                                   TouchConnectableFocusComponentData, // 12 "Focus"
                                   TouchConnectableKnobData, // 13 "Knob"
                                   TouchConnectableKnobOverlayData, // 14 "KnobOverlay"
                                   TouchConnectableLabelData, // 15 "Label"
                                   TouchConnectableMenuOverlayData, // 16 "MenuOverlay"
                                   TouchConnectableNumericOverlayData, // 17 "NumericOverlay"
                                   TouchConnectableSeparatorComponentData, // 18 "Separator"
                                   TouchConnectableSliderData, // 19 "Slider"
                                   TouchConnectableTextEditorOverlayData, // 20 "TextEditOverlay"
                                   CustomComponentData>; // 21 any other type name

// The record a ComponentData holds, through its base.
const ComponentDataBase& recordOf (const ComponentData& data);

// The type name a record of that alternative is written with (the custom component's own type text for 21).
juce::String typeNameOf (const ComponentData& data);

// One child component: its handle renaming, its record and its layout.
struct ComponentDefinition
{
    HandleRemapping handleRemapping;
    ComponentData data;
    BoundsData bounds;
};

// The two backgrounds of a custom component.
struct CustomComponentBackground
{
    juce::Colour focussedColour { 0xff000000 };
    juce::String focussedImage;
    juce::Colour unfocussedColour { 0xff000000 };
    juce::String unfocussedImage;

    bool operator== (const CustomComponentBackground&) const = default;
};

// One action of a custom component.
struct ComponentAction
{
    int onAction = 0; // CustomComponentData::Actions
    juce::String handler;
    juce::String handleName;
    juce::String additionalData;
    HandleRemapping handleRemapping;
};

// A named group of components with its actions and background.
struct CustomComponentDefinition
{
    std::vector<ComponentAction> actions;
    bool ignoreMousePresses = false;
    bool disableCoarseDataWheel = false;
    CustomComponentBackground background;
    std::vector<ComponentDefinition> components;
};

// The order of every name-keyed map of the page files: natural order ignoring case, ties broken by an
// exact comparison, so names that differ only in case are different keys.
struct JuceStringCompareNaturalWithTieBreak
{
    bool operator() (const juce::String& a, const juce::String& b) const
    {
        const auto natural = a.compareNatural (b, false);
        return natural != 0 ? natural < 0 : a.compare (b) < 0;
    }
};

using CustomComponentDefinitionMap = std::map<juce::String, CustomComponentDefinition, JuceStringCompareNaturalWithTieBreak>;

// The contents of a component-definitions file (and of a page-data file's inline definitions).
struct ComponentDefinitions
{
    CustomComponentDefinitionMap localComponentDefinitions;
    std::vector<juce::String> importFiles;
    juce::File baseFolder; // the folder of the file that holds the record; set before reading
};

// Reads the file's root member "componentDefinitions". Throws on every failure: the file cannot be opened
// (ComponentDefinitionsDataException), a version is not supported (std::domain_error), a member is
// missing or of the wrong type, or the text is not JSON (cereal::Exception).
ComponentDefinitions readComponentDefinitionsFile (const juce::File& path);

// The record readers, each reading the object the reader is positioned in.
void load (JsonReader& reader, ComponentDefinitions& definitions);
void load (JsonReader& reader, CustomComponentDefinition& definition);
void load (JsonReader& reader, ComponentDefinition& definition);
void load (JsonReader& reader, ComponentAction& action);
void load (JsonReader& reader, TouchOverlayAction& action);
void load (JsonReader& reader, HandleRemapping& remapping);
void load (JsonReader& reader, BoundsData& bounds);
void load (JsonReader& reader, FontData& font);
void load (JsonReader& reader, TextStyleData& style);

// Reads the "data" object of a "componentData" object by type name into `data` (replacing what it held).
void readComponentData (JsonReader& reader, const juce::String& componentName, const juce::String& typeName,
                        ComponentData& data);
