#include "ui/pages/PageData.h"

#include "ui/pages/JsonReader.h"
#include "ui/pages/PageExceptions.h"
#include "ui/pages/TextForms.h"

#include <array>

namespace
{
constexpr std::array<EnumTextEntry, 2> descriptionTypeTexts { { { 0, "CompleteDescription" },
                                                                { 1, "PartialDescription" } } };

// A tab as read, before its inline definition (versions 0 and 1) is registered.
struct TabRecord
{
    unsigned version = 0;
    TabIndex index;
    PageTab tab;
    CustomComponentDefinition inlineDefinition;
};

TabRecord readTab (JsonReader& r)
{
    TabRecord record;
    record.version = r.readVersion ("version");
    checkVersionAtMost (record.version, 3);

    auto& tab = record.tab;
    tab.tabName = r.readText ("tabName");
    record.index = { r.readInt ("fnKeyIndex"), r.readInt ("fnKeySubIndex") };

    for (const auto& text : r.readTextList ("vorelBoundsData"))
        tab.vorelBounds.push_back (integerRectangleFromText (text));

    if (record.version <= 1)
    {
        r.readObject ("componentDefinition", [&] { load (r, record.inlineDefinition); });
        tab.componentName = {};
        tab.initialSize = { 0, 0, 1280, 628 };
    }
    else
    {
        tab.componentName = r.readText ("componentName");
        tab.initialSize = r.readIntegerRectangle ("initialSize");
    }

    tab.scale = record.version >= 3 ? r.readNumber ("scale") : 1.0f;
    return record;
}

// "replacementStrings": an absent member, or one that is neither an array nor an object, reads as an
// empty map; an object, or an error inside the elements, fails the file. A key that repeats keeps its
// first list.
void readReplacementStrings (JsonReader& r, ReplacementStrings& strings)
{
    strings.clear();

    r.readArrayIfPresent ("replacementStrings",
                          [&]
                          {
                              r.readObjectElement (
                                  [&]
                                  {
                                      const auto key = r.readText ("key");
                                      auto list = r.readTextList ("value");
                                      strings.emplace (key, std::move (list));
                                  });
                          });
}

juce::String inlineDefinitionName (const juce::String& tabName)
{
    return tabName.isEmpty() ? juce::String ("tab") : tabName;
}

// The names of inline tab definitions: the tab's name with as few "*" appended as make it a name the
// definitions do not hold yet. Names are only ever added, so the number of stars already found taken for
// a name is remembered and never tried again: each probe that fails is paid for once, not once per tab.
// Every name is as long as the stars it needs, so a page that needs more than maximumStars for one name
// is refused: thousands of tabs of one name would otherwise make names thousands of characters long.
class InlineDefinitionNames
{
public:
    static constexpr int maximumStars = 256;

    explicit InlineDefinitionNames (const CustomComponentDefinitionMap& d) : definitions (d) {}

    juce::String unusedName (const juce::String& base)
    {
        auto& stars = starsTaken[base];
        auto name = base + juce::String::repeatedString ("*", stars);

        while (definitions.count (name) != 0)
        {
            if (++stars > maximumStars)
                throw PageDataException ("The page holds more than " + std::to_string (maximumStars)
                                         + " inline tabs of one name");
            name << "*";
        }

        return name;
    }

private:
    const CustomComponentDefinitionMap& definitions;
    std::map<juce::String, int> starsTaken;
};

void readPageDataObject (JsonReader& r, PageData& page)
{
    checkVersionIsOne (r.readVersion ("version"));
    r.readObject ("componentDefinitions", [&] { load (r, page.componentDefinitions); });
    readReplacementStrings (r, page.replacementStrings);

    r.readObject ("info",
                  [&]
                  {
                      checkVersionIsOne (r.readVersion ("version"));
                      page.info.type = r.readEnum<OffsetInfo::DescriptionType> ("type");
                      page.info.offset = page.info.type == OffsetInfo::PartialDescription ? r.readInt ("offset") : 0;
                  });

    std::vector<TabRecord> tabs;
    r.readArray ("tabs",
                 [&]
                 {
                     if (tabs.size() >= maximumPageComponents)
                         throw PageDataException ("The page holds more than " + std::to_string (maximumPageComponents)
                                                  + " tabs");

                     r.readObjectElement ([&] { tabs.push_back (readTab (r)); });
                 });

    auto& definitions = page.componentDefinitions.localComponentDefinitions;
    InlineDefinitionNames names (definitions);

    for (auto& record : tabs)
    {
        if (record.version <= 1)
        {
            const auto name = names.unusedName (inlineDefinitionName (record.tab.tabName));
            definitions.insert_or_assign (name, std::move (record.inlineDefinition));
            record.tab.componentName = name;
        }

        page.tabs.insert_or_assign (record.index, std::move (record.tab));
    }
}
} // namespace

template <>
const EnumNameTable& enumNames<OffsetInfo::DescriptionType>()
{
    static const EnumNameTable table { descriptionTypeTexts };
    return table;
}

PageData readPageData (const juce::File& path)
{
    if (path.getFileExtension().equalsIgnoreCase (".xml"))
        return readLegacyPageData (path, path.getParentDirectory());

    const auto text = JsonReader::readFileText (
        path,
        [&] { throw PageDataException ("Page data file cannot be read: " + path.getFullPathName().toStdString()); });

    PageData page;
    page.componentDefinitions.baseFolder = path.getParentDirectory();

    JsonReader reader (text);
    reader.readObject ("pageData", [&] { readPageDataObject (reader, page); });
    return page;
}
