// Page data in the older XML form: panels of pictures with knobs, buttons, radio groups, combo boxes and
// number sliders placed by pixel position and bound to plug-in parameters by number.
#include "ui/pages/PageData.h"

#include "platform/XmlMarkupCheck.h"

#include "ui/lookandfeel/Fonts.h"
#include "ui/lookandfeel/ImageDecoding.h"
#include "ui/lookandfeel/Palette.h"
#include "ui/pages/PageExceptions.h"
#include "ui/pages/PathConfinement.h"
#include "ui/pages/TextForms.h"
#include "ui/widgets/EditNumberSliderFont.h"

#include <cmath>
#include <limits>

namespace
{
// Inclusive: parameter numbers 0 to 4095 are accepted, and an item bound to another number is left
// out.
constexpr int maximumParameter = 4095;
// A radio group creates one component per item, so this bounds how many components a single
// element can add to the page.
constexpr int maximumRadioItems = 1024;
constexpr int maximumNesting = 256;
constexpr juce::int64 maximumDocumentSize = 16 * 1024 * 1024;

// For a document that is unusable as a whole. A panel without a loadable background, or an item
// with a parameter out of range, is skipped instead, and the rest of the page still loads.
[[noreturn]] void invalid()
{
    throw PageDataException ("XML file is invalid");
}

int clampToInt (juce::int64 value)
{
    return (int) std::clamp<juce::int64> (value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
}

juce::String childText (const juce::XmlElement& element, const char* tag)
{
    if (const auto* child = element.getChildByName (tag))
        return child->getAllSubText();

    return {};
}

int childInt (const juce::XmlElement& element, const char* tag)
{
    return integerFromText (childText (element, tag));
}

// The text is read as hexadecimal alpha, red, green and blue, so "ff102030" is an opaque colour.
// Empty text, which is also what childText gives for an absent tag, selects the palette colour.
juce::Colour colourOrPaletteDefault (const juce::String& text)
{
    if (text.isEmpty())
        return Palette::getColour (9);

    return juce::Colour ((juce::uint32) text.getHexValue32());
}

// An empty name, or one that resolveConfined does not resolve within the folder, gives a null
// image. Callers test isValid() and so treat these cases like a picture that failed to load.
juce::Image loadImage (const juce::File& folder, const juce::String& name)
{
    if (name.isEmpty())
        return {};

    if (const auto file = resolveConfined (folder, folder, name))
        return ImageDecoding::getCachedFromFile (*file);

    return {};
}

// The values that the item kinds have in common, read once per element before readItem looks at
// the kind. A tag that a kind does not use is simply read as absent.
struct LegacyItemAttributes
{
    juce::String name;
    int x = 0;
    int y = 0;
    juce::String handleName;
    bool parameterValid = false;
    juce::Colour textColour;
    int textSize = 0;
    juce::String textStyle;
    juce::String justification;

    explicit LegacyItemAttributes (const juce::XmlElement& item)
        : name (item.getStringAttribute ("name")),
          x (childInt (item, "XPos")),
          y (childInt (item, "YPos")),
          textColour (colourOrPaletteDefault (childText (item, "TextColor"))),
          textSize (childInt (item, "TextSize")),
          textStyle (childText (item, "TextStyle")),
          justification (childText (item, "TextJustify"))
    {
        // The number becomes the handle name as it stands, so 12 gives "Parameter 12". The range
        // check only sets a flag, because a constructor cannot skip the item; readItem does that.
        const auto parameter = childInt (item, "Parameter");
        handleName = "Parameter " + juce::String (parameter);
        parameterValid = parameter >= 0 && parameter <= maximumParameter;

        static const juce::StringArray keptStyles { "Bold",    "BoldItalic", "Italic",         "Light", "LightItalic",
                                                    "Regular", "SemiBold",   "SemiBoldItalic", "Thin",  "ThinItalic" };
        // The comparison is case-sensitive, and an absent style counts as unknown, so "bold" and
        // empty text both become "SemiBold".
        if (! keptStyles.contains (textStyle))
            textStyle = "SemiBold";
    }
};

// Looks for lower-case words anywhere in the text, and the order of the tests settles
// combinations: "centred" first, then "top", "bottom", "left" and "right". "bottom left" thus
// gives bottomLeft, and text with none of the words, including empty text, gives centredLeft.
int legacyJustification (const juce::String& text)
{
    using J = juce::Justification;
    const bool centred = text.contains ("centred"), top = text.contains ("top"), bottom = text.contains ("bottom");
    const bool left = text.contains ("left"), right = text.contains ("right");

    if (centred)
    {
        if (top)
            return J::centredTop;
        if (bottom)
            return J::centredBottom;
        if (left)
            return J::centredLeft;
        if (right)
            return J::centredRight;
        return J::centred;
    }

    if (top)
        return left ? J::topLeft : (right ? J::topRight : J::top);

    if (bottom)
        return left ? J::bottomLeft : (right ? J::bottomRight : J::bottom);

    if (left)
        return J::left;

    if (right)
        return J::right;

    return J::centredLeft;
}

// Sizes are in points and are converted to a Roboto font height here. A text size of 0 means that
// none was set and takes `fallbackPoints`, so callers must pass points, not a height.
TextStyleData legacyTextStyle (const LegacyItemAttributes& item, float fallbackPoints)
{
    TextStyleData style;
    style.font.name = "Roboto";
    style.font.style = Fonts::styleFromName (item.textStyle);
    style.font.height = Fonts::robotoHeightForPoints (item.textSize != 0 ? (float) item.textSize : fallbackPoints);
    style.colour = item.textColour;
    style.justification = legacyJustification (item.justification);
    style.textCase = TextStyleData::Original;
    return style;
}

// Bounds arrive as doubles so that callers can add and multiply 32-bit positions without integer
// overflow; they are narrowed to float only here, saturating.
ComponentDefinition itemComponent (ComponentData data, juce::Rectangle<double> bounds)
{
    ComponentDefinition component;
    component.data = std::move (data);
    component.bounds.bounds = { toFloatSaturating (bounds.getX()), toFloatSaturating (bounds.getY()),
                                toFloatSaturating (bounds.getWidth()), toFloatSaturating (bounds.getHeight()) };
    return component;
}

template <typename Record>
Record namedRecord (const LegacyItemAttributes& item)
{
    Record record;
    record.name = item.name;
    record.handleName = item.handleName;
    return record;
}

// Turns each accepted panel into an inner component and places it in an outer component, one per
// distinct XOffset, which a tab shows. Panels with the same XOffset therefore share a tab and are
// set apart by their YOffset. The page is held by reference and must outlive the reader.
class PanelReader
{
public:
    PanelReader (PageData& pageToFill, const juce::File& imageFolder) : page (pageToFill), folder (imageFolder) {}

    void readPanels (const juce::XmlElement& panels)
    {
        // Must be read before the panels, since readPanel copies it into every definition it
        // makes.
        backgroundColour = colourOrPaletteDefault (childText (panels, "BackgroundColor"));

        for (const auto* panel : panels.getChildWithTagNameIterator ("Panel"))
            readPanel (*panel);

        // Only after the last panel is the greatest lower edge known. All tabs get that same
        // height, replacing the image height they started with.
        for (auto& [index, tab] : page.tabs)
            tab.initialSize.setHeight (clampToInt (maximumHeight));
    }

private:
    CustomComponentDefinitionMap& definitions() { return page.componentDefinitions.localComponentDefinitions; }

    // Appends "*" until no definition has the name: with "Main" taken, the next one becomes
    // "Main*", then "Main**". Without this a second panel of the same name would overwrite the
    // first one's definition.
    juce::String unusedName (juce::String name)
    {
        while (definitions().count (name) != 0)
            name << "*";

        return name;
    }

    void readPanel (const juce::XmlElement& panel)
    {
        // Numbers count from 1 in the document and from 0 here. A missing number becomes -1 and is
        // refused below, while a subnumber above 4 is lowered to 4. The subtraction is done in 64
        // bits, so the smallest int does not overflow.
        const auto index = (juce::int64) integerFromText (panel.getStringAttribute ("number", "0")) - 1;
        const auto sub = std::min<juce::int64> (
            (juce::int64) integerFromText (panel.getStringAttribute ("subnumber", "1")) - 1, 3);

        auto panelName = panel.getStringAttribute ("name");

        // Uses the capped, 1-based numbers: number 3 with subnumber 7 gives "Panel 3,4".
        if (panelName.isEmpty())
            panelName = "Panel " + juce::String (index + 1) + "," + juce::String (sub + 1);

        const auto xOffset = childInt (panel, "XOffset");
        const auto yOffset = childInt (panel, "YOffset");
        const auto background = childText (panel, "Background");
        const auto backgroundSelected = childText (panel, "BackgroundSelected");
        const auto image = loadImage (folder, background);

        // The image also supplies the panel's size, so a panel without one cannot be placed.
        // Returning here leaves no trace of it in the tabs or definitions.
        if (index < 0 || index > 31 || ! image.isValid())
            return;

        auto componentName = unusedName (panelName);

        // The first panel at an offset names the tab and sets its width. If another offset already
        // used the same number and subnumber, the later tab takes its place.
        if (tabNameByOffset.count (xOffset) == 0)
        {
            tabNameByOffset[xOffset] = componentName;
            PageTab tab;
            tab.componentName = componentName;
            tab.initialSize = { 0, 0, image.getWidth(), image.getHeight() };
            tab.tabName = panelName;
            tab.scale = 1.0f;
            page.tabs.insert_or_assign (TabIndex { (int) index, clampToInt (sub) }, std::move (tab));
        }

        // A further panel at a known offset gives up the name made for it above and joins the
        // first panel's outer component.
        componentName = tabNameByOffset[xOffset];
        maximumHeight = std::max (maximumHeight, (juce::int64) yOffset + image.getHeight());

        auto& outer = definitions()[componentName];
        outer.background = { backgroundColour, {}, backgroundColour, {} };

        const auto innerName = unusedName (panelName + " (inner)");

        ComponentDefinition placement;
        CustomComponentData instance (innerName);
        instance.name = panelName;
        instance.handleName = "Invalid";
        placement.data = std::move (instance);
        // The horizontal position is 0 because XOffset has already chosen the tab; only YOffset
        // moves the panel within it.
        placement.bounds.bounds = { 0.0f, (float) yOffset, (float) image.getWidth(), (float) image.getHeight() };
        placement.bounds.acceptsHWFocus = BoundsData::No;
        outer.components.push_back (std::move (placement));

        CustomComponentDefinition inner;
        inner.background = { backgroundColour, backgroundSelected, backgroundColour, background };

        // Components are added kind by kind in this order, and in document order only within a
        // kind.
        for (const char* kind : { "Knob", "Button", "RadioGroup", "ComboBox", "Slider" })
            for (const auto* item : panel.getChildWithTagNameIterator (kind))
                readItem (juce::String (kind), *item, inner.components);

        // Stored under the name that the placement in the outer component already refers to.
        definitions().insert_or_assign (innerName, std::move (inner));
    }

    void readItem (const juce::String& kind, const juce::XmlElement& element, std::vector<ComponentDefinition>& out)
    {
        const LegacyItemAttributes item (element);

        if (! item.parameterValid)
            return;

        const double x = item.x, y = item.y;

        if (kind == "Knob")
        {
            const auto imageName = childText (element, "Image");
            const auto numFrames = childInt (element, "NumFrames");
            const auto image = loadImage (folder, imageName);

            if (! image.isValid() || numFrames == 0)
                return;

            // A knob's position is its centre, and its picture is a strip of frames stacked
            // vertically. A 64 x 6400 image with 100 frames gives a 64 x 64 knob, which at XPos
            // 100 starts at 68. A negative frame count yields height 0.
            auto record = namedRecord<ConnectableKnobData> (item);
            record.filmStrip = imageName;
            record.numFrames = numFrames;
            record.showsTooltip = childText (element, "Tooltip") != "False";
            record.sliderStyle = ConnectableKnobData::Vertical;

            const int width = image.getWidth();
            const int frameHeight = std::max (0, image.getHeight() / numFrames);
            out.push_back (itemComponent (std::move (record),
                                          { x - width / 2, y - frameHeight / 2, (double) width, (double) frameHeight }));
        }
        else if (kind == "Button" || kind == "RadioGroup")
        {
            const auto offName = childText (element, "Image");
            const auto onName = childText (element, "ImageSelected");
            const auto offImage = loadImage (folder, offName);
            const auto onImage = loadImage (folder, onName);

            if (! offImage.isValid() || ! onImage.isValid())
                return;

            const bool radio = kind == "RadioGroup";
            const auto numItems = radio ? childInt (element, "NumItems") : 1;
            const auto distance = radio ? (double) childInt (element, "ItemDistance") : 0.0;

            if (numItems <= 0 || numItems > maximumRadioItems)
                return;

            // Every item of a group has the same handle name and differs by its id, counted from
            // 0. With YPos 100 and distance 20, three items stand at 100, 120 and 140. A plain
            // button runs through once, with id 1.
            for (int i = 0; i < numItems; ++i)
            {
                auto record = namedRecord<ConnectableButtonData> (item);
                record.onImage = onName;
                record.offImage = offName;
                record.numButtonsInGroup = numItems;
                record.buttonId = radio ? i : 1;
                out.push_back (itemComponent (std::move (record), { x, y + i * distance, (double) onImage.getWidth(),
                                                                    (double) onImage.getHeight() }));
            }
        }
        else if (kind == "ComboBox")
        {
            auto record = namedRecord<ConnectableComboBoxData> (item);
            record.style = ExtendedComboBoxStyle::outlined;
            record.backgroundColour = juce::Colour();
            record.gap = 0;
            record.textStyle = legacyTextStyle (item, 12.0f);

            // A "Dynamic" tag leaves the parameter's replacement strings untouched. Otherwise the
            // non-empty items become its list, even if there are none, and a later combo box on
            // the same parameter replaces that list.
            if (element.getChildByName ("Dynamic") == nullptr)
            {
                std::vector<juce::String> texts;

                for (const auto* entry : element.getChildWithTagNameIterator ("Item"))
                    if (const auto text = entry->getAllSubText(); text.isNotEmpty())
                        texts.push_back (text);

                page.replacementStrings.insert_or_assign (item.handleName, std::move (texts));
            }

            out.push_back (itemComponent (std::move (record), { x, y, (double) childInt (element, "Width"),
                                                                (double) childInt (element, "Height") }));
        }
        else if (kind == "Slider")
        {
            auto record = namedRecord<ConnectableEditNumberSliderData> (item);
            record.editable = false;
            // The default is a font height, so it is converted to points, the unit legacyTextStyle
            // expects.
            record.textStyle = legacyTextStyle (item, editNumberSliderFontHeight * Fonts::robotoHeightToPoints());
            out.push_back (itemComponent (std::move (record), { x, y, (double) childInt (element, "Width"),
                                                                (double) childInt (element, "Height") }));
        }
    }

    PageData& page;
    juce::File folder;
    juce::Colour backgroundColour;
    // Greatest YOffset plus image height over all accepted panels, in 64 bits so that the sum
    // cannot overflow.
    juce::int64 maximumHeight = 0;
    // Maps an XOffset to the name of the outer component that collects the panels there.
    std::map<int, juce::String> tabNameByOffset;
};
} // namespace

PageData readLegacyPageData (const juce::File& path, const juce::File& folder)
{
    // Read on the thread that constructs the plug-in, which is not always the message thread: nothing here
    // needs the message manager's lock, and taking it there could deadlock with a waiting message thread.
    if (! path.existsAsFile() || path.getSize() > maximumDocumentSize)
        invalid();

    const auto text = path.loadFileAsString();

    // The parser recurses once per level of nesting, and some markup it never finishes: such a document is
    // refused before it sees it.
    const auto document = parseCheckedXml (text, maximumNesting);

    if (document == nullptr)
        invalid();

    const auto* panels = document->getChildByName ("Panels");

    if (panels == nullptr)
        invalid();

    PageData page;
    PanelReader (page, folder).readPanels (*panels);
    // The records keep picture names as written in the document, so the page carries the folder
    // they are relative to.
    page.componentDefinitions.baseFolder = folder;
    return page;
}
