// The text tables of every enumeration that the page files spell as text.
#include "ui/widgets/BoundsData.h"
#include "ui/widgets/TouchWidgetRecords.h"

#include <array>

namespace
{
// The numbers must equal the enumerators' integer values, because enumToText and enumFromText cast
// straight between the two. The texts are matched exactly, so after changing one, page files with
// the old spelling read as the table's smallest value, here "No".
constexpr std::array<EnumTextEntry, 3> acceptsFocusTexts { { { 0, "No" }, { 1, "Children" }, { 2, "Yes" } } };
constexpr std::array<EnumTextEntry, 3> boundsTypeTexts { { { 0, "Absolute" }, { 1, "Proportional" }, { 2, "Relative" } } };
// An unrecognised text reads as "Hide", the smallest value.
constexpr std::array<EnumTextEntry, 3> whenDataModelInvalidTexts {
    { { 0, "Hide" }, { 1, "HideOnInvalidName" }, { 2, "Show" } }
};
constexpr std::array<EnumTextEntry, 3> whenVisibleTexts {
    { { 0, "Always" }, { 1, "WhenFocussed" }, { 2, "WhenNotFocussed" } }
};
// The space is part of the text: "UpperCase" would not match and would read as "Original".
constexpr std::array<EnumTextEntry, 3> caseTexts { { { 0, "Original" }, { 1, "Upper Case" }, { 2, "Lower Case" } } };
// These texts contain spaces as well, so "MouseDown" reads as "Invalid".
constexpr std::array<EnumTextEntry, 4> customActionTexts {
    { { 0, "Invalid" }, { 1, "Mouse Down" }, { 2, "Double Click" }, { 3, "Enter Pressed" } }
};
constexpr std::array<EnumTextEntry, 2> overlayActionTexts { { { 0, "Invalid" }, { 1, "Focus Lost" } } };
// This table is in lower case throughout, and "Outlined" would fall back to "standard".
constexpr std::array<EnumTextEntry, 3> comboBoxStyleTexts { { { 0, "standard" }, { 1, "simple" }, { 2, "outlined" } } };
// With a single entry, any text reads as 0 and any value is written as "Down Arrow".
constexpr std::array<EnumTextEntry, 1> decoratorTypeTexts { { { 0, "Down Arrow" } } };
constexpr std::array<EnumTextEntry, 2> imageTypeTexts { { { 0, "Regular" }, { 1, "FilmStrip" } } };
// Horizontal is 0 and Vertical 1 here, the reverse of sliderDirectionTexts, so numbers must not be
// carried from one enumeration to the other.
constexpr std::array<EnumTextEntry, 3> sliderStyleTexts {
    { { 0, "Horizontal" }, { 1, "Vertical" }, { 2, "HorizontalVertical" } }
};
constexpr std::array<EnumTextEntry, 6> meterDirectionTexts {
    { { 0, "Up" }, { 1, "Down" }, { 2, "Left" }, { 3, "Right" }, { 4, "UpDown" }, { 5, "LeftRight" } }
};
// The unknown type has the smallest value, so a text that matches nothing reads as "UnknownKnob"
// and not as a real knob type.
constexpr std::array<EnumTextEntry, 6> knobTypeTexts { { { 0, "UnknownKnob" },
                                                         { 1, "FilmStrip" },
                                                         { 2, "ValueSlider" },
                                                         { 3, "GenericLegacy" },
                                                         { 4, "GenericNoLabel" },
                                                         { 5, "RotatingImage" } } };
constexpr std::array<EnumTextEntry, 3> dragOrientationTexts {
    { { 0, "Horizontal" }, { 1, "Vertical" }, { 2, "AbsoluteRotaryKnob" } }
};
// Only the first text has spaces; the others are single words and have to stay so to match.
constexpr std::array<EnumTextEntry, 8> overlayTypeTexts { { { 0, "Knob With Header" },
                                                            { 1, "Slider" },
                                                            { 2, "HorizontalBarSlider" },
                                                            { 3, "FaderCapGeneric" },
                                                            { 4, "FaderCapMidi" },
                                                            { 5, "FaderCapVolume" },
                                                            { 6, "FaderThresholdArrow" },
                                                            { 7, "FaderCapMinimal" } } };
// The spacing before "dB" differs between "Square Law 24dB" and "Linear dB", and the exact
// comparison depends on it.
constexpr std::array<EnumTextEntry, 5> scaleTypeTexts {
    { { 0, "Square Law" }, { 1, "Square Law 24dB" }, { 2, "Square Law Attenuating" }, { 3, "Linear" }, { 4, "Linear dB" } }
};
constexpr std::array<EnumTextEntry, 2> polarityTexts { { { 0, "Unipolar" }, { 1, "Bipolar" } } };
constexpr std::array<EnumTextEntry, 4> labelTypeTexts {
    { { 0, "UnknownType" }, { 1, "Name" }, { 2, "Value" }, { 3, "Text" } }
};
// The unknown type comes last here, so an unrecognised text reads as "Vertical", not as
// "UnknownType".
constexpr std::array<EnumTextEntry, 3> separatorTypeTexts {
    { { 0, "Vertical" }, { 1, "Horizontal" }, { 2, "UnknownType" } }
};
constexpr std::array<EnumTextEntry, 2> sliderDirectionTexts { { { 0, "Vertical" }, { 1, "Horizontal" } } };
constexpr std::array<EnumTextEntry, 4> sliderTypeTexts {
    { { 0, "UnknownSlider" }, { 1, "GenericLegacy" }, { 2, "ColourBar" }, { 3, "TrackAndThumb" } }
};
// The numbering skips 2. A value of 2 has no text of its own and is written as "AD", which then
// reads back as 0.
constexpr std::array<EnumTextEntry, 8> envelopeTypeTexts {
    { { 0, "AD" }, { 1, "AHDS" }, { 3, "ADSR" }, { 4, "ADSFR" }, { 5, "Pitch" }, { 6, "DADDSR" }, { 7, "DADSR" }, { 8, "DAHDSR" } }
};
constexpr std::array<EnumTextEntry, 2> envelopeStyleTexts { { { 0, "WithHeader" }, { 1, "WithoutHeader" } } };
constexpr std::array<EnumTextEntry, 2> handleShapeTexts { { { 0, "Circle" }, { 1, "Square" } } };
} // namespace

// Defines the enumNames specialisation for one enumeration. The function-local static is built on
// the first call, with thread-safe initialisation, and lives until the program ends, so the
// returned reference can be kept. Building it on demand also avoids depending on the
// initialisation order of other static objects.
#define VANTOR_ENUM_TABLE(Type, entries)                                                                               \
    template <>                                                                                                        \
    const EnumNameTable& enumNames<Type>()                                                                             \
    {                                                                                                                  \
        static const EnumNameTable table { entries };                                                                  \
        return table;                                                                                                  \
    }

// Pairs each enumeration with its texts. The compiler cannot tell a wrong pairing, since all the
// arrays convert to the same span type. The primary template has no body, so an enumeration that
// is used without a table fails to link.
VANTOR_ENUM_TABLE (BoundsData::AcceptsFocus, acceptsFocusTexts)
VANTOR_ENUM_TABLE (BoundsData::BoundsType, boundsTypeTexts)
VANTOR_ENUM_TABLE (BoundsData::WhenDataModelInvalid, whenDataModelInvalidTexts)
VANTOR_ENUM_TABLE (BoundsData::WhenVisible, whenVisibleTexts)
VANTOR_ENUM_TABLE (TextStyleData::Case, caseTexts)
VANTOR_ENUM_TABLE (CustomComponentData::Actions, customActionTexts)
VANTOR_ENUM_TABLE (TouchOverlayData::Actions, overlayActionTexts)
VANTOR_ENUM_TABLE (ExtendedComboBoxStyle, comboBoxStyleTexts)
VANTOR_ENUM_TABLE (ConnectableDecoratorData::DecoratorType, decoratorTypeTexts)
VANTOR_ENUM_TABLE (ConnectableImageComponentData::ImageType, imageTypeTexts)
VANTOR_ENUM_TABLE (ConnectableKnobData::SliderStyle, sliderStyleTexts)
VANTOR_ENUM_TABLE (ConnectableMeterData::Direction, meterDirectionTexts)
VANTOR_ENUM_TABLE (TouchConnectableKnobData::KnobType, knobTypeTexts)
VANTOR_ENUM_TABLE (TouchConnectableKnobData::DragOrientation, dragOrientationTexts)
VANTOR_ENUM_TABLE (TouchConnectableKnobOverlayData::OverlayType, overlayTypeTexts)
VANTOR_ENUM_TABLE (TouchSliderTypes::ScaleTypes, scaleTypeTexts)
VANTOR_ENUM_TABLE (TouchSliderTypes::PolarityTypes, polarityTexts)
VANTOR_ENUM_TABLE (TouchConnectableLabelData::LabelType, labelTypeTexts)
VANTOR_ENUM_TABLE (TouchConnectableSeparatorComponentData::SeparatorType, separatorTypeTexts)
VANTOR_ENUM_TABLE (TouchConnectableSliderData::Direction, sliderDirectionTexts)
VANTOR_ENUM_TABLE (TouchConnectableSliderData::SliderType, sliderTypeTexts)
VANTOR_ENUM_TABLE (TouchEnvelopeType, envelopeTypeTexts)
VANTOR_ENUM_TABLE (TouchEnvelopeStyle, envelopeStyleTexts)
VANTOR_ENUM_TABLE (TouchEnvelopeHandleShape, handleShapeTexts)

#undef VANTOR_ENUM_TABLE
