#include "generators/images/PageJson.h"

namespace PageJson
{
namespace
{
juce::var colour (juce::Colour c)
{
    return juce::String::toHexString ((int) c.getARGB()).paddedLeft ('0', 8);
}

template <typename E>
juce::var text (E value)
{
    return enumToText (value);
}

juce::var texts (const std::vector<juce::String>& list)
{
    juce::Array<juce::var> array;

    for (const auto& t : list)
        array.add (t);

    return array;
}

juce::var map (const std::vector<std::pair<juce::String, juce::var>>& entries)
{
    juce::Array<juce::var> array;

    for (const auto& [key, value] : entries)
        array.add (JsonObject().set ("key", key).set ("value", value));

    return array;
}

juce::var imageButton (const ImageButtonFields& d)
{
    return JsonObject()
        .set ("version", 1)
        .set ("onImage", d.onImage)
        .set ("offImage", d.offImage)
        .set ("numButtonsInGroup", d.numButtonsInGroup)
        .set ("buttonId", d.buttonId)
        .set ("handleName", d.handleName);
}

juce::var overlayActions (const TouchOverlayData& d)
{
    juce::Array<juce::var> array;

    for (const auto& a : d.actions)
        array.add (JsonObject()
                       .set ("version", 1)
                       .set ("onAction", text ((TouchOverlayData::Actions) a.onAction))
                       .set ("handler", a.handler)
                       .set ("handleName", a.handleName)
                       .set ("additionalData", a.additionalData));

    return array;
}

void setEnvelope (JsonObject& o, const EnvelopeCommonData& d)
{
    o.set ("envelopeName", d.envelopeName);

    const std::pair<const char*, const juce::String*> handles[] {
        { "delayHandle", &d.delayHandle },
        { "attackHandle", &d.attackHandle },
        { "holdHandle", &d.holdHandle },
        { "decay1Handle", &d.decay1Handle },
        { "level1Handle", &d.level1Handle },
        { "decayHandle", &d.decayHandle },
        { "sustainHandle", &d.sustainHandle },
        { "fadeHandle", &d.fadeHandle },
        { "releaseHandle", &d.releaseHandle },
        { "decayFromEndHandle", &d.decayFromEndHandle },
        { "pitchEnvelopeLevel1Handle", &d.pitchEnvelopeLevel1Handle },
        { "pitchEnvelopeDelayHandle", &d.pitchEnvelopeDelayHandle },
        { "pitchEnvelopeLevel2Handle", &d.pitchEnvelopeLevel2Handle },
        { "pitchEnvelopeAttackHandle", &d.pitchEnvelopeAttackHandle },
        { "pitchEnvelopeLevel3Handle", &d.pitchEnvelopeLevel3Handle },
        { "pitchEnvelopeDecayHandle", &d.pitchEnvelopeDecayHandle },
        { "pitchEnvelopeSustainHandle", &d.pitchEnvelopeSustainHandle },
        { "pitchEnvelopeReleaseHandle", &d.pitchEnvelopeReleaseHandle },
        { "pitchEnvelopeLevel5Handle", &d.pitchEnvelopeLevel5Handle },
        { "attackShapeHandle", &d.attackShapeHandle },
        { "decay1ShapeHandle", &d.decay1ShapeHandle },
        { "decayShapeHandle", &d.decayShapeHandle },
        { "releaseShapeHandle", &d.releaseShapeHandle },
    };

    for (const auto& [key, value] : handles)
        o.set (key, *value);

    o.set ("envelopeType", text (d.envelopeType))
        .set ("envelopeStyle", text (d.envelopeStyle))
        .set ("backgroundColour", colour (d.backgroundColour))
        .set ("scaleColour", colour (d.scaleColour))
        .set ("lineColour", colour (d.lineColour))
        .set ("fillColour", colour (d.fillColour))
        .set ("highlightColour", colour (d.highlightColour))
        .set ("lineWidth", d.lineWidth)
        .set ("handleWidth", d.handleWidth)
        .set ("handleHeight", d.handleHeight)
        .set ("handleShape", text (d.handleShape))
        .set ("handleLineWidth", d.handleLineWidth)
        .set ("handleLineColour", colour (d.handleLineColour))
        .set ("handleFillColour", colour (d.handleFillColour))
        .set ("handleTextColour", colour (d.handleTextColour))
        .set ("handleLineWidthOnPressed", d.handleLineWidthOnPressed)
        .set ("handleLineColourOnPressed", colour (d.handleLineColourOnPressed))
        .set ("handleFillColourOnPressed", colour (d.handleFillColourOnPressed))
        .set ("handleTextColourOnPressed", colour (d.handleTextColourOnPressed))
        .set ("handleArrowLineColourOnPressed", colour (d.handleArrowLineColourOnPressed))
        .set ("handleArrowFillColourOnPressed", colour (d.handleArrowFillColourOnPressed));
}

struct DataWriter
{
    juce::var operator() (const ConnectableButtonData& d) const { return imageButton (d); }
    juce::var operator() (const TouchConnectableButtonData& d) const { return imageButton (d); }

    juce::var operator() (const ConnectableComboBoxData& d) const
    {
        return JsonObject()
            .set ("version", 1)
            .set ("textStyle", toJson (d.textStyle))
            .set ("style", text (d.style))
            .set ("backgroundColour", colour (d.backgroundColour))
            .set ("gap", d.gap)
            .set ("handleName", d.handleName);
    }

    juce::var operator() (const ConnectableDecoratorData& d) const
    {
        return JsonObject()
            .set ("version", 2)
            .set ("handleName", d.handleName)
            .set ("type", text (d.type))
            .set ("foregroundColour", colour (d.foregroundColour))
            .set ("backgroundColour", colour (d.backgroundColour));
    }

    juce::var operator() (const ConnectableEditNumberSliderData& d) const
    {
        return JsonObject()
            .set ("version", 2)
            .set ("textStyle", toJson (d.textStyle))
            .set ("editable", d.editable)
            .set ("handleName", d.handleName);
    }

    juce::var operator() (const ConnectableImageComponentData& d) const
    {
        return JsonObject()
            .set ("version", 2)
            .set ("imageType", text (d.imageType))
            .set ("colour", colour (d.colour))
            .set ("image", d.image)
            .set ("numFrames", (int) d.numFrames)
            .set ("handleName", d.handleName);
    }

    juce::var operator() (const ConnectableIndicatorData& d) const
    {
        return JsonObject()
            .set ("version", 1)
            .set ("onImage", d.onImage)
            .set ("offImage", d.offImage)
            .set ("numIndicatorsInGroup", d.numIndicatorsInGroup)
            .set ("indicatorId", d.indicatorId)
            .set ("handleName", d.handleName);
    }

    juce::var operator() (const ConnectableKnobData& d) const
    {
        return JsonObject()
            .set ("version", 2)
            .set ("filmStrip", d.filmStrip)
            .set ("sliderStyle", text (d.sliderStyle))
            .set ("numFrames", d.numFrames)
            .set ("showsTooltip", d.showsTooltip)
            .set ("handleName", d.handleName);
    }

    juce::var operator() (const ConnectableMeterData& d) const
    {
        return JsonObject()
            .set ("version", 3)
            .set ("direction", text (d.direction))
            .set ("invert", d.invert)
            .set ("inactiveImage", d.inactiveImage)
            .set ("peakImage", d.peakImage)
            .set ("rmsImage", d.rmsImage)
            .set ("peakHandle", d.peakHandle)
            .set ("rmsHandle", d.rmsHandle)
            .set ("peakHoldHandle", d.peakHoldHandle)
            .set ("peakHoldSize", (int) d.peakHoldSize)
            .set ("peakHoldColour", colour (d.peakHoldColour));
    }

    juce::var operator() (const TouchConnectableComboBoxData& d) const
    {
        return JsonObject().set ("version", 1).set ("textStyle", toJson (d.textStyle)).set ("handleName", d.handleName);
    }

    juce::var operator() (const TouchConnectableEnvelopeData& d) const
    {
        JsonObject o;
        o.set ("version", 1);
        setEnvelope (o, d);
        return o;
    }

    juce::var operator() (const TouchConnectableEnvelopeOverlayData& d) const
    {
        JsonObject o;
        o.set ("version", 1).set ("actions", overlayActions (d));
        setEnvelope (o, d);
        return o;
    }

    juce::var operator() (const TouchConnectableFocusComponentData& d) const
    {
        return JsonObject()
            .set ("version", 1)
            .set ("backgroundColour", colour (d.backgroundColour))
            .set ("outlineColour", colour (d.outlineColour))
            .set ("backgroundInset", d.backgroundInset)
            .set ("outlineThickness", d.outlineThickness);
    }

    juce::var operator() (const TouchConnectableKnobData& d) const
    {
        return JsonObject()
            .set ("version", 4)
            .set ("knobType", text (d.knobType))
            .set ("filmStrip", d.filmStrip)
            .set ("numFrames", d.numFrames)
            .set ("invert", d.invert)
            .set ("textStyle", toJson (d.textStyle))
            .set ("foregroundImage", d.foregroundImage)
            .set ("backgroundImage", d.backgroundImage)
            .set ("imageScale", d.imageScale)
            .set ("dragOrientation", text (d.dragOrientation))
            .set ("handleName", d.handleName);
    }

    juce::var operator() (const TouchConnectableKnobOverlayData& d) const
    {
        return JsonObject()
            .set ("version", 2)
            .set ("actions", overlayActions (d))
            .set ("overlayType", text (d.overlayType))
            .set ("scaleType", text (d.scaleType))
            .set ("polarityType", text (d.polarityType))
            .set ("showMinusSign", d.showMinusSign)
            .set ("handleName", d.handleName);
    }

    juce::var operator() (const TouchConnectableLabelData& d) const
    {
        return JsonObject()
            .set ("version", 1)
            .set ("textStyle", toJson (d.textStyle))
            .set ("type", text (d.type))
            .set ("text", d.text)
            .set ("handleName", d.handleName);
    }

    juce::var operator() (const TouchConnectableMenuOverlayData& d) const
    {
        return JsonObject()
            .set ("version", 1)
            .set ("actions", overlayActions (d))
            .set ("withNumbers", d.withNumbers)
            .set ("handleName", d.handleName);
    }

    juce::var operator() (const TouchConnectableNumericOverlayData& d) const
    {
        return JsonObject().set ("version", 1).set ("actions", overlayActions (d)).set ("handleName", d.handleName);
    }

    juce::var operator() (const TouchConnectableTextEditorOverlayData& d) const
    {
        return JsonObject().set ("version", 1).set ("actions", overlayActions (d)).set ("handleName", d.handleName);
    }

    juce::var operator() (const TouchConnectableSeparatorComponentData& d) const
    {
        return JsonObject().set ("version", 1).set ("colour", colour (d.colour)).set ("separatorType", (int) d.separatorType);
    }

    juce::var operator() (const TouchConnectableSliderData& d) const
    {
        return JsonObject()
            .set ("version", 3)
            .set ("sliderType", text (d.sliderType))
            .set ("direction", text (d.direction))
            .set ("backgroundColour", colour (d.backgroundColour))
            .set ("outlineColour", colour (d.outlineColour))
            .set ("valueColour", colour (d.valueColour))
            .set ("isBipolar", d.isBipolar)
            .set ("thumbImage", d.thumbImage)
            .set ("thumbTrackVisible", d.thumbTrackVisible)
            .set ("revealedImage", d.revealedImage)
            .set ("handleName", d.handleName);
    }

    juce::var operator() (const CustomComponentData& d) const
    {
        return JsonObject().set ("version", 1).set ("handleName", d.handleName);
    }
};

juce::String fileText (const juce::Identifier& root, const juce::var& value)
{
    return juce::JSON::toString (JsonObject().set (root, value));
}
} // namespace

juce::String justificationText (int flags)
{
    juce::StringArray words;
    const std::pair<int, const char*> table[] { { 1, "left" },
                                                { 2, "right" },
                                                { 4, "horizontallyCentred" },
                                                { 8, "top" },
                                                { 16, "bottom" },
                                                { 32, "verticallyCentred" },
                                                { 64, "horizontallyJustified" } };

    for (const auto& [flag, word] : table)
        if ((flags & flag) != 0)
            words.add (word);

    return words.joinIntoString (" ");
}

juce::String rectangleText (juce::Rectangle<float> r)
{
    return juce::String (r.getX()) + "," + juce::String (r.getY()) + "," + juce::String (r.getWidth()) + ","
           + juce::String (r.getHeight());
}

juce::var toJson (const BoundsData& b)
{
    JsonObject o;
    o.set ("version", 2)
        .set ("acceptsHWFocus", text (b.acceptsHWFocus))
        .set ("showWhenDataModelInvalid", text (b.showWhenDataModelInvalid))
        .set ("whenVisible", text (b.whenVisible))
        .set ("boundsType", text (b.boundsType))
        .set ("additionalInvalidatingHandles", texts (b.additionalInvalidatingHandles));

    if (b.boundsType == BoundsData::Relative)
        o.set ("relativeBounds", b.relativeBounds);
    else
        o.set ("bounds", rectangleText (b.bounds));

    return o;
}

juce::var toJson (const TextStyleData& s)
{
    return JsonObject()
        .set ("version", 1)
        .set ("font", JsonObject()
                          .set ("version", 1)
                          .set ("name", s.font.name)
                          .set ("style", juce::StringArray { "Black", "Bold", "BoldItalic", "Italic", "Light",
                                                             "LightItalic", "Regular", "SemiBold", "SemiBoldItalic",
                                                             "Thin", "ThinItalic" }[s.font.style])
                          .set ("height", s.font.height))
        .set ("colour", colour (s.colour))
        .set ("justification", justificationText (s.justification))
        .set ("case", text (s.textCase));
}

juce::var toJson (const HandleRemapping& r)
{
    std::vector<std::pair<juce::String, juce::var>> entries;

    for (const auto& [from, to] : r.map)
        entries.emplace_back (from, to);

    for (const auto& pattern : r.patterns)
        entries.emplace_back (pattern, "*");

    return JsonObject().set ("version", 1).set ("map", map (entries));
}

juce::var dataToJson (const ComponentData& data)
{
    return std::visit (DataWriter {}, data);
}

juce::var toJson (const ComponentDefinition& d)
{
    const auto& record = recordOf (d.data);
    return JsonObject()
        .set ("version", 2)
        .set ("componentData", JsonObject()
                                   .set ("version", 1)
                                   .set ("name", record.name)
                                   .set ("type", typeNameOf (d.data))
                                   .set ("data", dataToJson (d.data)))
        .set ("handle remapping", toJson (d.handleRemapping))
        .set ("bounds", toJson (d.bounds));
}

juce::var toJson (const CustomComponentDefinition& d)
{
    juce::Array<juce::var> actions, components;

    for (const auto& a : d.actions)
        actions.add (JsonObject()
                         .set ("version", 2)
                         .set ("onAction", text ((CustomComponentData::Actions) a.onAction))
                         .set ("handler", a.handler)
                         .set ("handleName", a.handleName)
                         .set ("additionalData", a.additionalData)
                         .set ("handle remapping", toJson (a.handleRemapping)));

    for (const auto& c : d.components)
        components.add (toJson (c));

    const auto half = [] (juce::Colour c, const juce::String& image)
    { return JsonObject().set ("version", 1).set ("colour", colour (c)).set ("image", image); };

    return JsonObject()
        .set ("version", 2)
        .set ("actions", actions)
        .set ("ignoreMousePresses", d.ignoreMousePresses)
        .set ("disableCoarseDataWheel", d.disableCoarseDataWheel)
        .set ("backgroundData",
              JsonObject()
                  .set ("version", 1)
                  .set ("focussed", half (d.background.focussedColour, d.background.focussedImage))
                  .set ("unfocussed", half (d.background.unfocussedColour, d.background.unfocussedImage)))
        .set ("componentsData", components);
}

juce::var toJson (const ComponentDefinitions& d)
{
    std::vector<std::pair<juce::String, juce::var>> entries;

    for (const auto& [name, definition] : d.localComponentDefinitions)
        entries.emplace_back (name, toJson (definition));

    return JsonObject()
        .set ("version", 2)
        .set ("importFiles", texts (d.importFiles))
        .set ("localComponentDefinitions", map (entries));
}

juce::String definitionsFileText (const ComponentDefinitions& definitions)
{
    return fileText ("componentDefinitions", toJson (definitions));
}

juce::String pageDataFileText (const PageData& page)
{
    juce::Array<juce::var> tabs;

    for (const auto& [index, tab] : page.tabs)
    {
        juce::Array<juce::var> vorel;

        for (const auto& r : tab.vorelBounds)
            vorel.add (r.toString());

        tabs.add (JsonObject()
                      .set ("version", 3)
                      .set ("tabName", tab.tabName)
                      .set ("fnKeyIndex", index.tab)
                      .set ("fnKeySubIndex", index.subTab)
                      .set ("vorelBoundsData", vorel)
                      .set ("componentName", tab.componentName)
                      .set ("initialSize", tab.initialSize.toString())
                      .set ("scale", tab.scale));
    }

    std::vector<std::pair<juce::String, juce::var>> replacements;

    for (const auto& [key, list] : page.replacementStrings)
        replacements.emplace_back (key, texts (list));

    JsonObject info;
    info.set ("version", 1).set ("type", text (page.info.type));

    if (page.info.type == OffsetInfo::PartialDescription)
        info.set ("offset", page.info.offset);

    return fileText ("pageData", JsonObject()
                                     .set ("version", 1)
                                     .set ("componentDefinitions", toJson (page.componentDefinitions))
                                     .set ("replacementStrings", map (replacements))
                                     .set ("info", info)
                                     .set ("tabs", tabs));
}
} // namespace PageJson
