#pragma once

#include "ui/model/TabIndex.h"
#include "ui/pages/ComponentDefinitions.h"

#include <map>

// The order of the page data's tab map: tab number, then sub-tab number, each as an unsigned 32-bit value
// (a negative number sorts after every non-negative one).
struct TabIndexUnsignedOrder
{
    bool operator() (const TabIndex& a, const TabIndex& b) const noexcept
    {
        return std::pair ((unsigned) a.tab, (unsigned) a.subTab) < std::pair ((unsigned) b.tab, (unsigned) b.subTab);
    }
};

// How the tabs of a page are described.
struct OffsetInfo
{
    enum DescriptionType : int
    {
        CompleteDescription = 0,
        PartialDescription = 1
    };

    DescriptionType type = CompleteDescription;
    int offset = 0;
};

template <>
const EnumNameTable& enumNames<OffsetInfo::DescriptionType>();

// One tab of the page.
struct PageTab
{
    juce::String componentName;
    juce::Rectangle<int> initialSize;
    std::vector<juce::Rectangle<int>> vorelBounds;
    juce::String tabName;
    float scale = 1.0f;
};

// The components one page may build, the roots of its tabs included: a page beyond it is refused before
// anything is built (every tab builds at least its root, so a file holding more tabs is refused as read).
inline constexpr std::size_t maximumPageComponents = 20000;

using ReplacementStrings = std::map<juce::String, std::vector<juce::String>>;

// The contents of a page-data file.
struct PageData
{
    ComponentDefinitions componentDefinitions;
    ReplacementStrings replacementStrings;
    OffsetInfo info;
    std::map<TabIndex, PageTab, TabIndexUnsignedOrder> tabs;
};

// Reads a page-data file: JSON, or the legacy XML form for a name ending in ".xml" (any case). Throws on
// every failure: PageDataException when the file cannot be opened, std::domain_error "Unsupported
// version", cereal::Exception for a missing member, a wrong type or text that is not JSON.
PageData readPageData (const juce::File& path);

// Reads legacy XML page data; image names are relative to `folder`. Throws PageDataException "XML file is
// invalid" when the document is unusable.
PageData readLegacyPageData (const juce::File& path, const juce::File& folder);
