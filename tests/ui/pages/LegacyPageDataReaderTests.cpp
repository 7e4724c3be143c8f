/*
 * Feeds small XML pages to readLegacyPageData and checks the PageData that comes back, or the
 * failure text when a document is refused. The fixture first writes images of known sizes into a
 * folder, because tab sizes and widget bounds are derived from them. The early tests cover which
 * documents are accepted at all, above all those with deep nesting or hidden markup. The later
 * ones follow panels into tabs and definitions, and panel items into widget records.
 */
#include "PageFileFixture.h"

#include "ui/lookandfeel/Fonts.h"

#include <optional>

using namespace vantor::test;
using namespace PageJson;

namespace
{
struct LegacyPageDataReader : PageFileFixture
{
    void SetUp() override
    {
        // The sizes are part of the expected results: 200 x 100 and 200 x 300 backgrounds stack to
        // a height of 400, and the 100 x 1000 strip splits into ten frames of 100 x 100.
        writeImage ("bg.png", 200, 100);
        writeImage ("tall.png", 200, 300);
        writeImage ("strip.png", 100, 1000);
        writeImage ("on.png", 20, 10);
        writeImage ("off.png", 20, 10);
    }

    void writeImage (const juce::String& name, int w, int h)
    {
        juce::Image image (juce::Image::RGB, w, h, true);
        juce::MemoryOutputStream out;
        juce::PNGImageFormat().writeImageToStream (image, out);
        folder.file (name).replaceWithData (out.getData(), out.getDataSize());
    }

    // The folder passed along is the one the fixture wrote its images to, so a panel can name them
    // without a path.
    PageData readXml (const juce::String& panels)
    {
        return readLegacyPageData (write ("page.xml", "<Page><Panels>" + panels + "</Panels></Page>"), folder.path());
    }

    // Uses at, so a missing definition throws and fails the test, where operator[] could not be
    // used on a const map. The reference is valid only while the page lives.
    const CustomComponentDefinition& definition (const PageData& page, const juce::String& name)
    {
        return page.componentDefinitions.localComponentDefinitions.at (name);
    }
};

// The background can be replaced because a panel takes its size from that image, and a panel whose
// image cannot be used yields no tab.
juce::String panel (const juce::String& attributes, const juce::String& children,
                    const juce::String& background = "bg.png")
{
    return "<Panel " + attributes + "><Background>" + background + "</Background>" + children + "</Panel>";
}
} // namespace

TEST_F (LegacyPageDataReader, DocumentsWithoutPanelsAreInvalid)
{
    // Three different causes share one message: well-formed XML without a Panels element, text
    // that is not XML, and a file that does not exist.
    EXPECT_EQ (failureOf ([&] { readLegacyPageData (write ("a.xml", "<Page/>"), folder.path()); }),
               "XML file is invalid");
    EXPECT_EQ (failureOf ([&] { readLegacyPageData (write ("b.xml", "not xml"), folder.path()); }),
               "XML file is invalid");
    EXPECT_EQ (failureOf ([&] { readLegacyPageData (folder.file ("absent.xml"), folder.path()); }),
               "XML file is invalid");

    // A Panels element with nothing in it is valid and gives an empty page, unlike a document that
    // lacks the element.
    const auto empty = readXml ("");
    EXPECT_TRUE (empty.tabs.empty());
    EXPECT_TRUE (empty.componentDefinitions.localComponentDefinitions.empty());
}

TEST_F (LegacyPageDataReader, DeeplyNestedDocumentsAreRefusedBeforeParsing)
{
    std::string text;

    // The tags are never closed, so the depth reaches 100000. A parser that recurses once per
    // element could run out of stack, so the refusal has to come before it starts.
    for (int i = 0; i < 100000; ++i)
        text += "<a>";

    EXPECT_EQ (failureOf ([&] { readLegacyPageData (write ("deep.xml", juce::String (text)), folder.path()); }),
               "XML file is invalid");
}

TEST_F (LegacyPageDataReader, NestingHiddenFromASimpleTagCountIsStillRefused)
{
    const auto levels = [] (const std::string& level)
    {
        std::string text;
        for (int i = 0; i < 50000; ++i)
            text += level;
        return text;
    };

    // Each level opens an element the parser recurses into, while a count of "<" against "</" and "/>"
    // sees every level closed again.
    struct Case
    {
        const char* what;
        std::string text;
    };
    // In the first case, each <a x="/>"> adds one for its "<" and takes one off for the quoted
    // "/>", so a simple count stays at 0 while the real depth grows to 50000. The last case is
    // short and flat, but its entity refers to itself, so expanding it would never end.
    const std::vector<Case> cases {
        { "a quoted \"/>\" in every tag", levels ("<a x=\"/>\">") },
        { "a comment holding \"/>\"", levels ("<a><!-- /> -->") },
        { "a CDATA section holding \"/>\"", levels ("<a><![CDATA[ /> ]]>") },
        { "a processing instruction holding \"/>\"", levels ("<a><?p /> ?>") },
        { "a comment between attributes", levels ("<a <!-- /> --> >") },
        { "a closing tag the parser reads as part of a reference", "<r>" + levels ("<a>&q</a>;") },
        { "a document type declaration", "<!DOCTYPE r [<!ENTITY e \"&e;\">]><r>&e;</r>" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (failureOf ([&] { readLegacyPageData (write ("deep.xml", juce::String (c.text)), folder.path()); }),
                   "XML file is invalid")
            << c.what;
}

TEST_F (LegacyPageDataReader, CommentsSectionsInstructionsAndQuotedMarkupAreRead)
{
    // The counterpart to the refusals above: comments, a quoted attribute, instructions and a
    // CDATA section all contain "/>" or tag-like text, yet the page is well formed and must be
    // read.
    const auto text = "<?xml version=\"1.0\"?>\n<!-- written /> by hand -->\n<Page note='a > b /> c'><?editor x/>?>"
                      "<Panels><!-- <Panel> -->"
                      + panel ("number=\"1\" name=\"A &amp; B &#65;&#x42;\"", "<![CDATA[</Panel> />]]>")
                      + "</Panels></Page>";
    const auto page = readLegacyPageData (write ("page.xml", text), folder.path());
    ASSERT_EQ (page.tabs.size(), 1u);
    // &amp; gives "&", while &#65; and &#x42; are the decimal and hexadecimal codes for "A" and
    // "B".
    EXPECT_EQ (page.tabs.begin()->second.tabName, "A & B AB");
}

// A processing instruction inside an element, then text: JUCE's parser went round for ever on this page.
TEST_F (LegacyPageDataReader, MarkupTheParserCouldNotFinishIsRefused)
{
    const juce::String endless ("<Page><Panels><a><?x?>b</a></Panels></Page>");
    EXPECT_EQ (failureOf ([&] { readLegacyPageData (write ("endless.xml", endless), folder.path()); }),
               "XML file is invalid");
}

TEST_F (LegacyPageDataReader, PanelNumbersAndSubNumbers)
{
    // Numbers 0 and 33 lie just outside the accepted 1 to 32, and the panels with a missing image
    // or one outside the folder are dropped too. The accepted panels have different X offsets,
    // since panels that share one would be stacked into a single tab. In the last panel,
    // subtracting 1 from the smallest int would overflow, so it must be rejected before that.
    const auto page = readXml (panel ("number=\"0\" name=\"a\"", "") + panel ("number=\"33\" name=\"b\"", "")
                               + panel ("number=\"5\" name=\"c\"", "", "missing.png")
                               + panel ("number=\"4\" name=\"d\"", "", "../bg.png")
                               + panel ("number=\"32\" name=\"e\"", "<XOffset>1</XOffset>")
                               + panel ("number=\"1\" subnumber=\"9\" name=\"f\"", "<XOffset>2</XOffset>")
                               + panel ("number=\"1\" subnumber=\"0\" name=\"g\"", "<XOffset>3</XOffset>")
                               + panel ("number=\"2\"", "<XOffset>4</XOffset>")
                               + panel ("number=\"-2147483648\" subnumber=\"-2147483648\"", "<XOffset>5</XOffset>"));

    ASSERT_EQ (page.tabs.size(), 4u);
    // Tab indices start at zero, so number 32 becomes 31, and a panel without a subnumber gets 0
    // as its second index.
    EXPECT_EQ (page.tabs.at ({ 31, 0 }).tabName, "e");
    // Subnumber 9 would be index 8 but is held at 3, while subnumber 0 in the next line gives -1.
    EXPECT_EQ (page.tabs.at ({ 0, 3 }).tabName, "f");
    EXPECT_EQ (page.tabs.at ({ 0, -1 }).tabName, "g");
    // A panel without a name is called after its number and subnumber, both counted from one.
    EXPECT_EQ (page.tabs.at ({ 1, 0 }).tabName, "Panel 2,1");
    EXPECT_EQ (page.componentDefinitions.localComponentDefinitions.count ("Panel 2,1 (inner)"), 1u);
    EXPECT_EQ (page.tabs.at ({ 1, 0 }).initialSize, juce::Rectangle<int> (0, 0, 200, 100));
}

TEST_F (LegacyPageDataReader, PanelsSharingAnOffsetStackInOneTab)
{
    const auto page = readXml (
        panel ("number=\"1\" name=\"Top\"", "<XOffset>0</XOffset><YOffset>0</YOffset>")
        + panel ("number=\"2\" name=\"Bottom\"", "<XOffset>0</XOffset><YOffset>100</YOffset>", "tall.png")
        + panel ("number=\"3\" name=\"Top\"", "<XOffset>200</XOffset>"));

    ASSERT_EQ (page.tabs.size(), 2u);
    const auto& outer = definition (page, "Top");
    ASSERT_EQ (outer.components.size(), 2u);
    // The second panel keeps its Y offset of 100 and takes 200 x 300 from its own background.
    EXPECT_EQ (outer.components[1].bounds.bounds, juce::Rectangle<float> (0, 100, 200, 300));
    EXPECT_EQ (outer.components[1].bounds.acceptsHWFocus, BoundsData::No);
    EXPECT_EQ (std::get<CustomComponentData> (outer.components[1].data).type, "Bottom (inner)");

    // The stacked tab needs 100 + 300 = 400. The other tab has a background only 100 high but is
    // given the same height.
    for (const auto& [index, tab] : page.tabs)
        EXPECT_EQ (tab.initialSize.getHeight(), 400);

    // "Top" is already taken by the first panel, so the later definition gets an asterisk. For the
    // inner definition it goes at the very end, after "(inner)".
    EXPECT_EQ (page.tabs.at ({ 2, 0 }).componentName, "Top*");
    EXPECT_EQ (definition (page, "Top (inner)*").background.unfocussedImage, "bg.png");
}

TEST_F (LegacyPageDataReader, ItemsBecomeMouseWidgetRecords)
{
    // Valid items are mixed with ones that must be dropped: a knob with zero frames, parameters
    // 4096 and -1, which lie just outside 0 to 4095, and a radio group of two billion buttons.
    const auto items =
        "<Knob "
        "name=\"k\"><Parameter>7</Parameter><XPos>50</XPos><YPos>50</YPos><Image>strip.png</Image><NumFrames>10</"
        "NumFrames></Knob>"
        "<Knob name=\"zero\"><Image>strip.png</Image><NumFrames>0</NumFrames></Knob>"
        "<Knob name=\"high\"><Parameter>4096</Parameter><Image>strip.png</Image><NumFrames>10</NumFrames></Knob>"
        "<Knob name=\"low\"><Parameter>-1</Parameter><Image>strip.png</Image><NumFrames>10</NumFrames></Knob>"
        "<RadioGroup "
        "name=\"r\"><YPos>100</YPos><Image>off.png</Image><ImageSelected>on.png</ImageSelected><NumItems>3</"
        "NumItems><ItemDistance>20</ItemDistance></RadioGroup>"
        "<RadioGroup "
        "name=\"huge\"><Image>off.png</Image><ImageSelected>on.png</ImageSelected><NumItems>2000000000</NumItems></"
        "RadioGroup>"
        "<Button "
        "name=\"b\"><Parameter>4095</Parameter><Image>off.png</Image><ImageSelected>on.png</ImageSelected></Button>"
        "<ComboBox "
        "name=\"c\"><Parameter>3</Parameter><Item>A</Item><Item/><Item>B</Item><Width>80</Width><Height>20</Height>"
        "<TextJustify>centred left</TextJustify><TextStyle>Medium</TextStyle><TextColor>ff00ff00</TextColor></ComboBox>"
        "<ComboBox name=\"d\"><Parameter>4</Parameter><Item>X</Item><Dynamic/></ComboBox>"
        "<Slider name=\"s\"><TextJustify>Centred</TextJustify><TextStyle>Black</TextStyle></Slider>";

    const auto page = readXml (panel ("number=\"1\" name=\"P\"", items));
    const auto& inner = definition (page, "P (inner)");

    // Knobs first, then buttons, radio groups, combo boxes, sliders.
    ASSERT_EQ (inner.components.size(), 1u + 1u + 3u + 2u + 1u);

    const auto& knob = std::get<ConnectableKnobData> (inner.components[0].data);
    EXPECT_EQ (knob.handleName, "Parameter 7");
    EXPECT_EQ (knob.numFrames, 10);
    EXPECT_TRUE (knob.showsTooltip);
    // A knob's position is its centre: a frame is 1000 / 10 = 100 high, so a 100 x 100 knob
    // centred on (50, 50) starts at (0, 0).
    EXPECT_EQ (inner.components[0].bounds.bounds, juce::Rectangle<float> (0, 0, 100, 100));

    EXPECT_EQ (std::get<ConnectableButtonData> (inner.components[1].data).handleName, "Parameter 4095");

    for (int i = 0; i < 3; ++i)
    {
        // The buttons of a group share one handle, "Parameter 0" as none is given, and differ by
        // buttonId. Their tops are at 100, 120 and 140.
        const auto& radio = inner.components[(size_t) (2 + i)];
        EXPECT_EQ (std::get<ConnectableButtonData> (radio.data).buttonId, i);
        EXPECT_EQ (std::get<ConnectableButtonData> (radio.data).handleName, "Parameter 0");
        EXPECT_EQ (radio.bounds.bounds.getY(), 100.0f + 20.0f * (float) i);
    }

    const auto& combo = std::get<ConnectableComboBoxData> (inner.components[5].data);
    EXPECT_EQ (combo.style, ExtendedComboBoxStyle::outlined);
    EXPECT_EQ (combo.textStyle.justification, juce::Justification::centredLeft);
    EXPECT_EQ (combo.textStyle.font.style, Fonts::SemiBold);
    EXPECT_EQ (combo.textStyle.colour, juce::Colour (0xff00ff00));
    // The combo box height is converted from 12 points, whereas the slider below expects 12.5
    // directly.
    EXPECT_NEAR (combo.textStyle.font.height, Fonts::robotoHeightForPoints (12.0f), 1.0e-4f);
    // The empty Item is skipped. The combo box marked Dynamic gets no replacement strings, even
    // though it lists an item.
    EXPECT_EQ (page.replacementStrings.at ("Parameter 3"), (std::vector<juce::String> { "A", "B" }));
    EXPECT_EQ (page.replacementStrings.count ("Parameter 4"), 0u);

    const auto& slider = std::get<ConnectableEditNumberSliderData> (inner.components[7].data);
    EXPECT_EQ (slider.textStyle.justification, juce::Justification::centredLeft);
    EXPECT_EQ (slider.textStyle.font.style, Fonts::SemiBold);
    EXPECT_NEAR (slider.textStyle.font.height, 12.5f, 1.0e-4f);
}
