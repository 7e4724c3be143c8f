/*
 * Pins down the names that enums and widget records are known by, so that a renamed, renumbered,
 * added, removed or reordered entry makes a test fail. Each enum's table is copied into plain
 * pairs of number and text, which lets tables of different enum types stand in one list and be
 * compared with literals. Further tests cover what a lookup gives when it finds no entry, and
 * which element names each envelope type asks for, in order.
 */
#include "ui/widgets/BoundsData.h"
#include "ui/widgets/TouchWidgetRecords.h"

#include <gtest/gtest.h>

namespace
{
// Copies the table of E in its own order, with the enum value turned into an int. As the result is
// a vector, a comparison checks the order as well as the contents.
template <typename E>
std::vector<std::pair<int, juce::String>> entriesOf()
{
    std::vector<std::pair<int, juce::String>> entries;

    for (const auto& [value, text] : enumNames<E>().entries())
        entries.emplace_back (value, text);

    return entries;
}

using Table = std::vector<std::pair<int, juce::String>>;
} // namespace

TEST (EnumTables, EveryTableHoldsItsTexts)
{
    // Each pair holds the actual table first and the expected one second. Numbers need not be
    // contiguous: the envelope types go from 1 to 3, as AHDSR has no text. Nor is an unknown entry
    // always 0: for separators "UnknownType" is 2.
    const std::pair<Table, Table> tables[] {
        { entriesOf<BoundsData::AcceptsFocus>(), { { 0, "No" }, { 1, "Children" }, { 2, "Yes" } } },
        { entriesOf<BoundsData::BoundsType>(), { { 0, "Absolute" }, { 1, "Proportional" }, { 2, "Relative" } } },
        { entriesOf<BoundsData::WhenDataModelInvalid>(), { { 0, "Hide" }, { 1, "HideOnInvalidName" }, { 2, "Show" } } },
        { entriesOf<BoundsData::WhenVisible>(), { { 0, "Always" }, { 1, "WhenFocussed" }, { 2, "WhenNotFocussed" } } },
        { entriesOf<TextStyleData::Case>(), { { 0, "Original" }, { 1, "Upper Case" }, { 2, "Lower Case" } } },
        { entriesOf<CustomComponentData::Actions>(),
          { { 0, "Invalid" }, { 1, "Mouse Down" }, { 2, "Double Click" }, { 3, "Enter Pressed" } } },
        { entriesOf<TouchOverlayData::Actions>(), { { 0, "Invalid" }, { 1, "Focus Lost" } } },
        { entriesOf<ExtendedComboBoxStyle>(), { { 0, "standard" }, { 1, "simple" }, { 2, "outlined" } } },
        { entriesOf<ConnectableDecoratorData::DecoratorType>(), { { 0, "Down Arrow" } } },
        { entriesOf<ConnectableImageComponentData::ImageType>(), { { 0, "Regular" }, { 1, "FilmStrip" } } },
        { entriesOf<ConnectableKnobData::SliderStyle>(),
          { { 0, "Horizontal" }, { 1, "Vertical" }, { 2, "HorizontalVertical" } } },
        { entriesOf<ConnectableMeterData::Direction>(),
          { { 0, "Up" }, { 1, "Down" }, { 2, "Left" }, { 3, "Right" }, { 4, "UpDown" }, { 5, "LeftRight" } } },
        { entriesOf<TouchConnectableKnobData::KnobType>(),
          { { 0, "UnknownKnob" },
            { 1, "FilmStrip" },
            { 2, "ValueSlider" },
            { 3, "GenericLegacy" },
            { 4, "GenericNoLabel" },
            { 5, "RotatingImage" } } },
        { entriesOf<TouchConnectableKnobData::DragOrientation>(),
          { { 0, "Horizontal" }, { 1, "Vertical" }, { 2, "AbsoluteRotaryKnob" } } },
        { entriesOf<TouchConnectableKnobOverlayData::OverlayType>(),
          { { 0, "Knob With Header" },
            { 1, "Slider" },
            { 2, "HorizontalBarSlider" },
            { 3, "FaderCapGeneric" },
            { 4, "FaderCapMidi" },
            { 5, "FaderCapVolume" },
            { 6, "FaderThresholdArrow" },
            { 7, "FaderCapMinimal" } } },
        { entriesOf<TouchSliderTypes::ScaleTypes>(),
          { { 0, "Square Law" },
            { 1, "Square Law 24dB" },
            { 2, "Square Law Attenuating" },
            { 3, "Linear" },
            { 4, "Linear dB" } } },
        { entriesOf<TouchSliderTypes::PolarityTypes>(), { { 0, "Unipolar" }, { 1, "Bipolar" } } },
        { entriesOf<TouchConnectableLabelData::LabelType>(),
          { { 0, "UnknownType" }, { 1, "Name" }, { 2, "Value" }, { 3, "Text" } } },
        { entriesOf<TouchConnectableSeparatorComponentData::SeparatorType>(),
          { { 0, "Vertical" }, { 1, "Horizontal" }, { 2, "UnknownType" } } },
        { entriesOf<TouchConnectableSliderData::Direction>(), { { 0, "Vertical" }, { 1, "Horizontal" } } },
        { entriesOf<TouchConnectableSliderData::SliderType>(),
          { { 0, "UnknownSlider" }, { 1, "GenericLegacy" }, { 2, "ColourBar" }, { 3, "TrackAndThumb" } } },
        { entriesOf<TouchEnvelopeType>(),
          { { 0, "AD" },
            { 1, "AHDS" },
            { 3, "ADSR" },
            { 4, "ADSFR" },
            { 5, "Pitch" },
            { 6, "DADDSR" },
            { 7, "DADSR" },
            { 8, "DAHDSR" } } },
        { entriesOf<TouchEnvelopeStyle>(), { { 0, "WithHeader" }, { 1, "WithoutHeader" } } },
        { entriesOf<TouchEnvelopeHandleShape>(), { { 0, "Circle" }, { 1, "Square" } } },
    };

    // The pairs no longer carry the enum's type, so a failure prints the last expected text to
    // show which table it was. That needs every expected list to have at least one entry.
    for (const auto& [actual, expected] : tables)
        EXPECT_EQ (actual, expected) << expected.back().second;
}

TEST (EnumTables, LookupsFallBackToTheSmallestValue)
{
    EXPECT_EQ (enumFromText<ExtendedComboBoxStyle> ("outlined"), ExtendedComboBoxStyle::outlined);
    // The comparison is case-sensitive: the capital O matches no entry, so the result is the entry
    // with value 0.
    EXPECT_EQ (enumFromText<ExtendedComboBoxStyle> ("Outlined"), ExtendedComboBoxStyle::standard);
    // AHDSR is a valid value without an entry in the table, so it gets the text of the smallest
    // value, "AD". Turning that text back into a value would therefore give AD and not AHDSR.
    EXPECT_EQ (enumToText (TouchEnvelopeType::AHDSR), "AD");
    EXPECT_EQ (enumFromText<ConnectableMeterData::Direction> ("Sideways"), ConnectableMeterData::Up);
    EXPECT_EQ (enumFromText<TouchConnectableKnobData::KnobType> (""), TouchConnectableKnobData::UnknownKnob);
    // The fallback goes by number and not by meaning: separators do have an UnknownType, but its
    // value is 2, so a text that is not found gives Vertical, 0.
    EXPECT_EQ (enumFromText<TouchConnectableSeparatorComponentData::SeparatorType> ("x"),
               TouchConnectableSeparatorComponentData::Vertical);

    // C++ has no arrays of length zero, so an empty table is made from a span of length 0 over an
    // array of one. With no smallest entry to fall back to, the lookups must give 0 and an empty
    // text.
    const EnumTextEntry none[1] {};
    const EnumNameTable empty { std::span<const EnumTextEntry> (none, 0) };
    EXPECT_EQ (empty.valueOf ("x"), 0);
    EXPECT_EQ (empty.textOf (3), "");
}

TEST (EnvelopeStages, HandleNamesPerEnvelopeType)
{
    // The lists are written out because they do not follow from the letters of the type. AD has an
    // extra "DecayFromEnd", ADSFR and Pitch have no shapes, DADSR and DAHDSR have a "Decay" but no
    // "DecayShape", and the Pitch levels go from 3 to 5. AHDSR has its own list here although it
    // has no text in the enum table.
    const std::pair<TouchEnvelopeType, std::vector<juce::String>> cases[] {
        { TouchEnvelopeType::AD, { "Attack", "Decay", "DecayFromEnd", "AttackShape", "DecayShape" } },
        { TouchEnvelopeType::AHDS, { "Attack", "Hold", "Decay", "Sustain", "AttackShape", "DecayShape" } },
        { TouchEnvelopeType::AHDSR,
          { "Attack", "Hold", "Decay", "Sustain", "Release", "AttackShape", "DecayShape", "ReleaseShape" } },
        { TouchEnvelopeType::ADSR,
          { "Attack", "Decay", "Sustain", "Release", "AttackShape", "DecayShape", "ReleaseShape" } },
        { TouchEnvelopeType::ADSFR, { "Attack", "Decay", "Sustain", "Fade", "Release" } },
        { TouchEnvelopeType::Pitch,
          { "PitchEnvelopeLevel1", "PitchEnvelopeDelay", "PitchEnvelopeLevel2", "PitchEnvelopeAttack",
            "PitchEnvelopeLevel3", "PitchEnvelopeDecay", "PitchEnvelopeSustain", "PitchEnvelopeRelease",
            "PitchEnvelopeLevel5" } },
        { TouchEnvelopeType::DADDSR,
          { "Delay", "Attack", "Decay1", "Level1", "Decay", "Sustain", "Release", "AttackShape", "Decay1Shape",
            "DecayShape", "ReleaseShape" } },
        { TouchEnvelopeType::DADSR, { "Delay", "Attack", "Decay", "Sustain", "Release", "AttackShape", "ReleaseShape" } },
        { TouchEnvelopeType::DAHDSR,
          { "Delay", "Attack", "Hold", "Decay", "Sustain", "Release", "AttackShape", "ReleaseShape" } },
    };

    for (const auto& [type, names] : cases)
    {
        // A new record for each case with only the type set, so the names can depend on nothing
        // but the type and the defaults.
        TouchConnectableEnvelopeData envelope;
        envelope.envelopeType = type;
        // Order counts as well as content. A failure prints the type as a number, which also works
        // for AHDSR, whose text would read "AD".
        EXPECT_EQ (envelope.elementNames(), names) << (int) type;
    }

    // These two records name no elements, so their lists must be empty and not hold an empty name.
    EXPECT_TRUE (TouchConnectableFocusComponentData().elementNames().empty());
    EXPECT_TRUE (TouchConnectableSeparatorComponentData().elementNames().empty());
}
