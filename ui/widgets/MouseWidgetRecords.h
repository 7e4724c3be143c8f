/*
 * Holds the settings of the mouse-driven widgets as plain comparable records. Each one derives
 * from ComponentDataBase, directly or through ImageButtonFields, and hands it a label. Through the
 * base's virtual functions, code can ask any record for its element names without knowing its
 * type, and records with images also override registerAssets. Equality is defaulted throughout, so
 * a new field takes part in comparisons without further work, provided its type can be compared.
 */
#pragma once

#include "ui/widgets/ComponentDataBase.h"
#include "ui/widgets/TextStyleData.h"
#include "ui/widgets/WidgetEnums.h"

// Records of the mouse-driven widgets. Each widget class takes its record in as `Data`.

// The fields shared by the image buttons of both widget sets.
struct ImageButtonFields : ComponentDataBase
{
    using ComponentDataBase::ComponentDataBase;

    // Overridden once here, so records derived from these fields share the same asset handling for
    // both images.
    void registerAssets (AssetMap& assets, const juce::File& folder) const override;
    std::vector<juce::String> elementNames() const override { return { handleName }; }
    bool operator== (const ImageButtonFields&) const = default;

    juce::String onImage;
    juce::String offImage;
    // The defaults describe a group of one button, with id 1.
    int numButtonsInGroup = 1;
    int buttonId = 1;
    juce::String handleName { "Data" };
};

// "GuiButton"
struct ConnectableButtonData : ImageButtonFields
{
    // The label given to the base is "Button", not the type name "GuiButton" quoted above; the two
    // are separate strings, as they are for the combo box and the knob.
    ConnectableButtonData() : ImageButtonFields ("Button") {}
    bool operator== (const ConnectableButtonData&) const = default;
};

// "Indicator"
struct ConnectableIndicatorData : ComponentDataBase
{
    ConnectableIndicatorData() : ComponentDataBase ("Indicator") {}
    void registerAssets (AssetMap& assets, const juce::File& folder) const override;
    std::vector<juce::String> elementNames() const override { return { handleName }; }
    bool operator== (const ConnectableIndicatorData&) const = default;

    juce::String onImage;
    juce::String offImage;
    int numIndicatorsInGroup = 1;
    int indicatorId = 1;
    juce::String handleName { "Data" };
};

// "GuiComboBox"
struct ConnectableComboBoxData : ComponentDataBase
{
    ConnectableComboBoxData() : ComponentDataBase ("Combo Box") {}
    std::vector<juce::String> elementNames() const override { return { handleName }; }
    bool operator== (const ConnectableComboBoxData&) const = default;

    TextStyleData textStyle;
    ExtendedComboBoxStyle style = ExtendedComboBoxStyle::standard;
    // The value is in ARGB order, so this is opaque black.
    juce::Colour backgroundColour { 0xff000000 };
    int gap = 0;
    juce::String handleName { "Data" };
};

// "Decorator"
struct ConnectableDecoratorData : ComponentDataBase
{
    // The enums in these records have written-out numbers, so reordering the lines does not change
    // a value. They are unscoped, and outside the record an enumerator needs the record's name in
    // front.
    enum DecoratorType : int
    {
        DownArrow = 0
    };

    ConnectableDecoratorData() : ComponentDataBase ("Decorator") {}
    std::vector<juce::String> elementNames() const override { return { handleName }; }
    bool operator== (const ConnectableDecoratorData&) const = default;

    juce::String handleName { "Data" };
    DecoratorType type = DownArrow;
    // Both colours start as JUCE's default colour, transparent black, so they stay invisible until
    // set.
    juce::Colour foregroundColour;
    juce::Colour backgroundColour;
};

// "EditNumberSlider"
struct ConnectableEditNumberSliderData : ComponentDataBase
{
    ConnectableEditNumberSliderData() : ComponentDataBase ("EditNumberSlider") {}
    std::vector<juce::String> elementNames() const override { return { handleName }; }
    bool operator== (const ConnectableEditNumberSliderData&) const = default;

    TextStyleData textStyle;
    bool editable = false;
    juce::String handleName { "Data" };
};

// "Image"
struct ConnectableImageComponentData : ComponentDataBase
{
    enum ImageType : int
    {
        Regular = 0,
        FilmStrip = 1
    };

    ConnectableImageComponentData() : ComponentDataBase ("Image") {}
    void registerAssets (AssetMap& assets, const juce::File& folder) const override;
    // Defined out of line, unlike in the other records, so do not assume that it simply returns
    // the handle name.
    std::vector<juce::String> elementNames() const override;
    bool operator== (const ConnectableImageComponentData&) const = default;

    ImageType imageType = Regular;
    juce::Colour colour;
    juce::String image;
    // A count of 0 makes FilmStripMemoryPainter paint nothing, so a film strip needs a real count
    // here.
    unsigned numFrames = 0;
    // The default differs from the "Data" that the other records use for their handle.
    juce::String handleName { "Invalid" };
};

// "GuiKnob"
struct ConnectableKnobData : ComponentDataBase
{
    enum SliderStyle : int
    {
        Horizontal = 0,
        Vertical = 1,
        HorizontalVertical = 2
    };

    ConnectableKnobData() : ComponentDataBase ("Knob") {}
    void registerAssets (AssetMap& assets, const juce::File& folder) const override;
    std::vector<juce::String> elementNames() const override { return { handleName }; }
    bool operator== (const ConnectableKnobData&) const = default;

    juce::String filmStrip;
    // The default is Vertical, which is 1, so a zero value means Horizontal and not the default.
    SliderStyle sliderStyle = Vertical;
    int numFrames = 0;
    // Off by default, while TaggedSlider starts with its tooltip on, so a slider follows this
    // field only once it is passed to setShowsTooltip.
    bool showsTooltip = false;
    juce::String handleName { "Data" };
};

// "Meter"
struct ConnectableMeterData : ComponentDataBase
{
    enum Direction : int
    {
        Up = 0,
        Down = 1,
        Left = 2,
        Right = 3,
        UpDown = 4,
        LeftRight = 5
    };

    ConnectableMeterData() : ComponentDataBase ("Meter") {}
    void registerAssets (AssetMap& assets, const juce::File& folder) const override;
    // The one record here that lists three names inline, in the order peak, RMS, peak hold. The
    // list is built on each call, so it follows later changes to the handles.
    std::vector<juce::String> elementNames() const override { return { peakHandle, rmsHandle, peakHoldHandle }; }
    bool operator== (const ConnectableMeterData&) const = default;

    juce::String peakHandle { "Peak" };
    juce::String rmsHandle { "RMS" };
    juce::String peakHoldHandle { "PeakHold" };
    Direction direction = Up;
    bool invert = false;
    juce::String inactiveImage;
    juce::String peakImage;
    juce::String rmsImage;
    unsigned peakHoldSize = 10;
    // Opaque red, in ARGB order.
    juce::Colour peakHoldColour { 0xffff0000 };
};

// Any other type name: an instance of the custom component definition named `type`.
struct CustomComponentData : ComponentDataBase
{
    enum Actions : int
    {
        Invalid = 0,
        MouseDown = 1,
        DoubleClick = 2,
        EnterPressed = 3
    };

    // The one name goes both to the base as its label and into `type`. Being explicit, the
    // constructor does not let a plain string turn silently into a record, and the empty default
    // lets the record be created without a name. Assigning `type` later does not pass the new name
    // to the base.
    explicit CustomComponentData (const juce::String& typeName = {}) : ComponentDataBase (typeName), type (typeName) {}
    std::vector<juce::String> elementNames() const override { return { handleName }; }
    bool operator== (const CustomComponentData&) const = default;

    juce::String handleName { "Data" };
    juce::String type;
};

// These specialisations must be declared before any code uses enumNames with these enums.
// Otherwise the compiler could instantiate the general template first, which makes the program
// ill-formed.
template <>
const EnumNameTable& enumNames<ConnectableDecoratorData::DecoratorType>();
template <>
const EnumNameTable& enumNames<ConnectableImageComponentData::ImageType>();
template <>
const EnumNameTable& enumNames<ConnectableKnobData::SliderStyle>();
template <>
const EnumNameTable& enumNames<ConnectableMeterData::Direction>();
template <>
const EnumNameTable& enumNames<CustomComponentData::Actions>();
