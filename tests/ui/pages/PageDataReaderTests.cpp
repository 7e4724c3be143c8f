/*
 * Feeds page-data texts to the reader and checks the PageData or the failure that comes out. Texts
 * are made either from a PageData by pageDataFileText, for the round trip, or from a small JSON
 * object that a test alters in one place and passes through pageText. The altered objects show
 * which fields are optional, which defaults fill in, who wins when keys repeat and how tabs with
 * inline definitions get their names. Where failures are compared by text, a changed message
 * breaks the test.
 */
#include "PageFileFixture.h"

#include "ui/pages/JsonArchive.h"
#include "ui/pages/PageExceptions.h"

using namespace vantor::test;
using namespace PageJson;

namespace
{
// A page-data text with one version-3 tab, built from parts that tests replace.
juce::var pageObject()
{
    // Parsed anew on each call. A juce::var shares its object when copied, so altering one object
    // for several cases would carry changes from one to the next.
    return json (R"({
        "version": 1,
        "componentDefinitions": {"version": 2, "importFiles": [], "localComponentDefinitions": []},
        "replacementStrings": [{"key": "Parameter 1", "value": ["Off", "On"]}],
        "info": {"version": 1, "type": "CompleteDescription"},
        "tabs": [{"version": 3, "tabName": "Main", "fnKeyIndex": 0, "fnKeySubIndex": 0, "vorelBoundsData": ["1 2 3 4"],
                  "componentName": "Main", "initialSize": "0 0 1280 628", "scale": 1.0}]
    })");
}

// Puts the page under the "pageData" key, which the reader requires at the top of the file.
juce::String pageText (const juce::var& page)
{
    return juce::JSON::toString (JsonObject().set ("pageData", page));
}

// A tab that carries its definition itself and has no componentName, initialSize or scale, so the
// reader has to invent a name and fill in the defaults.
juce::var inlineTab (const char* name, int index, int version = 1)
{
    auto tab = json (R"({"fnKeySubIndex": 0, "vorelBoundsData": []})");
    tab.getDynamicObject()->setProperty ("version", version);
    tab.getDynamicObject()->setProperty ("tabName", name);
    tab.getDynamicObject()->setProperty ("fnKeyIndex", index);
    tab.getDynamicObject()->setProperty ("componentDefinition", toJson (CustomComponentDefinition()));
    return tab;
}
} // namespace

using PageDataReader = PageFileFixture;

TEST_F (PageDataReader, AVersionThreePageRoundTrips)
{
    PageData page;
    page.componentDefinitions.localComponentDefinitions.emplace ("Main", CustomComponentDefinition {});
    page.replacementStrings["Parameter 2"] = { "A", "B", "C" };
    page.info = { OffsetInfo::PartialDescription, 16 };
    // The scale is not 1 and the bounds are not empty, so a field lost on the way cannot be
    // mistaken for its default.
    PageTab tab { "Main", { 0, 0, 1280, 628 }, { { 1, 2, 3, 4 } }, "Main", 1.5f };
    page.tabs[{ 0, 0 }] = tab;
    // The two indices differ, so swapping them on writing or reading would make the lookup of { 2,
    // 1 } fail.
    page.tabs[{ 2, 1 }] = tab;

    const auto read = readPage (pageDataFileText (page));

    // The base folder is not part of the text; it comes from where the file lies, and relative
    // imports depend on it.
    EXPECT_EQ (read.componentDefinitions.baseFolder, folder.path());
    EXPECT_EQ (read.replacementStrings, page.replacementStrings);
    EXPECT_EQ (read.info.type, OffsetInfo::PartialDescription);
    EXPECT_EQ (read.info.offset, 16);
    ASSERT_EQ (read.tabs.size(), 2u);
    const auto& readTab = read.tabs.at ({ 2, 1 });
    EXPECT_EQ (readTab.componentName, "Main");
    EXPECT_EQ (readTab.initialSize, tab.initialSize);
    EXPECT_EQ (readTab.vorelBounds, tab.vorelBounds);
    EXPECT_EQ (readTab.scale, 1.5f);
}

TEST_F (PageDataReader, ReplacementStringsAreOptionalButNotAnObject)
{
    auto absent = pageObject();
    absent.getDynamicObject()->removeProperty ("replacementStrings");
    EXPECT_TRUE (readPage (pageText (absent)).replacementStrings.empty());

    // A plain number is read as an empty list, whereas an object is an error.
    auto number = pageObject();
    number.getDynamicObject()->setProperty ("replacementStrings", 5);
    EXPECT_TRUE (readPage (pageText (number)).replacementStrings.empty());

    auto object = pageObject();
    object.getDynamicObject()->setProperty ("replacementStrings", json (R"({"a": 1})"));
    EXPECT_THROW (readPage (pageText (object)), cereal::Exception);

    auto repeated = pageObject();
    repeated.getDynamicObject()->setProperty (
        "replacementStrings", json (R"([{"key": "k", "value": ["first"]}, {"key": "k", "value": ["second"]}])"));
    // The first entry of a repeated key is kept. Tabs do the opposite: there the later one
    // replaces the earlier.
    EXPECT_EQ (readPage (pageText (repeated)).replacementStrings.at ("k"), std::vector<juce::String> { "first" });
}

TEST_F (PageDataReader, InfoTypesAndOffsets)
{
    auto unknown = pageObject();
    // An unknown type falls back to CompleteDescription, and its offset is dropped: 3 is in the
    // text, 0 comes out.
    unknown.getDynamicObject()->setProperty ("info", json (R"({"version": 1, "type": "Partial", "offset": 3})"));
    const auto read = readPage (pageText (unknown));
    EXPECT_EQ (read.info.type, OffsetInfo::CompleteDescription);
    EXPECT_EQ (read.info.offset, 0);

    auto partial = pageObject();
    // For PartialDescription the offset is mandatory, so leaving it out is an error and not a
    // silent 0.
    partial.getDynamicObject()->setProperty ("info", json (R"({"version": 1, "type": "PartialDescription"})"));
    EXPECT_NE (failureOf ([&] { readPage (pageText (partial)); }).find ("provided NVP (offset) not found"),
               std::string::npos);
}

TEST_F (PageDataReader, InlineTabDefinitionsAreNamedWithoutClashing)
{
    auto page = pageObject();
    page.getDynamicObject()->setProperty (
        "componentDefinitions",
        json (R"({"version": 2, "importFiles": [], "localComponentDefinitions": [{"key": "Main", "value": {"version": 1,
                  "actions": [], "ignoreMousePresses": false, "componentsData": [],
                  "backgroundData": {"version": 1, "focussed": {"version": 1, "colour": "", "image": ""},
                                     "unfocussed": {"version": 1, "colour": "", "image": ""}}}}]})"));
    // Three unnamed tabs compete for "tab", and the fourth wants "Main", which the page's own
    // definitions already use. A taken name gets a star appended until it is free. The second tab
    // has version 0, which takes the same path as version 1.
    page.getDynamicObject()->setProperty ("tabs", juce::Array<juce::var> { inlineTab ("", 0), inlineTab ("", 1, 0),
                                                                           inlineTab ("", 2), inlineTab ("Main", 3) });
    const auto read = readPage (pageText (page));

    EXPECT_EQ (read.tabs.at ({ 0, 0 }).componentName, "tab");
    EXPECT_EQ (read.tabs.at ({ 1, 0 }).componentName, "tab*");
    EXPECT_EQ (read.tabs.at ({ 2, 0 }).componentName, "tab**");
    EXPECT_EQ (read.tabs.at ({ 3, 0 }).componentName, "Main*");
    EXPECT_EQ (read.tabs.at ({ 3, 0 }).initialSize, juce::Rectangle<int> (0, 0, 1280, 628));
    EXPECT_EQ (read.tabs.at ({ 3, 0 }).scale, 1.0f);
    // One definition from the page plus four from the tabs: the renaming keeps any of them from
    // overwriting another.
    EXPECT_EQ (read.componentDefinitions.localComponentDefinitions.size(), 5u);
}

TEST_F (PageDataReader, ManyInlineTabsOfOneNameAreNamedInOnePassUpToALimit)
{
    // Named by trying "Panel", "Panel*", ... from the start for every tab, 2,000 tabs took minutes.
    const auto pageOf = [] (int sameNamed)
    {
        auto page = pageObject();
        juce::Array<juce::var> tabs;
        // Other names come first, to show that the count of stars is kept per name. Their indices
        // start at 1000 to stay clear of the 0 to 256 used by the 256 equal names and the extra
        // tab.
        for (int i = 0; i < 8; ++i)
            tabs.add (inlineTab (("Base" + std::to_string (i)).c_str(), 1000 + i));
        for (int i = 0; i < sameNamed; ++i)
            tabs.add (inlineTab ("Panel", i));
        tabs.add (inlineTab ("Panel*", sameNamed)); // a name other tabs already took moves on by a star
        page.getDynamicObject()->setProperty ("tabs", tabs);
        return pageText (page);
    };

    const auto read = readPage (pageOf (256));
    ASSERT_EQ (read.tabs.size(), 8u + 257u);
    for (const int i : { 0, 1, 2, 128, 255 })
        EXPECT_EQ (read.tabs.at ({ i, 0 }).componentName, "Panel" + juce::String::repeatedString ("*", i)) << i;
    // The 256 "Panel" tabs take the names with 0 to 255 stars. The last tab asks for "Panel*",
    // finds it and the longer ones taken, and ends at 256 stars, the longest name still allowed.
    EXPECT_EQ (read.tabs.at ({ 256, 0 }).componentName, "Panel" + juce::String::repeatedString ("*", 256));
    EXPECT_EQ (read.tabs.at ({ 1000, 0 }).componentName, "Base0");
    EXPECT_EQ (read.componentDefinitions.localComponentDefinitions.size(), 8u + 257u);

    // Names beyond 256 stars are refused: 2,000 tabs of one name made names 2,000 characters long.
    EXPECT_EQ (failureOf ([&] { readPage (pageOf (2000)); }), "The page holds more than 256 inline tabs of one name");
}

TEST_F (PageDataReader, TabVersionsAndDuplicates)
{
    const auto tabWith = [] (const char* text)
    {
        auto page = pageObject();
        page.getDynamicObject()->setProperty ("tabs", json (text));
        return pageText (page);
    };

    EXPECT_EQ (
        failureOf (
            [&]
            {
                readPage (tabWith (
                    R"([{"version": 4, "tabName": "x", "fnKeyIndex": 0, "fnKeySubIndex": 0, "vorelBoundsData": []}])"));
            }),
        "Unsupported version");

    // Both tabs have the key { 0, 0 }, and the later one replaces the earlier. The first size
    // mixes commas, a semicolon and spaces as separators and still reads without failure; the
    // second has two numbers, and the missing width and height become 0.
    const auto two = readPage (tabWith (
        R"([{"version": 2, "tabName": "first", "fnKeyIndex": 0, "fnKeySubIndex": 0, "vorelBoundsData": [], "componentName": "A", "initialSize": "10,20;300 400"},
                                            {"version": 3, "tabName": "second", "fnKeyIndex": 0, "fnKeySubIndex": 0, "vorelBoundsData": [], "componentName": "B", "initialSize": "5 6", "scale": 2}])"));
    ASSERT_EQ (two.tabs.size(), 1u);
    EXPECT_EQ (two.tabs.at ({ 0, 0 }).tabName, "second");
    EXPECT_EQ (two.tabs.at ({ 0, 0 }).initialSize, juce::Rectangle<int> (5, 6, 0, 0));
    EXPECT_EQ (two.tabs.at ({ 0, 0 }).scale, 2.0f);

    const auto order = readPage (tabWith (
        R"([{"version": 2, "tabName": "n", "fnKeyIndex": -1, "fnKeySubIndex": 0, "vorelBoundsData": [], "componentName": "A", "initialSize": ""},
                                              {"version": 2, "tabName": "p", "fnKeyIndex": 5, "fnKeySubIndex": 0, "vorelBoundsData": [], "componentName": "A", "initialSize": ""}])"));
    EXPECT_EQ (order.tabs.begin()->second.tabName, "p"); // negative numbers sort last
}

TEST_F (PageDataReader, VersionsAndFailures)
{
    auto two = pageObject();
    two.getDynamicObject()->setProperty ("version", 2);
    EXPECT_EQ (failureOf ([&] { readPage (pageText (two)); }), "Unsupported version");

    auto negative = pageObject();
    negative.getDynamicObject()->setProperty ("version", -1);
    // A negative version already fails when it is read as an unsigned number, before the version
    // check, hence the different message.
    EXPECT_NE (failureOf ([&] { readPage (pageText (negative)); }).find ("kUintFlag"), std::string::npos);

    EXPECT_NE (failureOf ([&] { readPage ("[]"); }).find ("provided NVP (pageData) not found"), std::string::npos);
    EXPECT_NE (failureOf ([&] { readPage ("{\"pageData\": "); }).find ("JSON parse error"), std::string::npos);

    // A string that ends inside a character (here a layout's last number cut to the lead of a four-byte one) is
    // refused with the file, before any text is made of it.
    const std::string cut = "{\"pageData\": {\"version\": 1, \"bounds\": \"0,0,0,\xf0\"}}";
    const auto cutFile = folder.file ("cut.json");
    // Written as raw bytes because this is not valid UTF-8 and should not pass through a
    // juce::String on its way to the file.
    ASSERT_TRUE (cutFile.replaceWithData (cut.data(), cut.size()));
    EXPECT_NE (failureOf ([&] { readPageData (cutFile); }).find ("Invalid encoding in string"), std::string::npos);
    // A file that is not there raises a PageDataException, so callers can tell it from a parse
    // failure by type.
    EXPECT_THROW (readPageData (folder.file ("absent.json")), PageDataException);
}

TEST_F (PageDataReader, TheExtensionChoosesTheReader)
{
    const auto text = pageText (pageObject());
    EXPECT_EQ (readPage (text, "page").tabs.size(), 1u); // no extension: JSON
    // The same valid JSON text fails under this name, which shows that the extension and not the
    // content decides, and that its case does not matter.
    EXPECT_EQ (failureOf ([&] { readPage (text, "Page.XML"); }), "XML file is invalid");
}
