/*
 * Checks that component definitions survive a trip through their file format, that older format
 * versions read to fixed or derived values, and that malformed files fail with a message naming
 * the problem. Tests build records in memory or JSON by hand and read them back in one of three
 * ways: a whole file's text, a single component's data, or a file on disk. The round trip compares
 * records with what was written, the version tests show which keys a version reads, and the error
 * tests run through tables of input and expected message text.
 */
#include "PageFileFixture.h"

#include "locations/ContentFolders.h"
#include "ui/pages/JsonReader.h"
#include "tests/support/ScopedEnvironmentVariable.h"

using namespace vantor::test;
using namespace PageJson;

namespace
{
TextStyleData sampleStyle()
{
    TextStyleData style;
    style.font = { "Roboto", 7, 12.5f };
    style.colour = juce::Colour (0x80112233);
    style.justification = juce::Justification::centredRight;
    style.textCase = TextStyleData::UpperCase;
    return style;
}

// One record of every kind, each with values other than its defaults wherever the newest version reads them.
std::vector<ComponentData> everyRecordKind()
{
    // The records stand in the order of the variant's alternatives at the places checked further
    // down: the button is 0, the text editor overlay 20, the custom component 21. A new record
    // kind needs an entry here, or the round trip does not cover it.
    std::vector<ComponentData> records;

    ConnectableButtonData button;
    button.onImage = "on.png";
    button.offImage = "off.png";
    button.numButtonsInGroup = 3;
    button.buttonId = 2;
    button.handleName = "Switch";
    records.emplace_back (button);

    ConnectableComboBoxData combo;
    combo.textStyle = sampleStyle();
    combo.style = ExtendedComboBoxStyle::outlined;
    combo.backgroundColour = juce::Colour (0x11223344);
    combo.gap = 4;
    records.emplace_back (combo);

    ConnectableDecoratorData decorator;
    decorator.handleName = "Arrow";
    decorator.foregroundColour = juce::Colours::red;
    records.emplace_back (decorator);

    ConnectableEditNumberSliderData number;
    number.textStyle = sampleStyle();
    number.editable = true;
    records.emplace_back (number);

    ConnectableImageComponentData image;
    image.imageType = ConnectableImageComponentData::FilmStrip;
    image.image = "strip.png";
    image.numFrames = 64;
    image.handleName = "Frame";
    image.colour = juce::Colours::blue;
    records.emplace_back (image);

    ConnectableIndicatorData indicator;
    indicator.onImage = "lit.png";
    indicator.numIndicatorsInGroup = 2;
    indicator.indicatorId = 2;
    records.emplace_back (indicator);

    ConnectableKnobData knob;
    knob.filmStrip = "knob.png";
    knob.sliderStyle = ConnectableKnobData::HorizontalVertical;
    knob.numFrames = 128;
    knob.showsTooltip = true;
    records.emplace_back (knob);

    ConnectableMeterData meter;
    meter.direction = ConnectableMeterData::LeftRight;
    meter.invert = true;
    meter.inactiveImage = "off.png";
    meter.peakImage = "peak.png";
    meter.rmsImage = "rms.png";
    meter.peakHandle = "P";
    meter.rmsHandle = "R";
    meter.peakHoldHandle = "H";
    meter.peakHoldSize = 3;
    meter.peakHoldColour = juce::Colours::green;
    records.emplace_back (meter);

    TouchConnectableButtonData touchButton;
    touchButton.onImage = "a.png";
    touchButton.buttonId = 5;
    records.emplace_back (touchButton);

    TouchConnectableComboBoxData touchCombo;
    touchCombo.textStyle = sampleStyle();
    records.emplace_back (touchCombo);

    TouchConnectableEnvelopeData envelope;
    // The type decides which handles are stages of the envelope, so only handles that a DADDSR
    // envelope has can come back with their value.
    envelope.envelopeType = TouchEnvelopeType::DADDSR;
    envelope.envelopeName = "Amp";
    envelope.delayHandle = "Env/Delay";
    envelope.level1Handle = "Env/L1";
    envelope.lineWidth = 5;
    envelope.handleShape = TouchEnvelopeHandleShape::Square;
    envelope.envelopeStyle = TouchEnvelopeStyle::WithoutHeader;
    envelope.handleArrowFillColourOnPressed = juce::Colours::yellow;
    records.emplace_back (envelope);

    TouchConnectableEnvelopeOverlayData envelopeOverlay;
    envelopeOverlay.envelopeType = TouchEnvelopeType::Pitch;
    envelopeOverlay.pitchEnvelopeLevel5Handle = "P5";
    envelopeOverlay.actions.push_back ({ TouchOverlayData::FocusLost, "Hide", "Overlay", "x" });
    records.emplace_back (envelopeOverlay);

    TouchConnectableFocusComponentData focus;
    focus.backgroundInset = 2.5f;
    focus.outlineThickness = 3.0f;
    focus.outlineColour = juce::Colours::white;
    records.emplace_back (focus);

    TouchConnectableKnobData touchKnob;
    touchKnob.knobType = TouchConnectableKnobData::FilmStrip;
    touchKnob.filmStrip = "k.png";
    touchKnob.numFrames = 101;
    touchKnob.invert = true;
    touchKnob.dragOrientation = TouchConnectableKnobData::AbsoluteRotaryKnob;
    records.emplace_back (touchKnob);

    TouchConnectableKnobOverlayData knobOverlay;
    // A type that reads polarity and minus sign; a fader-cap overlay would leave showMinusSign at
    // true, and the comparison would fail.
    knobOverlay.overlayType = TouchConnectableKnobOverlayData::HorizontalBarSlider;
    knobOverlay.scaleType = TouchSliderTypes::SquareLaw24dB;
    knobOverlay.polarityType = TouchSliderTypes::Bipolar;
    knobOverlay.showMinusSign = false;
    records.emplace_back (knobOverlay);

    TouchConnectableLabelData label;
    label.textStyle = sampleStyle();
    // Needed for the text to come back: a label of another type skips it.
    label.type = TouchConnectableLabelData::Text;
    label.text = "Volume";
    records.emplace_back (label);

    TouchConnectableMenuOverlayData menu;
    menu.withNumbers = true;
    records.emplace_back (menu);

    TouchConnectableNumericOverlayData numeric;
    numeric.handleName = "N";
    records.emplace_back (numeric);

    TouchConnectableSeparatorComponentData separator;
    separator.colour = juce::Colours::grey;
    separator.separatorType = TouchConnectableSeparatorComponentData::Horizontal;
    records.emplace_back (separator);

    TouchConnectableSliderData slider;
    slider.sliderType = TouchConnectableSliderData::TrackAndThumb;
    slider.direction = TouchConnectableSliderData::Vertical;
    slider.thumbImage = "thumb.png";
    slider.thumbTrackVisible = false;
    slider.revealedImage = "bar.png";
    records.emplace_back (slider);

    TouchConnectableTextEditorOverlayData text;
    text.handleName = "Name";
    records.emplace_back (text);

    // A type name the reader does not know becomes a custom component that carries the name as its
    // type.
    CustomComponentData custom ("Section Strip");
    custom.handleName = "Invalid";
    records.emplace_back (custom);

    return records;
}

// Compares the two parts on their own, so a failure shows whether a pattern or a plain entry was
// lost. Patterns are keys with a star; the map holds exact names.
void expectSameRemapping (const HandleRemapping& a, const HandleRemapping& b)
{
    EXPECT_EQ (a.patterns, b.patterns);
    EXPECT_EQ (a.map, b.map);
}
} // namespace

using ComponentDefinitionsReader = PageFileFixture;

TEST_F (ComponentDefinitionsReader, EveryRecordKindRoundTrips)
{
    CustomComponentDefinition main;
    main.ignoreMousePresses = true;
    main.disableCoarseDataWheel = true;
    // The second colour is fully transparent, yet its red, green and blue must still come back.
    main.background = { juce::Colour (0xff010203), "focus.png", juce::Colour (0x00040506), "plain.png" };

    ComponentAction action;
    action.onAction = CustomComponentData::DoubleClick;
    action.handler = "Show Overlay";
    action.handleName = "Overlay";
    action.additionalData = "1";
    action.handleRemapping.map.emplace ("A", "B");
    main.actions.push_back (action);

    // Numbers the records, so that names and x positions differ and a changed order would be
    // noticed.
    int n = 0;

    for (auto& record : everyRecordKind())
    {
        ComponentDefinition component;
        // The name is set inside the variant, which works because each alternative has a name
        // member. It has to happen before the copy into the component below.
        std::visit ([&] (auto& r) { r.name = "component " + juce::String (n); }, record);
        component.data = record;
        // The fractional y shows that bounds are not rounded to whole pixels.
        component.bounds.bounds = { (float) n, 2.5f, 30.0f, 40.0f };
        component.bounds.acceptsHWFocus = BoundsData::Children;
        component.bounds.showWhenDataModelInvalid = BoundsData::HideOnInvalidName;
        component.bounds.whenVisible = BoundsData::WhenNotFocussed;
        component.bounds.additionalInvalidatingHandles = { "Enable" };
        component.handleRemapping.patterns.insert ("Section*");
        component.handleRemapping.map.emplace ("Volume", "Viola Volume");
        main.components.push_back (component);
        ++n;
    }

    // Relative bounds are an expression kept as text, so spaces and names in it must come back
    // unchanged. This component comes in addition to the record kinds, with default data.
    ComponentDefinition relative;
    relative.bounds.boundsType = BoundsData::Relative;
    relative.bounds.relativeBounds = "parent.left + 5, 0, 100, 20";
    main.components.push_back (relative);

    ComponentDefinitions written;
    written.importFiles = { "Shared/Cells.json", "More.json" };
    written.localComponentDefinitions.emplace ("Main", main);
    written.localComponentDefinitions.emplace ("main", CustomComponentDefinition {}); // differs only in case

    const auto read = readDefinitions (definitionsFileText (written));

    // Not set in the written data: the reader takes it from the place of the file.
    EXPECT_EQ (read.baseFolder, folder.path());
    EXPECT_EQ (read.importFiles, written.importFiles);
    // Two entries, so names that differ only in case stay apart.
    ASSERT_EQ (read.localComponentDefinitions.size(), 2u);

    const auto& readMain = read.localComponentDefinitions.at ("Main");
    EXPECT_TRUE (readMain.ignoreMousePresses);
    EXPECT_TRUE (readMain.disableCoarseDataWheel);
    EXPECT_EQ (readMain.background, main.background);
    ASSERT_EQ (readMain.actions.size(), 1u);
    EXPECT_EQ (readMain.actions[0].onAction, action.onAction);
    EXPECT_EQ (readMain.actions[0].handler, action.handler);
    EXPECT_EQ (readMain.actions[0].additionalData, action.additionalData);
    expectSameRemapping (readMain.actions[0].handleRemapping, action.handleRemapping);

    ASSERT_EQ (readMain.components.size(), main.components.size());

    for (size_t i = 0; i < main.components.size(); ++i)
    {
        const auto& expected = main.components[i];
        const auto& actual = readMain.components[i];
        // The variant index is checked first, so a wrong record type is told apart from a wrong
        // field value.
        EXPECT_EQ (actual.data.index(), expected.data.index()) << i;
        EXPECT_TRUE (actual.data == expected.data) << "record " << i << " (" << typeNameOf (expected.data) << ")";
        EXPECT_TRUE (actual.bounds == expected.bounds) << i;
        expectSameRemapping (actual.handleRemapping, expected.handleRemapping);
    }
}

TEST_F (ComponentDefinitionsReader, TypeNamesSelectTheirRecordExactly)
{
    EXPECT_EQ (readOne ("GuiButton", dataToJson (ConnectableButtonData())).data.index(), 0u);
    EXPECT_EQ (readOne ("TextEditOverlay", dataToJson (TouchConnectableTextEditorOverlayData())).data.index(), 20u);

    // Names are matched with their case: guibutton is not GuiButton. It falls through to the
    // custom component, which keeps the unknown name as its type.
    const auto custom = readOne ("guibutton", json (R"({"version": 1, "handleName": "X"})"));
    ASSERT_EQ (custom.data.index(), 21u);
    EXPECT_EQ (std::get<CustomComponentData> (custom.data).type, "guibutton");
    EXPECT_EQ (std::get<CustomComponentData> (custom.data).name, "c");
}

TEST_F (ComponentDefinitionsReader, VersionDependentKeys)
{
    // An "Image" of version 1 ignores "imageType" and is a one-frame strip with handle "Invalid".
    const auto image = std::get<ConnectableImageComponentData> (
        readOne ("Image", json (R"({"version": 1, "imageType": "FilmStrip", "colour": "ff000000", "image": "a.png"})")).data);
    // The JSON asks for a film strip, so Regular shows that version 1 does not look at the key.
    EXPECT_EQ (image.imageType, ConnectableImageComponentData::Regular);
    EXPECT_EQ (image.handleName, "Invalid");
    EXPECT_TRUE (image.elementNames().empty());

    // A version-1 meter derives its other fields.
    const auto meter = std::get<ConnectableMeterData> (
        readOne (
            "Meter",
            json (R"({"version": 1, "direction": "Right", "inactive": "i.png", "active": "a.png", "handleName": "Lvl"})"))
            .data);
    EXPECT_TRUE (meter.invert);
    // Built from the one handle name: Hold/ in front of Lvl.
    EXPECT_EQ (meter.peakHoldHandle, "Hold/Lvl");
    EXPECT_EQ (meter.elementNames(), (std::vector<juce::String> { "Lvl", "Invalid", "Hold/Lvl" }));

    // Knob orientation: version 3 only for film strips, version 4 always, version 2 never.
    using K = TouchConnectableKnobData;
    const auto knob = [&] (int version, const char* type)
    {
        // Each knob is this same text with version and type replaced. It always asks for
        // Horizontal and invert, so Vertical or false in a result means that the reader skipped
        // the key and left the default.
        auto data = json (R"({"knobType": "GenericLegacy", "dragOrientation": "Horizontal", "handleName": "x",
                              "filmStrip": "k.png", "numFrames": 3, "invert": true})");
        data.getDynamicObject()->setProperty ("version", version);
        data.getDynamicObject()->setProperty ("knobType", type);
        return std::get<K> (readOne ("Knob", data).data);
    };
    EXPECT_EQ (knob (3, "GenericLegacy").dragOrientation, K::Vertical);
    EXPECT_EQ (knob (3, "FilmStrip").dragOrientation, K::Horizontal);
    EXPECT_EQ (knob (4, "GenericLegacy").dragOrientation, K::Horizontal);
    EXPECT_EQ (knob (2, "FilmStrip").dragOrientation, K::Vertical);
    EXPECT_FALSE (knob (1, "FilmStrip").invert);

    // A version-1 slider is a horizontal legacy slider with the bar colours.
    const auto slider = std::get<TouchConnectableSliderData> (
        readOne ("Slider", json (R"({"version": 1, "handleName": "s"})")).data);
    // None of these values is in the JSON, which holds just version and handle name. A missing key
    // is no error as long as the version does not read it.
    EXPECT_EQ (slider.sliderType, TouchConnectableSliderData::GenericLegacy);
    EXPECT_EQ (slider.direction, TouchConnectableSliderData::Horizontal);
    EXPECT_EQ (slider.valueColour, juce::Colour (0xffcc113c));

    // A fader-cap overlay reads no polarity or minus sign; one of version 1 reads neither of the four.
    const auto overlay = std::get<TouchConnectableKnobOverlayData> (
        readOne (
            "KnobOverlay",
            json (R"({"version": 2, "actions": [], "overlayType": "FaderCapVolume", "scaleType": "Square Law", "handleName": "v"})"))
            .data);
    // The text has a blank where the enum name has none. Polarity and minus sign are absent from
    // the JSON; if they were read, the reader would fail on the missing key, so showMinusSign
    // keeps its default.
    EXPECT_EQ (overlay.scaleType, TouchSliderTypes::SquareLaw);
    EXPECT_TRUE (overlay.showMinusSign);

    // Envelope stages follow the type.
    const auto pitch = std::get<TouchConnectableEnvelopeData> (
        readOne ("Envelope",
                 []
                 {
                     // Removing a key that was needed would fail with a missing-key error, so a
                     // successful read shows that the attack handle is not asked for.
                     TouchConnectableEnvelopeData d;
                     d.envelopeType = TouchEnvelopeType::Pitch;
                     auto data = dataToJson (d);
                     data.getDynamicObject()->removeProperty ("attackHandle"); // not a stage of a pitch envelope
                     return data;
                 }())
            .data);
    EXPECT_EQ (pitch.elementNames().size(), 9u);

    // A label that is not of type "Text" ignores "text".
    const auto label = std::get<TouchConnectableLabelData> (readOne ("Label",
                                                                     []
                                                                     {
                                                                         TouchConnectableLabelData d;
                                                                         d.type = TouchConnectableLabelData::Value;
                                                                         auto data = dataToJson (d);
                                                                         // The key is put in after the conversion, so it is
                                                                         // there for certain and a read would bring it back
                                                                         // as the label's text.
                                                                         data.getDynamicObject()->setProperty (
                                                                             "text", "ignored");
                                                                         return data;
                                                                     }())
                                                                .data);
    EXPECT_TRUE (label.text.isEmpty());

    // A separator's type is a number.
    EXPECT_EQ (std::get<TouchConnectableSeparatorComponentData> (
                   readOne ("Separator", json (R"({"version": 1, "colour": "", "separatorType": 1})")).data)
                   .separatorType,
               TouchConnectableSeparatorComponentData::Horizontal);
}

TEST_F (ComponentDefinitionsReader, BoundsHandleRemappingAndEnumTexts)
{
    // Starts from the JSON of a default component and changes single values in it. The pointers
    // below reach into the same shared objects, so the edits show up when component is written
    // out.
    auto component = toJson (ComponentDefinition());
    auto* bounds = component.getProperty ("bounds", {}).getDynamicObject();
    bounds->setProperty ("version", 1);
    bounds->setProperty ("whenVisible", "always"); // wrong case reads as the smallest value
    bounds->setProperty ("bounds", "10, 20, 300, 40"); // comma and blank make empty tokens
    bounds->setProperty ("additionalInvalidatingHandles", "ignored"); // not read by version 1
    // A key with a star becomes a pattern, other keys go into the map, and of two equal keys the
    // first wins: the second 1Level entry is dropped.
    component.getProperty ("handle remapping", {})
        .getDynamicObject()
        ->setProperty ("map", json (R"([{"key": "Osc*", "value": "*"}, {"key": "1Level", "value": "2Level"},
                         {"key": "1Level", "value": "ignored"}])"));

    CustomComponentDefinition main;
    auto mainJson = toJson (main);
    mainJson.getDynamicObject()->setProperty ("componentsData", juce::Array<juce::var> { component });
    const auto text = juce::JSON::toString (
        JsonObject().set ("componentDefinitions",
                          JsonObject()
                              .set ("version", 2)
                              .set ("importFiles", juce::Array<juce::var>())
                              .set ("localComponentDefinitions",
                                    juce::Array<juce::var> { JsonObject().set ("key", "M").set ("value", mainJson) })));

    // auto makes a copy here; a reference into the temporary result would dangle after this line.
    const auto read = readDefinitions (text).localComponentDefinitions.at ("M").components.at (0);
    EXPECT_EQ (read.bounds.whenVisible, BoundsData::Always);
    // The text splits at each comma and each blank into 10, empty, 20, empty, 300, empty, 40. The
    // first four are used and an empty token counts as 0, so x is 10, y is 0, width is 20 and
    // height is 0.
    EXPECT_EQ (read.bounds.bounds, juce::Rectangle<float> (10, 0, 20, 0));
    EXPECT_TRUE (read.bounds.additionalInvalidatingHandles.empty());
    EXPECT_EQ (read.handleRemapping.patterns.count ("Osc*"), 1u);
    EXPECT_EQ (read.handleRemapping.map.at ("1Level"), "2Level");
    // Osc* matches and its fixed part Osc is set aside; the rest, 1Level, is looked up in the map,
    // gives 2Level, and Osc is put back in front.
    EXPECT_EQ (read.handleRemapping.remap ("Osc1Level"), "Osc2Level");
}

TEST_F (ComponentDefinitionsReader, VersionOneImportsAreRewrittenRelativeToThePagesFolder)
{
    // Points the home folder at the temporary folder while the test runs, so the pages folder lies
    // there too. It must be set before the file is read, because the import is rewritten during
    // reading.
    ScopedEnvironmentVariable home ("REZURA_HOME", folder.path().getFullPathName().toStdString());
    const auto text = juce::String (R"({"componentDefinitions": {"version": 1, "importFiles": ["Common/Knobs.json"],
                                        "localComponentDefinitions": []}})");
    // Two folders deep, which is why the path below climbs two levels with ../../ to get back to
    // the root.
    const auto file = write ("Plugin Skins/Product/defs.json", text);
    const auto read = readComponentDefinitionsFile (file);

    ASSERT_EQ (read.importFiles.size(), 1u);
    // The reader has put the pages folder and Program Edit/Plugin in front of the import. The
    // result climbs out of the file's own folder, which a version 2 file may not do in its own
    // import list.
    EXPECT_EQ (read.importFiles[0], "../../Resources/Pages/Program Edit/Plugin/Common/Knobs.json");
    EXPECT_EQ (file.getParentDirectory().getChildFile (read.importFiles[0]),
               getPagesFolder().getChildFile ("Program Edit/Plugin/Common/Knobs.json"));
}

// Each file must fail with a message that says what is wrong; none may crash or recurse per level.
TEST_F (ComponentDefinitionsReader, HostileFilesGiveClearErrors)
{
    // Nests open and close around inner, levels times. With an empty close the brackets stay open,
    // which gives a text cut off in the middle. Depths of 100000 and more would use up the stack
    // of a parser that calls itself for each level.
    const auto deep = [] (const char* open, const char* close, int levels, const char* inner = "")
    {
        std::string s;

        for (int i = 0; i < levels; ++i)
            s += open;

        s += inner;

        for (int i = 0; i < levels; ++i)
            s += close;

        return s;
    };

    // Wraps a body so that it passes the outer key check and the error comes from within the
    // definitions.
    const auto withDefinitions = [] (const std::string& definitionsBody)
    { return "{\"componentDefinitions\": " + definitionsBody + "}"; };

    // Each text is paired with a part of the expected message. The version numbers probe the edges
    // of an unsigned 32-bit value: 4294967296 is one too large and -1 too small, 1e30 is read as a
    // floating-point number, and 1e400 exceeds a double and fails in the parser already. The texts
    // are std::string because the last one holds a zero byte and gives its length, 10, explicitly.
    const std::pair<std::string, const char*> cases[] {
        { deep ("[", "]", 200000), "provided NVP (componentDefinitions) not found" },
        { deep ("[", "", 200000), "JSON parse error" },
        { deep ("{\"a\":", "}", 100000, "1"), "provided NVP (componentDefinitions) not found" },
        { withDefinitions ("{\"version\": 2, \"importFiles\": " + deep ("[", "]", 100000)
                           + ", \"localComponentDefinitions\": []}"),
          "IsString()" },
        { withDefinitions (R"({"version": 1e30, "importFiles": [], "localComponentDefinitions": []})"), "kUintFlag" },
        { withDefinitions (R"({"version": 4294967296, "importFiles": [], "localComponentDefinitions": []})"),
          "kUintFlag" },
        { withDefinitions (R"({"version": -1, "importFiles": [], "localComponentDefinitions": []})"), "kUintFlag" },
        { withDefinitions (R"({"version": 1e400, "importFiles": [], "localComponentDefinitions": []})"),
          "JSON parse error" },
        // A zero beyond the exponent the parser takes is refused as any such number; a floating-point zero is
        // not a version.
        { withDefinitions (R"({"version": 0e400, "importFiles": [], "localComponentDefinitions": []})"),
          "JSON parse error" },
        { withDefinitions (R"({"version": 0e5, "importFiles": [], "localComponentDefinitions": []})"), "kUintFlag" },
        { withDefinitions (R"({"version": 3, "importFiles": [], "localComponentDefinitions": []})"),
          "Unsupported version" },
        { withDefinitions (R"({"version": "2", "importFiles": [], "localComponentDefinitions": []})"), "kUintFlag" },
        { withDefinitions (R"({"version": 2, "importFiles": "x", "localComponentDefinitions": []})"),
          "rapidjson internal assertion failure" },
        { withDefinitions (R"({"version": 2, "importFiles": [1], "localComponentDefinitions": []})"), "IsString()" },
        { withDefinitions (R"({"version": 2, "importFiles": []})"),
          "provided NVP (localComponentDefinitions) not found" },
        { withDefinitions (R"({"importFiles": [], "localComponentDefinitions": []})"),
          "provided NVP (version) not found" },
        { withDefinitions (R"({"version": 2, "importFiles": ["../../etc/passwd"], "localComponentDefinitions": []})"),
          "leaves the page's folder" },
        { withDefinitions (R"({"version": 2, "importFiles": ["/etc/passwd"], "localComponentDefinitions": []})"),
          "leaves the page's folder" },
        { withDefinitions (R"({"version": 2, "importFiles": ["a/..\\..\\b.json"], "localComponentDefinitions": []})"),
          "leaves the page's folder" },
        { withDefinitions (R"({"version": 2, "importFiles": ["~/b.json"], "localComponentDefinitions": []})"),
          "leaves the page's folder" },
        { withDefinitions (R"({"version": 2, "importFiles": [], "localComponentDefinitions": [{"key": "A", "value": 5}]})"),
          "IsObject()" },
        { "[]", "provided NVP (componentDefinitions) not found" },
        { "42", "IsObject()" },
        { "", "JSON parse error" },
        { "{\"componentDefinitions\": {}} trailing", "JSON parse error" },
        { std::string ("{\"a\": 1}\0x", 10), "zero byte" },
    };

    for (const auto& [text, expected] : cases)
    {
        const auto file = folder.file ("hostile.json");
        file.deleteFile();
        // Writing zero bytes with replaceWithData deletes the file, so the empty case has to
        // create it; otherwise the error would be that of a file that cannot be opened.
        ASSERT_TRUE (text.empty() ? file.create().wasOk() : file.replaceWithData (text.data(), text.size()));
        const auto message = failureOf ([&] { readComponentDefinitionsFile (file); });
        // A part of the message is enough to tell the errors apart. The input is cut to 120
        // characters, because the deepest cases are hundreds of thousands long.
        EXPECT_NE (message.find (expected), std::string::npos)
            << "expected '" << expected << "', got '" << message << "' for " << text.substr (0, 120);
    }
}

TEST_F (ComponentDefinitionsReader, HostileComponentDataGivesClearErrors)
{
    // Each entry gives a component type, its data and a part of the message. Numbers are strict:
    // 3.0 is not an integer for numFrames, and 99999999999 does not fit 32 bits. The newest
    // version differs by type: 2 is too new for MenuOverlay, while Knob accepts 4. For the version
    // 5 knob the version error comes before any complaint about its unknown type.
    const std::tuple<const char*, const char*, const char*> cases[] {
        { "Knob",
          R"({"version": 4, "knobType": "FilmStrip", "filmStrip": "k.png", "numFrames": 3.0, "invert": false, "dragOrientation": "Vertical", "handleName": "x"})",
          "kIntFlag" },
        { "Knob",
          R"({"version": 4, "knobType": "FilmStrip", "filmStrip": "k.png", "numFrames": 99999999999, "invert": false, "dragOrientation": "Vertical", "handleName": "x"})",
          "kIntFlag" },
        { "Knob", R"({"version": 5, "knobType": "UnknownKnob", "handleName": "x"})", "Unsupported version" },
        { "Knob",
          R"({"version": 4, "knobType": "FilmStrip", "filmStrip": "../outside.png", "numFrames": 3, "invert": false, "dragOrientation": "Vertical", "handleName": "x"})",
          "leaves the page's folder" },
        { "Image", R"({"version": 2, "imageType": "FilmStrip", "colour": "", "image": "a.png", "handleName": "x"})",
          "provided NVP (numFrames) not found" },
        { "Image", R"({"version": 2, "imageType": "Regular", "colour": "", "image": "/etc/shadow"})",
          "leaves the page's folder" },
        { "Meter",
          R"({"version": 3, "direction": "Up", "invert": false, "inactiveImage": "", "peakImage": "", "rmsImage": "", "peakHandle": "", "rmsHandle": "", "peakHoldHandle": ""})",
          "provided NVP (peakHoldSize) not found" },
        { "MenuOverlay", R"({"version": 2, "actions": [], "withNumbers": false, "handleName": "x"})",
          "Unsupported version" },
        { "Separator", R"({"version": 1, "colour": "", "separatorType": "Horizontal"})", "kIntFlag" },
        { "Focus",
          R"({"version": 1, "backgroundColour": "", "outlineColour": "", "backgroundInset": "4", "outlineThickness": 1})",
          "IsNumber()" },
        { "GuiButton",
          R"({"version": 1, "onImage": "", "offImage": "", "numButtonsInGroup": 1, "buttonId": 1, "handleName": 7})",
          "IsString()" },
        { "Label", R"({"version": 1, "textStyle": [], "type": "Name", "handleName": "x"})",
          "provided NVP (version) not found" },
        { "EditNumberSlider",
          R"({"version": 2, "textStyle": {"version": 1, "font": {"version": 1, "name": "Roboto", "style": "Bold", "height": 12}, "colour": "", "justification": "", "case": "Original"}, "editable": 1, "handleName": "x"})",
          "IsBool()" },
    };

    for (const auto& [type, data, expected] : cases)
    {
        // The structured bindings are copied into the lambda by name, since capturing them
        // directly is not allowed before C++20.
        const auto message = failureOf ([this, type = type, data = data] { readOne (type, json (data)); });
        EXPECT_NE (message.find (expected), std::string::npos)
            << type << ": expected '" << expected << "', got '" << message << "'";
    }
}

TEST_F (ComponentDefinitionsReader, NumbersBeyondTheFloatRangeStayInRange)
{
    // Both numbers are valid doubles but far beyond the float limit of about 3.4e38. A plain cast
    // would be undefined, so the reader has to limit them, keeping the sign.
    const auto focus = std::get<TouchConnectableFocusComponentData> (
        readOne (
            "Focus",
            json (R"({"version": 1, "backgroundColour": "", "outlineColour": "", "backgroundInset": 1e300, "outlineThickness": -1e300})"))
            .data);
    EXPECT_EQ (focus.backgroundInset, std::numeric_limits<float>::max());
    EXPECT_EQ (focus.outlineThickness, -std::numeric_limits<float>::max());
}

// A number whose digits are all zeros is zero whatever its exponent or the length of its fraction, with its sign,
// and stays a floating-point value; the same text in a string stays as it is. (The hostile-file table holds the
// zeros the reader refuses.)
TEST (JsonReaderNumbers, NumbersWhoseDigitsAreAllZerosReadAsZero)
{
    const std::pair<const char*, bool> zeros[] {
        { "0e118", false },      { "0E+300", false },  { "-0e118", true },
        { "0e-100", false },     { "-0.0e-99", true }, { "0.000000000000000000000000000000", false },
        { "0.0000e308", false },
    };
    for (const auto& [number, negative] : zeros)
    {
        // The number stands first, so the values after it show that reading goes on correctly past
        // it. The text member holds the same kind of zeros inside a string, where they must not be
        // changed.
        JsonReader reader (std::string (R"({"x": )") + number
                           + R"(, "after": 2.5, "text": "0e118 0.000000000000000000000"})");
        const float value = reader.readNumber ("x");
        // -0.0f equals 0.0f, so this does not check the sign; signbit below does.
        EXPECT_EQ (value, 0.0f) << number;
        EXPECT_EQ (std::signbit (value), negative) << number;
        EXPECT_EQ (reader.readNumber ("after"), 2.5f) << number;
        EXPECT_EQ (reader.readText ("text"), "0e118 0.000000000000000000000") << number;
        // A new reader around the same number: as a floating-point value it is refused where an
        // integer is expected.
        EXPECT_THROW (JsonReader (std::string (R"({"n": )") + number + "}").readInt ("n"), cereal::Exception) << number;
    }
}

TEST_F (ComponentDefinitionsReader, AFileThatCannotBeOpenedFailsWithTheDefinitionsMessage)
{
    // The whole message is compared here, not a part of it. The file was never written, so opening
    // it is what fails.
    EXPECT_EQ (failureOf ([&] { readComponentDefinitionsFile (folder.file ("absent.json")); }),
               "Component definitions file is invalid");
}
