/*
 * Plain settings structs, one per touch widget, each pairing default field values with equality
 * and a list of element names. A record passes a display name to its base when constructed, starts
 * with usable defaults and can then be filled in and compared field by field. The overlay records
 * add a list of actions through a shared base, and the two envelope records add their stage names
 * and drawing settings through a second one. The specialisations at the end declare the name
 * tables of the enumerations nested in the records.
 */
#pragma once

#include "ui/widgets/MouseWidgetRecords.h"

// Records of the touch widgets. Each widget class takes its record in as `Data`.

// "Button"
struct TouchConnectableButtonData : ImageButtonFields
{
    // The defaulted comparison below also covers the fields of ImageButtonFields, so two buttons
    // are equal only when their inherited settings match too.
    TouchConnectableButtonData() : ImageButtonFields ("Button") {}
    bool operator== (const TouchConnectableButtonData&) const = default;
};

// "ComboBox"
struct TouchConnectableComboBoxData : ComponentDataBase
{
    // The string given to the base is "Combo Box" with a space, while the name in the comment
    // above has none. The two are not interchangeable.
    TouchConnectableComboBoxData() : ComponentDataBase ("Combo Box") {}
    // The one handle name is the whole list, so a fresh record reports the single name "Data".
    std::vector<juce::String> elementNames() const override { return { handleName }; }
    bool operator== (const TouchConnectableComboBoxData&) const = default;

    TextStyleData textStyle;
    juce::String handleName { "Data" };
};

// The envelope part shared by the envelope editor and the envelope overlay: the envelope's name, 23 stage
// handle names and 21 plain settings.
struct EnvelopeCommonData
{
    // The handle names of the stages `envelopeType` has, in field order.
    std::vector<juce::String> elementNames() const;

    // Compares all the handle names and settings, including names of stages that the current
    // envelope type does not have. Two records that differ only in an unused stage name are
    // therefore unequal. A field added to the struct joins the comparison by itself, provided its
    // type can be compared.
    bool operator== (const EnvelopeCommonData&) const = default;

    juce::String envelopeName;
    // Each stage has its own default name and keeps it whatever the type is, so changing
    // envelopeType loses no names.
    juce::String delayHandle { "Delay" };
    juce::String attackHandle { "Attack" };
    juce::String holdHandle { "Hold" };
    juce::String decay1Handle { "Decay1" };
    juce::String level1Handle { "Level1" };
    juce::String decayHandle { "Decay" };
    juce::String sustainHandle { "Sustain" };
    juce::String fadeHandle { "Fade" };
    juce::String releaseHandle { "Release" };
    juce::String decayFromEndHandle { "DecayFromEnd" };
    // The pitch level names are numbered 1, 2, 3 and 5. There is no field for a level 4, so do not
    // derive these names by counting.
    juce::String pitchEnvelopeLevel1Handle { "PitchEnvelopeLevel1" };
    juce::String pitchEnvelopeDelayHandle { "PitchEnvelopeDelay" };
    juce::String pitchEnvelopeLevel2Handle { "PitchEnvelopeLevel2" };
    juce::String pitchEnvelopeAttackHandle { "PitchEnvelopeAttack" };
    juce::String pitchEnvelopeLevel3Handle { "PitchEnvelopeLevel3" };
    juce::String pitchEnvelopeDecayHandle { "PitchEnvelopeDecay" };
    juce::String pitchEnvelopeSustainHandle { "PitchEnvelopeSustain" };
    juce::String pitchEnvelopeReleaseHandle { "PitchEnvelopeRelease" };
    juce::String pitchEnvelopeLevel5Handle { "PitchEnvelopeLevel5" };
    juce::String attackShapeHandle { "AttackShape" };
    juce::String decay1ShapeHandle { "Decay1Shape" };
    juce::String decayShapeHandle { "DecayShape" };
    juce::String releaseShapeHandle { "ReleaseShape" };

    // By the tests in TouchEnvelopeStages, AD (0) has attack, decay, decay from end and the attack
    // and decay shapes, but no delay, hold, sustain or release.
    TouchEnvelopeType envelopeType = TouchEnvelopeType::AD;
    TouchEnvelopeStyle envelopeStyle = TouchEnvelopeStyle::WithHeader;
    // A default-constructed juce::Colour is transparent black, so the background, fill and
    // highlight show nothing until they are set. The colours given as numbers are in ARGB order:
    // 0xffff0000 is opaque red.
    juce::Colour backgroundColour;
    juce::Colour scaleColour { 0xffffffff };
    juce::Colour lineColour { 0xffff0000 };
    juce::Colour fillColour;
    juce::Colour highlightColour;
    int lineWidth = 3;
    int handleWidth = 15;
    int handleHeight = 10;
    TouchEnvelopeHandleShape handleShape = TouchEnvelopeHandleShape::Circle;
    int handleLineWidth = 3;
    juce::Colour handleLineColour { 0xffffffff };
    juce::Colour handleFillColour { 0xffffffff };
    juce::Colour handleTextColour { 0xff000000 };
    // The pressed look is a separate set of values. Its defaults equal the normal ones, so a press
    // changes line, fill and text only when a record gives other values here. The arrow colours
    // exist for the pressed state alone.
    int handleLineWidthOnPressed = 3;
    juce::Colour handleLineColourOnPressed { 0xffffffff };
    juce::Colour handleFillColourOnPressed { 0xffffffff };
    juce::Colour handleTextColourOnPressed { 0xff000000 };
    juce::Colour handleArrowLineColourOnPressed { 0xffffffff };
    juce::Colour handleArrowFillColourOnPressed { 0xffffffff };
};

// "Envelope"
struct TouchConnectableEnvelopeData : ComponentDataBase, EnvelopeCommonData
{
    TouchConnectableEnvelopeData() : ComponentDataBase ("Envelope") {}
    // Both bases offer a function of this name, and the one in EnvelopeCommonData is not virtual.
    // This override sends calls made through ComponentDataBase to the envelope's list; without it
    // they would not reach the stage names.
    std::vector<juce::String> elementNames() const override { return EnvelopeCommonData::elementNames(); }
    bool operator== (const TouchConnectableEnvelopeData&) const = default;
};

// One action of an overlay record.
struct TouchOverlayAction
{
    // Held as a plain int, so it can also carry a number that the enumeration does not name. The
    // default 0 is Invalid, so an action has to be given 1 to stand for FocusLost.
    int onAction = 0; // TouchOverlayData::Actions
    juce::String handler;
    juce::String handleName;
    juce::String additionalData;

    bool operator== (const TouchOverlayAction&) const = default;
};

// Base of the overlay records: the overlay's actions.
struct TouchOverlayData : ComponentDataBase
{
    enum Actions : int
    {
        Invalid = 0,
        FocusLost = 1
    };

    using ComponentDataBase::ComponentDataBase;
    // The actions are compared as a sequence: the same actions in another order make the records
    // unequal.
    bool operator== (const TouchOverlayData&) const = default;

    std::vector<TouchOverlayAction> actions;
};

// "EnvelopeOverlay"
struct TouchConnectableEnvelopeOverlayData : TouchOverlayData, EnvelopeCommonData
{
    // TouchOverlayData inherits the constructors of its base, which is what lets an overlay record
    // hand its display name straight to it.
    TouchConnectableEnvelopeOverlayData() : TouchOverlayData ("EnvelopeOverlay") {}
    std::vector<juce::String> elementNames() const override { return EnvelopeCommonData::elementNames(); }
    bool operator== (const TouchConnectableEnvelopeOverlayData&) const = default;
};

// "Focus"
struct TouchConnectableFocusComponentData : ComponentDataBase
{
    TouchConnectableFocusComponentData() : ComponentDataBase ("Focus") {}
    // An empty list, because this record has no handle name.
    std::vector<juce::String> elementNames() const override { return {}; }
    bool operator== (const TouchConnectableFocusComponentData&) const = default;

    // The four defaults repeat those of the focus ring in TouchHWFocusable: the same fill,
    // outline, inset and thickness. Change both places together if the two should keep looking
    // alike. The alpha 0x19 is 25 of 255, so the fill is white at about a tenth of full opacity.
    juce::Colour backgroundColour { 0x19ffffff };
    juce::Colour outlineColour { 0xffe81f40 };
    float backgroundInset = 4.0f;
    float outlineThickness = 1.0f;
};

// "Knob"
struct TouchConnectableKnobData : ComponentDataBase
{
    enum KnobType : int
    {
        UnknownKnob = 0,
        FilmStrip = 1,
        ValueSlider = 2,
        GenericLegacy = 3,
        GenericNoLabel = 4,
        RotatingImage = 5
    };

    // Horizontal is 0 and Vertical 1 here, the reverse of TouchConnectableSliderData::Direction.
    // Convert between them by name, since a cast would swap the axes.
    enum DragOrientation : int
    {
        Horizontal = 0,
        Vertical = 1,
        AbsoluteRotaryKnob = 2
    };

    TouchConnectableKnobData() : ComponentDataBase ("Knob") {}
    // The knob can name three images: the film strip, the background and the foreground.
    void registerAssets (AssetMap& assets, const juce::File& folder) const override;
    std::vector<juce::String> elementNames() const override { return { handleName }; }
    bool operator== (const TouchConnectableKnobData&) const = default;

    // A new knob starts as UnknownKnob, unlike a new slider, which starts with a real type. Code
    // that builds a knob record has to choose the type itself.
    KnobType knobType = UnknownKnob;
    juce::String filmStrip;
    int numFrames = 0;
    bool invert = false;
    DragOrientation dragOrientation = Vertical;
    juce::String handleName { "Data" };
    TextStyleData textStyle;
    juce::String backgroundImage;
    juce::String foregroundImage;
    float imageScale = 1.0f;
};

// "KnobOverlay"
struct TouchConnectableKnobOverlayData : TouchOverlayData
{
    enum OverlayType : int
    {
        KnobWithHeader = 0,
        Slider = 1,
        HorizontalBarSlider = 2,
        FaderCapGeneric = 3,
        FaderCapMidi = 4,
        FaderCapVolume = 5,
        FaderThresholdArrow = 6,
        FaderCapMinimal = 7
    };

    // The display name has a space, "Knob Overlay", where the name in the comment above the struct
    // has none.
    TouchConnectableKnobOverlayData() : TouchOverlayData ("Knob Overlay") {}
    std::vector<juce::String> elementNames() const override { return { handleName }; }
    bool operator== (const TouchConnectableKnobOverlayData&) const = default;

    OverlayType overlayType = KnobWithHeader;
    // Scale and polarity are unscoped enumerations, so they convert without a cast to the int
    // parameters that the slider overlay constructors take.
    TouchSliderTypes::ScaleTypes scaleType = TouchSliderTypes::Linear;
    TouchSliderTypes::PolarityTypes polarityType = TouchSliderTypes::Unipolar;
    bool showMinusSign = true;
    juce::String handleName { "Data" };
};

// "Label"
struct TouchConnectableLabelData : ComponentDataBase
{
    enum LabelType : int
    {
        UnknownType = 0,
        Name = 1,
        Value = 2,
        Text = 3
    };

    TouchConnectableLabelData() : ComponentDataBase ("Label") {}
    std::vector<juce::String> elementNames() const override { return { handleName }; }
    bool operator== (const TouchConnectableLabelData&) const = default;

    TextStyleData textStyle;
    // The default is Name (1), not the zero value, so a zeroed number and a fresh record mean
    // different label types.
    LabelType type = Name;
    juce::String text;
    juce::String handleName { "Data" };
};

// "MenuOverlay"
struct TouchConnectableMenuOverlayData : TouchOverlayData
{
    TouchConnectableMenuOverlayData() : TouchOverlayData ("Menu Overlay") {}
    std::vector<juce::String> elementNames() const override { return { handleName }; }
    bool operator== (const TouchConnectableMenuOverlayData&) const = default;

    // The menu's only setting of its own besides the handle name.
    bool withNumbers = false;
    juce::String handleName { "Data" };
};

// "NumericOverlay"
struct TouchConnectableNumericOverlayData : TouchOverlayData
{
    TouchConnectableNumericOverlayData() : TouchOverlayData ("Numeric Overlay") {}
    std::vector<juce::String> elementNames() const override { return { handleName }; }
    bool operator== (const TouchConnectableNumericOverlayData&) const = default;

    juce::String handleName { "Data" };
};

// "Separator"
struct TouchConnectableSeparatorComponentData : ComponentDataBase
{
    enum SeparatorType : int
    {
        // Here 0 is a real type and the unknown one is 2, whereas the knob, label and slider types
        // keep 0 for unknown. A test for zero therefore does not detect an unknown separator.
        Vertical = 0,
        Horizontal = 1,
        UnknownType = 2
    };

    TouchConnectableSeparatorComponentData() : ComponentDataBase ("Separator") {}
    std::vector<juce::String> elementNames() const override { return {}; }
    bool operator== (const TouchConnectableSeparatorComponentData&) const = default;

    // Transparent black until it is set, so a separator drawn in the default colour is invisible.
    juce::Colour colour;
    SeparatorType separatorType = Vertical;
};

// "Slider"
struct TouchConnectableSliderData : ComponentDataBase
{
    enum Direction : int
    {
        // Vertical is 0 here but 1 in the knob's DragOrientation.
        Vertical = 0,
        Horizontal = 1
    };

    enum SliderType : int
    {
        UnknownSlider = 0,
        GenericLegacy = 1,
        ColourBar = 2,
        TrackAndThumb = 3
    };

    TouchConnectableSliderData() : ComponentDataBase ("Slider") {}
    void registerAssets (AssetMap& assets, const juce::File& folder) const override;
    std::vector<juce::String> elementNames() const override { return { handleName }; }
    bool operator== (const TouchConnectableSliderData&) const = default;

    juce::String handleName { "Data" };
    // The default is 1, so resetting this field to zero gives UnknownSlider and not the default
    // slider.
    SliderType sliderType = GenericLegacy;
    Direction direction = Horizontal;
    juce::Colour backgroundColour { 0xff48494b };
    juce::Colour outlineColour { 0xff676769 };
    juce::Colour valueColour { 0xffcc113c };
    // A plain flag, where the knob overlay record uses TouchSliderTypes::PolarityTypes for its
    // polarity.
    bool isBipolar = false;
    juce::String thumbImage;
    bool thumbTrackVisible = true;
    juce::String revealedImage;
};

// "TextEditOverlay"
struct TouchConnectableTextEditorOverlayData : TouchOverlayData
{
    // The display name is "Text Overlay", which differs from the "TextEditOverlay" above by more
    // than a space.
    TouchConnectableTextEditorOverlayData() : TouchOverlayData ("Text Overlay") {}
    std::vector<juce::String> elementNames() const override { return { handleName }; }
    bool operator== (const TouchConnectableTextEditorOverlayData&) const = default;

    juce::String handleName { "Data" };
};

// Specialisations have to be declared before the first use that would instantiate the general
// template, so they stand in the header with the enumerations. A new enumeration that needs a name
// table gets its declaration here too.
template <>
const EnumNameTable& enumNames<TouchOverlayData::Actions>();
template <>
const EnumNameTable& enumNames<TouchConnectableKnobData::KnobType>();
template <>
const EnumNameTable& enumNames<TouchConnectableKnobData::DragOrientation>();
// Nested enumerations are distinct types even when their value names match, so each one has its
// own table.
template <>
const EnumNameTable& enumNames<TouchConnectableKnobOverlayData::OverlayType>();
template <>
const EnumNameTable& enumNames<TouchConnectableLabelData::LabelType>();
template <>
const EnumNameTable& enumNames<TouchConnectableSeparatorComponentData::SeparatorType>();
template <>
const EnumNameTable& enumNames<TouchConnectableSliderData::Direction>();
template <>
const EnumNameTable& enumNames<TouchConnectableSliderData::SliderType>();
