// The "data" object of each component type.
#include "ui/pages/ComponentDefinitions.h"

#include "ui/pages/JsonReader.h"

#include <functional>

namespace
{
// Serves both button records, which the readData overloads below pass in as their common
// ImageButtonFields.
void readButtonFields (JsonReader& r, ImageButtonFields& d)
{
    checkVersionIsOne (r.readVersion ("version"));
    d.onImage = r.readFileName ("onImage");
    d.offImage = r.readFileName ("offImage");
    d.numButtonsInGroup = r.readInt ("numButtonsInGroup");
    d.buttonId = r.readInt ("buttonId");
    d.handleName = r.readText ("handleName");
}

// Reads the overlay part with a version check of its own: the calling readData has already read
// and checked "version", and this reads that key again against the limit passed in. Past the check
// the version has no effect, so all accepted versions read alike.
void readOverlayPart (JsonReader& r, TouchOverlayData& d, unsigned maximumVersion)
{
    const auto version = r.readVersion ("version");

    if (maximumVersion == 1)
        checkVersionIsOne (version);
    else
        checkVersionAtMost (version, maximumVersion);

    d.actions.clear();
    r.readArray ("actions",
                 [&]
                 {
                     // A fresh action for each element keeps the values of one from showing up in
                     // the next.
                     TouchOverlayAction action;
                     r.readObjectElement ([&] { load (r, action); });
                     d.actions.push_back (std::move (action));
                 });
}

// Fills the fields that the envelope and the envelope overlay share. It reads no version, which is
// left to the callers. The envelope type has to be read before the handles, because it decides
// which of their keys are looked up.
void readEnvelopePart (JsonReader& r, EnvelopeCommonData& d)
{
    namespace S = TouchEnvelopeStages;

    d.envelopeName = r.readText ("envelopeName");
    d.envelopeType = r.readEnum<TouchEnvelopeType> ("envelopeType");
    const auto t = (int) d.envelopeType;

    // A key that does not belong to the envelope type is not asked for, and its field stays as it
    // was. That is the record's default, since readRecord starts from a new record.
    const auto readIf = [&r] (bool condition, const char* key, juce::String& field)
    {
        if (condition)
            field = r.readText (key);
    };

    readIf (S::hasDelay (t), "delayHandle", d.delayHandle);
    readIf (S::hasAttackAndDecay (t), "attackHandle", d.attackHandle);
    readIf (S::hasHold (t), "holdHandle", d.holdHandle);
    // hasDecay1 governs three keys: the handle, the level and, further down, the shape. Attack and
    // decay likewise share one condition although their lines lie apart, so a change to such a
    // condition affects several fields.
    readIf (S::hasDecay1 (t), "decay1Handle", d.decay1Handle);
    readIf (S::hasDecay1 (t), "level1Handle", d.level1Handle);
    readIf (S::hasAttackAndDecay (t), "decayHandle", d.decayHandle);
    readIf (S::hasSustain (t), "sustainHandle", d.sustainHandle);
    readIf (S::hasFade (t), "fadeHandle", d.fadeHandle);
    readIf (S::hasRelease (t), "releaseHandle", d.releaseHandle);
    readIf (S::hasDecayFromEnd (t), "decayFromEndHandle", d.decayFromEndHandle);
    // The nine pitch handles are read together or not at all. Their level keys run 1, 2, 3 and 5.
    readIf (S::isPitch (t), "pitchEnvelopeLevel1Handle", d.pitchEnvelopeLevel1Handle);
    readIf (S::isPitch (t), "pitchEnvelopeDelayHandle", d.pitchEnvelopeDelayHandle);
    readIf (S::isPitch (t), "pitchEnvelopeLevel2Handle", d.pitchEnvelopeLevel2Handle);
    readIf (S::isPitch (t), "pitchEnvelopeAttackHandle", d.pitchEnvelopeAttackHandle);
    readIf (S::isPitch (t), "pitchEnvelopeLevel3Handle", d.pitchEnvelopeLevel3Handle);
    readIf (S::isPitch (t), "pitchEnvelopeDecayHandle", d.pitchEnvelopeDecayHandle);
    readIf (S::isPitch (t), "pitchEnvelopeSustainHandle", d.pitchEnvelopeSustainHandle);
    readIf (S::isPitch (t), "pitchEnvelopeReleaseHandle", d.pitchEnvelopeReleaseHandle);
    readIf (S::isPitch (t), "pitchEnvelopeLevel5Handle", d.pitchEnvelopeLevel5Handle);
    // The attack, decay and release shapes have conditions separate from those of their stages, so
    // a type can have a stage without its shape handle. The shape of decay 1 follows the stage
    // itself.
    readIf (S::hasAttackShape (t), "attackShapeHandle", d.attackShapeHandle);
    readIf (S::hasDecay1 (t), "decay1ShapeHandle", d.decay1ShapeHandle);
    readIf (S::hasDecayShape (t), "decayShapeHandle", d.decayShapeHandle);
    readIf (S::hasReleaseShape (t), "releaseShapeHandle", d.releaseShapeHandle);

    // From here on the keys are read for every envelope type.
    d.envelopeStyle = r.readEnum<TouchEnvelopeStyle> ("envelopeStyle");
    d.backgroundColour = r.readColour ("backgroundColour");
    d.scaleColour = r.readColour ("scaleColour");
    d.lineColour = r.readColour ("lineColour");
    d.fillColour = r.readColour ("fillColour");
    d.highlightColour = r.readColour ("highlightColour");
    d.lineWidth = r.readInt ("lineWidth");
    d.handleWidth = r.readInt ("handleWidth");
    d.handleHeight = r.readInt ("handleHeight");
    d.handleShape = r.readEnum<TouchEnvelopeHandleShape> ("handleShape");
    d.handleLineWidth = r.readInt ("handleLineWidth");
    d.handleLineColour = r.readColour ("handleLineColour");
    d.handleFillColour = r.readColour ("handleFillColour");
    d.handleTextColour = r.readColour ("handleTextColour");
    // The pressed look has a full set of values of its own; nothing here falls back to the normal
    // ones. The arrow colours exist for the pressed state alone.
    d.handleLineWidthOnPressed = r.readInt ("handleLineWidthOnPressed");
    d.handleLineColourOnPressed = r.readColour ("handleLineColourOnPressed");
    d.handleFillColourOnPressed = r.readColour ("handleFillColourOnPressed");
    d.handleTextColourOnPressed = r.readColour ("handleTextColourOnPressed");
    d.handleArrowLineColourOnPressed = r.readColour ("handleArrowLineColourOnPressed");
    d.handleArrowFillColourOnPressed = r.readColour ("handleArrowFillColourOnPressed");
}

// A separate overload although the fields equal those of the touch button: readRecord picks the
// reader by the record's type.
void readData (JsonReader& r, ConnectableButtonData& d)
{
    readButtonFields (r, d);
}
void readData (JsonReader& r, TouchConnectableButtonData& d)
{
    readButtonFields (r, d);
}

// Laid out like the button fields, but the group size and the id have other keys, so
// readButtonFields cannot serve here.
void readData (JsonReader& r, ConnectableIndicatorData& d)
{
    checkVersionIsOne (r.readVersion ("version"));
    d.onImage = r.readFileName ("onImage");
    d.offImage = r.readFileName ("offImage");
    d.numIndicatorsInGroup = r.readInt ("numIndicatorsInGroup");
    d.indicatorId = r.readInt ("indicatorId");
    d.handleName = r.readText ("handleName");
}

void readData (JsonReader& r, ConnectableComboBoxData& d)
{
    checkVersionIsOne (r.readVersion ("version"));
    // The text style is a nested object with a load function of its own; the keys after it belong
    // to the outer object again.
    r.readObject ("textStyle", [&] { load (r, d.textStyle); });
    d.style = r.readEnum<ExtendedComboBoxStyle> ("style");
    d.backgroundColour = r.readColour ("backgroundColour");
    d.gap = r.readInt ("gap");
    d.handleName = r.readText ("handleName");
}

void readData (JsonReader& r, TouchConnectableComboBoxData& d)
{
    checkVersionIsOne (r.readVersion ("version"));
    r.readObject ("textStyle", [&] { load (r, d.textStyle); });
    d.handleName = r.readText ("handleName");
}

void readData (JsonReader& r, ConnectableDecoratorData& d)
{
    const auto version = r.readVersion ("version");
    checkVersionAtMost (version, 2);
    // Version 1 has no handle key, so such a decorator gets the fixed handle "Data".
    d.handleName = version > 1 ? r.readText ("handleName") : juce::String ("Data");
    d.type = r.readEnum<ConnectableDecoratorData::DecoratorType> ("type");
    d.foregroundColour = r.readColour ("foregroundColour");
    d.backgroundColour = r.readColour ("backgroundColour");
}

void readData (JsonReader& r, ConnectableEditNumberSliderData& d)
{
    const auto version = r.readVersion ("version");
    checkVersionAtMost (version, 2);
    r.readObject ("textStyle", [&] { load (r, d.textStyle); });
    // Version 1 has no such flag and gives a slider that is not editable.
    d.editable = version >= 2 ? r.readFlag ("editable") : false;
    d.handleName = r.readText ("handleName");
}

void readData (JsonReader& r, ConnectableImageComponentData& d)
{
    const auto version = r.readVersion ("version");
    checkVersionAtMost (version, 2);

    // Version 1 has no image type and counts as Regular. It therefore takes the else branch below
    // and ends with 0 frames and the handle "Invalid", whatever other keys its data holds.
    d.imageType = version == 1 ? ConnectableImageComponentData::Regular
                               : r.readEnum<ConnectableImageComponentData::ImageType> ("imageType");
    d.colour = r.readColour ("colour");
    d.image = r.readFileName ("image");

    // Frame count and handle are read for film strips alone; the other types get fixed values so
    // that the record is fully set either way.
    if (d.imageType == ConnectableImageComponentData::FilmStrip)
    {
        d.numFrames = r.readUnsigned ("numFrames");
        d.handleName = r.readText ("handleName");
    }
    else
    {
        d.numFrames = 0;
        d.handleName = "Invalid";
    }
}

void readData (JsonReader& r, ConnectableKnobData& d)
{
    const auto version = r.readVersion ("version");
    checkVersionAtMost (version, 2);
    d.filmStrip = r.readFileName ("filmStrip");
    // Version 1 has no slider style and is treated as Vertical.
    d.sliderStyle = version > 1 ? r.readEnum<ConnectableKnobData::SliderStyle> ("sliderStyle")
                                : ConnectableKnobData::Vertical;
    d.numFrames = r.readInt ("numFrames");
    d.showsTooltip = r.readFlag ("showsTooltip");
    d.handleName = r.readText ("handleName");
}

void readData (JsonReader& r, ConnectableMeterData& d)
{
    const auto version = r.readVersion ("version");
    checkVersionAtMost (version, 3);
    d.direction = r.readEnum<ConnectableMeterData::Direction> ("direction");

    // Version 1 uses other key names and describes a meter with a single level. That level becomes
    // the peak, the RMS part is left without an image and with the handle "Invalid", and the
    // remaining fields are derived or fixed.
    if (version == 1)
    {
        d.inactiveImage = r.readFileName ("inactive");
        d.peakImage = r.readFileName ("active");
        d.peakHandle = r.readText ("handleName");
        // Derived from the direction read above: Down and Right give true, the others false.
        d.invert = d.direction == ConnectableMeterData::Down || d.direction == ConnectableMeterData::Right;
        d.rmsImage = {};
        d.rmsHandle = "Invalid";
        // Built from the peak handle, which must be set first: "Level" gives "Hold/Level".
        d.peakHoldHandle = "Hold/" + d.peakHandle;
        d.peakHoldSize = 10;
        d.peakHoldColour = juce::Colour (0xffff0000);
        return;
    }

    d.invert = r.readFlag ("invert");
    d.inactiveImage = r.readFileName ("inactiveImage");
    d.peakImage = r.readFileName ("peakImage");
    d.rmsImage = r.readFileName ("rmsImage");
    d.peakHandle = r.readText ("peakHandle");
    d.rmsHandle = r.readText ("rmsHandle");
    d.peakHoldHandle = r.readText ("peakHoldHandle");

    // Versions 2 and 3 share the keys above and differ in the peak hold's look. Version 2 gets the
    // same 10 and opaque red as version 1, so a change to these defaults has to be made in both
    // places.
    if (version == 2)
    {
        d.peakHoldSize = 10;
        d.peakHoldColour = juce::Colour (0xffff0000);
    }
    else
    {
        d.peakHoldSize = r.readUnsigned ("peakHoldSize");
        d.peakHoldColour = r.readColour ("peakHoldColour");
    }
}

void readData (JsonReader& r, TouchConnectableEnvelopeData& d)
{
    checkVersionIsOne (r.readVersion ("version"));
    readEnvelopePart (r, d);
}

// The record is passed on once as overlay data and once as envelope data. The "version" key is
// read twice, here and in readOverlayPart, and must be 1 both times.
void readData (JsonReader& r, TouchConnectableEnvelopeOverlayData& d)
{
    checkVersionIsOne (r.readVersion ("version"));
    readOverlayPart (r, d, 1);
    readEnvelopePart (r, d);
}

void readData (JsonReader& r, TouchConnectableFocusComponentData& d)
{
    checkVersionIsOne (r.readVersion ("version"));
    d.backgroundColour = r.readColour ("backgroundColour");
    d.outlineColour = r.readColour ("outlineColour");
    d.backgroundInset = r.readNumber ("backgroundInset");
    d.outlineThickness = r.readNumber ("outlineThickness");
}

void readData (JsonReader& r, TouchConnectableKnobData& d)
{
    using K = TouchConnectableKnobData;
    const auto version = r.readVersion ("version");
    checkVersionAtMost (version, 4);

    // The type decides which group of keys follows, so it has to be read first. A type other than
    // the three tested below has no keys of its own here.
    d.knobType = r.readEnum<K::KnobType> ("knobType");

    if (d.knobType == K::FilmStrip)
    {
        d.filmStrip = r.readFileName ("filmStrip");
        d.numFrames = r.readInt ("numFrames");
        // Version 1 has no such key, so its film strips are not inverted.
        d.invert = version > 1 ? r.readFlag ("invert") : false;
    }
    else if (d.knobType == K::ValueSlider)
    {
        r.readObject ("textStyle", [&] { load (r, d.textStyle); });
    }
    else if (d.knobType == K::RotatingImage)
    {
        d.foregroundImage = r.readFileName ("foregroundImage");
        d.backgroundImage = r.readFileName ("backgroundImage");
        d.imageScale = r.readNumber ("imageScale");
    }

    // Version 3 has the drag orientation for film strips alone, version 4 for every knob type. A
    // rotating image of version 3 thus becomes Vertical without a look at the key, while a film
    // strip of version 3 reads it; versions 1 and 2 give Vertical throughout.
    const bool readsOrientation = version > 3 || (version == 3 && d.knobType == K::FilmStrip);
    d.dragOrientation = readsOrientation ? r.readEnum<K::DragOrientation> ("dragOrientation") : K::Vertical;
    d.handleName = r.readText ("handleName");
}

void readData (JsonReader& r, TouchConnectableKnobOverlayData& d)
{
    using O = TouchConnectableKnobOverlayData;
    const auto version = r.readVersion ("version");
    checkVersionAtMost (version, 2);
    // Among the overlays this is the one whose overlay part may also be of version 2; the others
    // pass 1.
    readOverlayPart (r, d, 2);

    // With version 1 the overlay type, scale type, polarity and minus sign keep the record's
    // defaults.
    if (version > 1)
    {
        d.overlayType = r.readEnum<O::OverlayType> ("overlayType");
        d.scaleType = r.readEnum<TouchSliderTypes::ScaleTypes> ("scaleType");

        // This relies on the order of the OverlayType enumerators: those after HorizontalBarSlider
        // get fixed values, and their polarity and minus sign keys are not read. A new enumerator
        // must be placed on the right side of it.
        if (d.overlayType > O::HorizontalBarSlider)
        {
            d.polarityType = TouchSliderTypes::Unipolar;
            d.showMinusSign = true;
        }
        else
        {
            d.polarityType = r.readEnum<TouchSliderTypes::PolarityTypes> ("polarityType");
            d.showMinusSign = r.readFlag ("showMinusSign");
        }
    }

    d.handleName = r.readText ("handleName");
}

void readData (JsonReader& r, TouchConnectableLabelData& d)
{
    checkVersionIsOne (r.readVersion ("version"));
    r.readObject ("textStyle", [&] { load (r, d.textStyle); });
    d.type = r.readEnum<TouchConnectableLabelData::LabelType> ("type");
    // Labels of the other types get an empty text, and their "text" key is not read. The handle is
    // read for all of them, even for a fixed text.
    d.text = d.type == TouchConnectableLabelData::Text ? r.readText ("text") : juce::String();
    d.handleName = r.readText ("handleName");
}

void readData (JsonReader& r, TouchConnectableMenuOverlayData& d)
{
    checkVersionIsOne (r.readVersion ("version"));
    readOverlayPart (r, d, 1);
    d.withNumbers = r.readFlag ("withNumbers");
    d.handleName = r.readText ("handleName");
}

void readData (JsonReader& r, TouchConnectableNumericOverlayData& d)
{
    checkVersionIsOne (r.readVersion ("version"));
    readOverlayPart (r, d, 1);
    d.handleName = r.readText ("handleName");
}

void readData (JsonReader& r, TouchConnectableTextEditorOverlayData& d)
{
    checkVersionIsOne (r.readVersion ("version"));
    readOverlayPart (r, d, 1);
    d.handleName = r.readText ("handleName");
}

void readData (JsonReader& r, TouchConnectableSeparatorComponentData& d)
{
    checkVersionIsOne (r.readVersion ("version"));
    d.colour = r.readColour ("colour");
    // The file holds the enumerator's number, so reordering SeparatorType would change what
    // existing files mean.
    d.separatorType = (TouchConnectableSeparatorComponentData::SeparatorType) r.readInt ("separatorType");
}

void readData (JsonReader& r, TouchConnectableSliderData& d)
{
    using S = TouchConnectableSliderData;
    const auto version = r.readVersion ("version");
    checkVersionAtMost (version, 3);

    // Version 1 has no slider type and becomes GenericLegacy, which steers the branches below.
    d.sliderType = version > 1 ? r.readEnum<S::SliderType> ("sliderType") : S::GenericLegacy;
    // The legacy type is Horizontal in every version, and a "direction" key it may have is not
    // read.
    d.direction = d.sliderType == S::GenericLegacy ? S::Horizontal : r.readEnum<S::Direction> ("direction");

    if (d.sliderType == S::ColourBar)
    {
        d.backgroundColour = r.readColour ("backgroundColour");
        d.outlineColour = r.readColour ("outlineColour");
        d.valueColour = r.readColour ("valueColour");
        d.isBipolar = r.readFlag ("isBipolar");
    }
    else
    {
        // Takes the colours from a new record, so the defaults stay defined in one place, the
        // record's own type.
        const S defaults;
        d.backgroundColour = defaults.backgroundColour;
        d.outlineColour = defaults.outlineColour;
        d.valueColour = defaults.valueColour;
        d.isBipolar = false;
    }

    if (d.sliderType == S::TrackAndThumb)
    {
        d.thumbImage = r.readFileName ("thumbImage");
        // Both keys came with version 3. A version 2 slider shows its track and has no revealed
        // image.
        d.thumbTrackVisible = version > 2 ? r.readFlag ("thumbTrackVisible") : true;
        d.revealedImage = version > 2 ? r.readFileName ("revealedImage") : juce::String();
    }
    else
    {
        d.thumbImage = {};
    }

    d.handleName = r.readText ("handleName");
}

// Serves the types that the table below does not list. Besides the version, just the handle name
// is taken from their data; other keys are not looked at.
void readData (JsonReader& r, CustomComponentData& d)
{
    checkVersionIsOne (r.readVersion ("version"));
    d.handleName = r.readText ("handleName");
}

// Starts from the record's defaults, names it, reads its "data" object and stores it.
template <typename Record>
void readRecord (JsonReader& r, const juce::String& name, ComponentData& data)
{
    // Reading goes into a local record first: fields without a key keep their defaults, and if the
    // reader throws, data still holds its former value.
    Record record;
    record.name = name;
    r.readObject ("data", [&] { readData (r, record); });
    data = std::move (record);
}

using RecordReader = void (*) (JsonReader&, const juce::String&, ComponentData&);

// Pairs a type name from the file with the readRecord instance for its record, so that a type
// chosen at run time leads to code chosen at compile time.
struct TypeEntry
{
    const char* typeName;
    RecordReader read;
};

// The rows must stand in the order of ComponentData's alternatives, because typeNameOf uses the
// variant's index as the row number: index 0 gives "GuiButton" and index 20 "TextEditOverlay".
// CustomComponentData has no row and must be the last alternative, or the rows after it would
// shift.
constexpr TypeEntry typeTable[] {
    { "GuiButton", readRecord<ConnectableButtonData> },
    { "GuiComboBox", readRecord<ConnectableComboBoxData> },
    { "Decorator", readRecord<ConnectableDecoratorData> },
    { "EditNumberSlider", readRecord<ConnectableEditNumberSliderData> },
    { "Image", readRecord<ConnectableImageComponentData> },
    { "Indicator", readRecord<ConnectableIndicatorData> },
    { "GuiKnob", readRecord<ConnectableKnobData> },
    { "Meter", readRecord<ConnectableMeterData> },
    { "Button", readRecord<TouchConnectableButtonData> },
    { "ComboBox", readRecord<TouchConnectableComboBoxData> },
    { "Envelope", readRecord<TouchConnectableEnvelopeData> },
    { "EnvelopeOverlay", readRecord<TouchConnectableEnvelopeOverlayData> },
    { "Focus", readRecord<TouchConnectableFocusComponentData> },
    { "Knob", readRecord<TouchConnectableKnobData> },
    { "KnobOverlay", readRecord<TouchConnectableKnobOverlayData> },
    { "Label", readRecord<TouchConnectableLabelData> },
    { "MenuOverlay", readRecord<TouchConnectableMenuOverlayData> },
    { "NumericOverlay", readRecord<TouchConnectableNumericOverlayData> },
    { "Separator", readRecord<TouchConnectableSeparatorComponentData> },
    { "Slider", readRecord<TouchConnectableSliderData> },
    { "TextEditOverlay", readRecord<TouchConnectableTextEditorOverlayData> },
};

// The 21 rows plus the custom record must equal the number of alternatives. This catches a
// forgotten row but not a wrong order.
static_assert (std::size (typeTable) + 1 == std::variant_size_v<ComponentData>);
} // namespace

// Looks the type name up by exact, case-sensitive comparison and lets the matching row replace
// data. An unknown name is not an error; it falls through to the custom record.
void readComponentData (JsonReader& reader, const juce::String& componentName, const juce::String& typeName,
                        ComponentData& data)
{
    for (const auto& entry : typeTable)
    {
        if (typeName == entry.typeName)
        {
            entry.read (reader, componentName, data);
            return;
        }
    }

    // readRecord cannot be used here, as it would not pass on the type name. The record has to
    // keep that name, since typeNameOf has no other source for it.
    CustomComponentData record (typeName);
    record.name = componentName;
    reader.readObject ("data", [&] { readData (reader, record); });
    data = std::move (record);
}

const ComponentDataBase& recordOf (const ComponentData& data)
{
    // The explicit return type gives all alternatives one common result and avoids a copy. The
    // reference points into data and is valid until data is assigned or destroyed.
    return std::visit ([] (const auto& record) -> const ComponentDataBase& { return record; }, data);
}

juce::String typeNameOf (const ComponentData& data)
{
    // Custom records come first because their index lies one past the end of the table.
    if (const auto* custom = std::get_if<CustomComponentData> (&data))
        return custom->type;

    return typeTable[data.index()].typeName;
}
