// Indexes from outside a list (negative, one past the end, far past it) answer the neutral value or the
// nearest end and never read outside what the model holds.
#include "tests/ui/model/FakeElements.h"
#include "ui/model/FilterEmptyStringsElement.h"
#include "ui/model/IndexAccessors.h"
#include "ui/model/Menu.h"
#include "ui/model/ProgramEditPageModel.h"
#include "ui/model/SimplePropertyBasedElement.h"

#include <gtest/gtest.h>

#include <climits>
#include <limits>

using namespace vantor::test;

namespace
{
constexpr int outsideIndexes[] = { -1, -2, 5, 6, INT_MAX, INT_MIN };

// Five steps with a text each: "A" at 0.0 to "E" at 1.0.
std::shared_ptr<FakeElement> fiveSteps (bool valid = true)
{
    return makeFake ({ .range = { 0.0, 1.0 }, .fine = 0.25, .texts = { "A", "B", "C", "D", "E" }, .valid = valid });
}
} // namespace

// Both index accessors read and write the nearest end for an index outside 0 .. 4.
TEST (IndexBounds, AccessorsTakeTheNearestEnd)
{
    for (int kind = 0; kind < 2; ++kind)
        for (int index : outsideIndexes)
        {
            auto element = fiveSteps();
            std::unique_ptr<DataModelElementIndexAccessorBase> accessor;
            if (kind == 0)
                accessor = std::make_unique<DataModelElementIndexAccessor> (element, nullptr);
            else
                accessor = std::make_unique<DataModelElementAlternativeIndexAccessor> (5, element, nullptr);
            const bool below = index < 0;
            const char* what = kind == 0 ? "by steps" : "by count";

            EXPECT_EQ (accessor->getTextForIndex (index), below ? "A" : "E") << what << " " << index;
            EXPECT_EQ (accessor->getTextAlternativesForIndex (index), juce::StringArray (below ? "A" : "E"))
                << what << " " << index;
            element->setValue (0.5);
            accessor->setIndex (index);
            EXPECT_EQ (element->getValue(), below ? 0.0 : 1.0) << what << " " << index;
            EXPECT_EQ (accessor->getIndex(), below ? 0 : 4) << what << " " << index;
        }
}

// An accessor over an element that is not valid answers empty and 0, whatever the index.
TEST (IndexBounds, AnInvalidElementAnswersTheNeutralValue)
{
    auto element = fiveSteps (false);
    const DataModelElementIndexAccessor accessor (element, nullptr);
    for (int index : { 0, 2, -1, 5, INT_MAX, INT_MIN })
    {
        EXPECT_EQ (accessor.getTextForIndex (index), "") << index;
        EXPECT_TRUE (accessor.getTextAlternativesForIndex (index).isEmpty()) << index;
        accessor.setIndex (index);
    }
    EXPECT_EQ (accessor.getIndex(), 0);
    EXPECT_EQ (accessor.getMaximumIndex(), 0);
    EXPECT_EQ (element->getValue(), 0.0);
}

// A list element of three texts: texts outside it are empty, values outside it are limited to its ends.
TEST (IndexBounds, AListElementAnswersEmptyOutsideItsTexts)
{
    SimplePropertyBasedElement element;
    element.texts.set ({ "A", "B", "C" });
    for (double value : { -1.0, -0.6, 3.0, 2.6, 1.0e12, -1.0e12, std::numeric_limits<double>::infinity(),
                          std::numeric_limits<double>::quiet_NaN() })
        EXPECT_EQ (element.getTextForValue (value), "") << value;

    struct Case
    {
        double value;
        std::size_t selected;
    };
    for (const auto& c : { Case { -1.0, 0 }, Case { 3.0, 2 }, Case { 1.0e12, 2 }, Case { -1.0e12, 0 },
                           Case { std::numeric_limits<double>::infinity(), 2 } })
    {
        element.setValue (c.value);
        EXPECT_EQ (element.value.get(), c.selected) << c.value;
        EXPECT_TRUE (element.isValid()) << c.value;
    }
}

// The list without its empty texts maps every target index, below or above the list too, to one of its
// positions, and positions outside it to nothing.
TEST (IndexBounds, TheFilteredListStaysWithinItsPositions)
{
    auto target = makeFake ({ .range = { 0.0, 1.0 }, .fine = 0.25, .texts = { "", "B", "", "D", "E" } });
    FilterEmptyStringsElement filtered (target);
    ASSERT_EQ (filtered.getValueRange().end, 2.0);

    for (double position : { -1.0, 3.0, 1.0e9 })
    {
        target->setValue (0.5);
        filtered.setValue (position);
        EXPECT_EQ (target->getValue(), 0.5) << "a position outside the list writes nothing: " << position;
    }
    for (double value : { -1.0, 2.0, 7.0 })
    {
        target->setValue (value);
        const double position = filtered.getValue();
        EXPECT_GE (position, 0.0) << value;
        EXPECT_LE (position, 2.0) << value;
    }
    EXPECT_EQ (filtered.getTextForValue (0.0), "B");
    EXPECT_EQ (filtered.getTextForValue (2.0), "E");
}

// A menu over an element with more positions than a list may have stays empty; the count never overflows.
TEST (IndexBounds, AMenuOfTooManyPositionsStaysEmpty)
{
    for (double fine : { 1.0 / 4096.0, 1.0 / 2147483647.0, 1.0 / 2147483646.0 })
    {
        auto element = makeFake ({ .range = { 0.0, 1.0 }, .fine = fine });
        const DataModelElementIndexAccessor accessor (element, nullptr);
        const auto menu = buildMenu (accessor);
        ASSERT_NE (menu, nullptr);
        EXPECT_TRUE (menu->children.empty()) << fine;
    }
}

// Groups that no page can show are not named, so they cannot make a page's group count (and the list of
// its group names) grow past 8.
TEST (IndexBounds, GroupsOutsideThePagesAreNotNamed)
{
    ProgramEditParameterMap map;
    const TabIndex outside[] = { { 0, -1 }, { 0, -5 }, { 0, 8 },       { 0, INT_MAX }, { 0, INT_MIN },
                                 { -1, 0 }, { 32, 0 }, { INT_MAX, 0 }, { INT_MIN, 3 } };
    for (const auto& index : outside)
    {
        map.setSubTabName (index, "Outside");
        EXPECT_EQ (map.getSubTabName (index), "") << index.tab << "/" << index.subTab;
    }
    EXPECT_EQ (map.getNumGroups (0), 1u);
    EXPECT_EQ (map.getNumGroups (31), 1u);
    EXPECT_EQ (map.getNumGroups (32), 0u);
    EXPECT_EQ (map.getNumGroups (4294967295u), 0u);

    map.setSubTabName ({ 0, 7 }, "Last");
    EXPECT_EQ (map.getNumGroups (0), 8u);

    ProgramEditPageDataModel pages;
    pages.parameterMap.set (&map);
    pages.tabIndex.set ({ 0, 0 });
    const auto page = pages.getElement (ProgramEditPageDataModel::currentPage);
    EXPECT_EQ (page->getValueRange().end, 7.0);
    EXPECT_EQ (page->getTextForValue (7.0), "Last");
    EXPECT_EQ (page->getTextForValue (8.0), "");
    EXPECT_EQ (page->getTextForValue (-1.0), "");

    // A sub-tab outside the groups shows none; a written position outside them takes the nearest group.
    for (int subTab : { -1, 8, INT_MAX })
    {
        pages.tabIndex.set ({ 0, subTab });
        EXPECT_FALSE (page->isValid()) << subTab;
    }
    pages.tabIndex.set ({ 0, 2 });
    page->setValue (100.0);
    EXPECT_EQ (pages.tabIndex.get(), (TabIndex { 0, 7 }));
    page->setValue (-3.0);
    EXPECT_EQ (pages.tabIndex.get(), (TabIndex { 0, 0 }));
}
