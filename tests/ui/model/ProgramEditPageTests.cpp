/*
 * Checks the elements that present the groups of a program edit page as a list to switch between.
 * The model combines two inputs, the parameter map, which decides which groups a page has, and
 * tabIndex, a pair of page and group. The element of the page shown takes its value from the group
 * and writes it back into tabIndex. The elements of other pages stay invalid and ignore writes.
 */
#include "ui/model/ProgramEditPageModel.h"

#include <gtest/gtest.h>

namespace
{
struct PageFixture : ::testing::Test
{
    ProgramEditParameterMap map;
    ProgramEditPageDataModel model;

    // Page 2 has groups 0 to 3 named; the model follows the map.
    void SetUp() override
    {
        for (int group = 0; group < 4; ++group)
            map.setSubTabName ({ 2, group }, "Group " + juce::String (group));
        model.parameterMap.set (&map);
    }
};
} // namespace

TEST (ProgramEditPages, WithoutAMapEveryPageIsEmptyAndInvalid)
{
    ProgramEditPageDataModel model;
    model.tabIndex.set ({ 0, 0 });
    // currentPage is not a page number but asks for the element that follows whichever page is
    // shown.
    for (const auto page : { 0u, 31u, ProgramEditPageDataModel::currentPage })
    {
        const auto element = model.getElement (page);
        ASSERT_NE (element, nullptr);
        EXPECT_FALSE (element->isValid()) << page;
        element->setValue (0.0);
        EXPECT_EQ (model.tabIndex.get(), (TabIndex { 0, 0 })) << page;
    }
}

TEST_F (PageFixture, ThePageShownFollowsTheTabIndex)
{
    const auto page2 = model.getElement (2);
    const auto page3 = model.getElement (3);
    const auto current = model.getElement (ProgramEditPageDataModel::currentPage);
    model.tabIndex.set ({ 2, 1 });

    EXPECT_TRUE (page2->isValid());
    EXPECT_EQ (page2->getValue(), 1.0);
    EXPECT_EQ (page2->getValueText(), "Group 1");
    EXPECT_EQ (page2->getTextForValue (3.0), "Group 3");
    EXPECT_FALSE (page3->isValid());
    EXPECT_EQ (current->getValueText(), "Group 1");

    // Only the group half of the pair is written; the element for the current page sees the same
    // change through tabIndex.
    page2->setValue (3.0);
    EXPECT_EQ (model.tabIndex.get(), (TabIndex { 2, 3 }));
    EXPECT_EQ (current->getValueText(), "Group 3");

    page3->setValue (0.0);
    EXPECT_EQ (model.tabIndex.get(), (TabIndex { 2, 3 })) << "a page that is not current switches nothing";
    model.tabIndex.set ({ 2, 2 });
    EXPECT_FALSE (page3->isValid());

    model.tabIndex.set ({ 2, -1 });
    EXPECT_FALSE (page2->isValid()) << "sub-tab -1 shows no group";
    model.tabIndex.set ({ 40, 0 });
    EXPECT_FALSE (current->isValid()) << "a page beyond 31 has no groups";
}

TEST_F (PageFixture, GroupsGrowWithAnAssignmentInAHigherGroup)
{
    model.tabIndex.set ({ 2, 5 });
    const auto page2 = model.getElement (2);
    EXPECT_FALSE (page2->isValid());
    // Four named groups end at index 3, so group 5 is out of reach until something is assigned
    // there. The page then becomes valid without another change of tabIndex, and the text is empty
    // because group 5 has no name.
    map.setParameter (ParameterIndex (2, 5, 0), 4096);
    EXPECT_TRUE (page2->isValid());
    EXPECT_EQ (page2->getValue(), 5.0);
    EXPECT_EQ (page2->getValueText(), "");
}

TEST_F (PageFixture, AnElementOutlivingItsModelKeepsWorkingAlone)
{
    ElementPtr element;
    {
        ProgramEditPageDataModel shortLived;
        shortLived.parameterMap.set (&map);
        element = shortLived.getElement (2);
        shortLived.tabIndex.set ({ 2, 0 });
    }
    // The model is gone, but the map is still alive in the fixture; the element takes the new
    // group and still finds its text.
    element->setValue (2.0);
    EXPECT_EQ (element->getValueText(), "Group 2");
}
