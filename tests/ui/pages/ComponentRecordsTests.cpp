/*
 * Checks the data records that describe page components: their defaults, copying from one kind to
 * another, their type names and the images they register. Records travel as the ComponentData
 * variant, and recordOf or typeNameOf reaches the active one. A recording asset map captures the
 * registrations so that they can be compared as plain lists. The last test covers the wrapper that
 * turns an enum field into text and back.
 */
#include "ui/pages/ActionHandlerFactory.h"
#include "ui/pages/ComponentDefinitions.h"
#include "ui/pages/EnumCerealisationWrapper.h"
#include "ui/widgets/AssetMap.h"

#include <gtest/gtest.h>

namespace
{
// Records what the records register.
struct RecordingAssets : AssetMap
{
    std::vector<std::pair<juce::String, int>> registered; // name, frames (0 for an image)

    // A frame count of 0 marks this call, so a plain image can be told from a film strip of one
    // frame, which is recorded as 1.
    void registerImage (const juce::String& name, const juce::File&) override { registered.emplace_back (name, 0); }
    void registerFilmStrip (int frames, const juce::String& name, const juce::File&) override
    {
        registered.emplace_back (name, frames);
    }
    juce::Image findImage (const juce::String&) override { return {}; }
    std::shared_ptr<FilmStripPainter::SharedInterface> findPainter (const juce::String&) override { return {}; }
};

// Each call uses a fresh map, and entries keep the order of registration, so comparisons with a
// list also check that order. The file argument is ignored by the recorder; just names and frame
// counts count.
std::vector<std::pair<juce::String, int>> assetsOf (const ComponentData& data)
{
    RecordingAssets assets;
    recordOf (data).registerAssets (assets, juce::File());
    return assets.registered;
}
} // namespace

TEST (ComponentRecords, ADefaultDefinitionHoldsADefaultButton)
{
    const ComponentDefinition definition;
    // A default-constructed variant holds its first alternative, so the button record must stay
    // first. The assertion stops the test before std::get could throw on another kind.
    ASSERT_EQ (definition.data.index(), 0u);
    const auto& button = std::get<ConnectableButtonData> (definition.data);
    EXPECT_EQ (button.name, "Button");
    EXPECT_EQ (button.handleName, "Data");
    EXPECT_EQ (button.numButtonsInGroup, 1);
    EXPECT_TRUE (definition.handleRemapping.map.empty());
    EXPECT_TRUE (definition.bounds == BoundsData());
    // Equality with a default BoundsData would hold whatever the defaults were, so these two lines
    // pin the actual values.
    EXPECT_EQ (definition.bounds.acceptsHWFocus, BoundsData::Yes);
    EXPECT_EQ (definition.bounds.showWhenDataModelInvalid, BoundsData::Show);
}

TEST (ComponentRecords, AssigningAnotherKindReplacesTheRecord)
{
    ComponentDefinition target;
    // Starting from a different kind forces the assignment to switch the active alternative
    // instead of assigning within the same one.
    target.data = ConnectableKnobData();

    ComponentDefinition source;
    TouchConnectableSliderData slider;
    slider.handleName = "Level";
    source.data = slider;

    target = source;
    // 19 is the zero-based place of the slider record in the variant, the same place "Slider" has
    // in the name table of the next test.
    ASSERT_EQ (target.data.index(), 19u);
    EXPECT_TRUE (std::get<TouchConnectableSliderData> (target.data) == slider);
}

TEST (ComponentRecords, TypeNamesFollowTheVariantOrder)
{
    // The position in this table is the variant index. An alternative that is added or moved needs
    // the same change here and in the list of defaults below.
    const char* names[] { "GuiButton",      "GuiComboBox",    "Decorator",   "EditNumberSlider",
                          "Image",          "Indicator",      "GuiKnob",     "Meter",
                          "Button",         "ComboBox",       "Envelope",    "EnvelopeOverlay",
                          "Focus",          "Knob",           "KnobOverlay", "Label",
                          "MenuOverlay",    "NumericOverlay", "Separator",   "Slider",
                          "TextEditOverlay" };

    for (size_t i = 0; i < std::size (names); ++i)
    {
        // Being static, the list is built on the first pass only and reused for the other names.
        static const std::vector<ComponentData> defaults { ConnectableButtonData(),
                                                           ConnectableComboBoxData(),
                                                           ConnectableDecoratorData(),
                                                           ConnectableEditNumberSliderData(),
                                                           ConnectableImageComponentData(),
                                                           ConnectableIndicatorData(),
                                                           ConnectableKnobData(),
                                                           ConnectableMeterData(),
                                                           TouchConnectableButtonData(),
                                                           TouchConnectableComboBoxData(),
                                                           TouchConnectableEnvelopeData(),
                                                           TouchConnectableEnvelopeOverlayData(),
                                                           TouchConnectableFocusComponentData(),
                                                           TouchConnectableKnobData(),
                                                           TouchConnectableKnobOverlayData(),
                                                           TouchConnectableLabelData(),
                                                           TouchConnectableMenuOverlayData(),
                                                           TouchConnectableNumericOverlayData(),
                                                           TouchConnectableSeparatorComponentData(),
                                                           TouchConnectableSliderData(),
                                                           TouchConnectableTextEditorOverlayData() };

        // Checks the list against the variant first, so that a shifted entry is reported as an
        // order problem, not as a wrong name.
        ASSERT_EQ (defaults[i].index(), i);
        EXPECT_EQ (typeNameOf (defaults[i]), names[i]);
    }

    // A custom component has no fixed name; it reports the type it was created with.
    EXPECT_EQ (typeNameOf (CustomComponentData ("Strip")), "Strip");
}

TEST (ComponentRecords, RegisteredAssets)
{
    ConnectableImageComponentData regular;
    regular.image = "a.png";
    // An ordinary image is also registered through registerFilmStrip, as a strip of one frame,
    // hence the 1.
    EXPECT_EQ (assetsOf (regular), (std::vector<std::pair<juce::String, int>> { { "a.png", 1 } }));

    ConnectableImageComponentData strip = regular;
    strip.imageType = ConnectableImageComponentData::FilmStrip;
    // 4294967295 does not fit in an int, and a plain conversion would give -1 on the usual
    // platforms. The count must be limited to 2147483647 instead.
    strip.numFrames = 0xffffffffu;
    EXPECT_EQ (assetsOf (strip).at (0).second, std::numeric_limits<int>::max());

    TouchConnectableKnobData rotating;
    rotating.knobType = TouchConnectableKnobData::RotatingImage;
    rotating.backgroundImage = "bg.png";
    rotating.foregroundImage = "fg.png";
    // Both go through registerImage, hence the zeros, with the background first.
    EXPECT_EQ (assetsOf (rotating), (std::vector<std::pair<juce::String, int>> { { "bg.png", 0 }, { "fg.png", 0 } }));

    TouchConnectableSliderData thumb;
    thumb.sliderType = TouchConnectableSliderData::TrackAndThumb;
    thumb.thumbImage = "t.png";
    EXPECT_EQ (assetsOf (thumb).size(), 1u);

    EXPECT_TRUE (assetsOf (ConnectableComboBoxData()).empty());
    EXPECT_TRUE (assetsOf (CustomComponentData ("X")).empty());
}

TEST (EnumCerealisationWrapper, ReadsAndWritesAFieldAsText)
{
    auto style = ExtendedComboBoxStyle::standard;
    EnumCerealisationWrapper::Wrapper<ExtendedComboBoxStyle> wrapper (style);
    wrapper.fromString ("outlined");
    EXPECT_EQ (style, ExtendedComboBoxStyle::outlined);
    EXPECT_EQ (wrapper.toString(), "outlined");
    // Matching is case-sensitive. The field holds outlined at this point, so ending at standard
    // shows that unknown text resets the value and does not leave it alone.
    wrapper.fromString ("Outlined");
    EXPECT_EQ (style, ExtendedComboBoxStyle::standard);
}
