/*
 * Checks a touch list of menu rows and the viewports and scroll bar that go with it. A list is
 * filled from a MenuItem page with setItems(), which also takes the row to focus; its rows then
 * turn taps, hardware commands and encoder turns into focus moves or into signals. The fixture
 * collects those signals as clicked ids, requested sub-menu pages and a count of back requests.
 * Focus and highlight are separate states of the list, and several tests check that one does not
 * stand in for the other.
 */
#include "ui/overlays/TouchList.h"

#include <gtest/gtest.h>

namespace
{
// Makes a page of plain rows from pairs of id and enabled flag, in the order given.
std::shared_ptr<MenuItem> pageOf (std::initializer_list<std::pair<int, bool>> items)
{
    auto page = std::make_shared<MenuItem>();
    for (const auto& [id, enabled] : items)
        page->addItem (id, "Item " + juce::String (id), enabled);
    return page;
}

class ListTest : public ::testing::Test
{
protected:
    ListTest()
    {
        list.setBounds (0, 0, 426, 960);
        list.itemClicked.connect ([this] (int id) { clicked.push_back (id); });
        list.subMenuRequested.connect ([this] (const MenuPage& p) { pages.push_back (p); });
        list.backRequested.connect ([this] { ++backs; });
    }

    TouchList list { false };
    std::vector<int> clicked;
    std::vector<MenuPage> pages;
    int backs = 0;
};
} // namespace

TEST_F (ListTest, RowsAreEightyPixelsHighFromTheTop)
{
    auto page = std::make_shared<MenuItem>();
    for (int i = 1; i <= 12; ++i)
        page->addItem (i, juce::String (i), true);
    list.setItems (page, 0);

    ASSERT_EQ (list.getNumRows(), 12);
    // Twelve rows of 80 fill the 960 high list exactly, so the last starts at 11 * 80 = 880.
    EXPECT_EQ (list.getRowBounds (11), juce::Rectangle<int> (0, 880, 426, 80));
    EXPECT_EQ (list.getRow (11)->getBounds(), juce::Rectangle<int> (0, 880, 426, 80));
    // The bounds are computed from the index alone, so an index without a row gives a rectangle
    // too: 20 * 80 = 1600. Getting one back does not mean that the row exists.
    EXPECT_EQ (list.getRowBounds (20), juce::Rectangle<int> (0, 1600, 426, 80));
}

TEST_F (ListTest, FocusMovesSkipDisabledRowsAndStopAtTheEnds)
{
    struct Case
    {
        std::vector<bool> enabled;
        int from;
        int delta;
        int expected;
    };
    // A move first goes by delta and is clamped to the list, then carries on in the same direction
    // past disabled rows. From 3 by -1 it meets rows 2 and 1 disabled and lands on 0. If no
    // enabled row is left that way the focus stays: from 2 by -2 it remains on 2 and does not
    // settle for the enabled row 1.
    const Case cases[] = {
        { { true, true, true }, 2, 1, 2 }, // from the last row
        { { true, true, false, false }, 1, 1, 1 }, // only disabled rows up to the end
        { { true, true, true }, 1, -3, 0 }, // clamped to the first row
        { { true, false, true }, 0, 1, 2 }, // over a disabled row
        { { false, true, true }, 2, -2, 2 }, // the first row is disabled
        { { true, false, false, true }, 3, -1, 0 }, // over two disabled rows
    };

    for (const auto& c : cases)
    {
        auto page = std::make_shared<MenuItem>();
        for (size_t i = 0; i < c.enabled.size(); ++i)
            page->addItem ((int) i + 1, "x", c.enabled[i]);
        list.setItems (page, c.from);
        // The list is reused for all cases, so the start row is set explicitly instead of relying
        // on where the last case ended.
        list.focusedRow.set (c.from);
        // The move reports true even when the focus has nowhere to go.
        EXPECT_TRUE (list.moveFocus (c.delta));
        EXPECT_EQ (list.focusedRow.get(), c.expected) << "from " << c.from << " by " << c.delta;
    }
}

TEST_F (ListTest, PlainRowsReportTheirIdAndDisabledOnesNothing)
{
    list.setItems (pageOf ({ { 7, true }, { 8, false } }), 0);
    list.getRow (0)->activate();
    list.getRow (1)->activate();
    // The confirm key takes the same refusal as a tap: a disabled row reports nothing either way.
    list.getRow (1)->hwKeyPressed (HWFocusable::confirmKey);
    // With braces this is a vector holding the single id 7, not seven elements.
    EXPECT_EQ (clicked, std::vector<int> { 7 });
}

TEST_F (ListTest, SubMenuRowsOpenWithTheirTextAndShareTheirIndex)
{
    auto page = std::make_shared<MenuItem>();
    page->addItem (1, "First", true);
    auto a = page->addSubMenu ("Sub A", false);
    // The sub-menu needs a child of its own, since one without children gets no row.
    a->addItem (10, "Inner", true);
    auto b = page->addSubMenu ("Sub B", true);
    b->addItem (20, "Inner", true);
    page->addSubMenu ("Empty", true); // no children: no row
    page->addItem (2, "Last", true);
    list.setItems (page, 0);

    ASSERT_EQ (list.getNumRows(), 4);
    EXPECT_EQ (list.getRow (1)->getIndex(), 1);
    EXPECT_EQ (list.getRow (2)->getIndex(), 2);
    EXPECT_EQ (list.getRow (3)->getIndex(), 2); // one lower than its position: both sub-menus carry id -1

    list.getRow (1)->activate(); // sub-menu rows are built enabled
    ASSERT_EQ (pages.size(), 1u);
    // The request carries the very item that addSubMenu() returned, not an equal copy.
    EXPECT_EQ (pages[0].item, a);
    EXPECT_EQ (pages[0].title, "Sub A");

    EXPECT_TRUE (list.getRow (2)->handleHWCommand (1));
    EXPECT_EQ (pages.back().item, b);
    // The command counts as handled on a plain row as well, although it opens nothing.
    EXPECT_TRUE (list.getRow (0)->handleHWCommand (1)); // a plain row: nothing
    EXPECT_EQ (pages.size(), 2u);
    EXPECT_TRUE (clicked.empty());
}

TEST_F (ListTest, HardwareCommandsNavigate)
{
    list.setItems (pageOf ({ { 1, true }, { 2, true }, { 3, true } }), 1);
    // Command 0 goes back, 2 moves the focus up and 3 down, while 4 is refused so that the caller
    // can use it. The focus goes 1, 2, 1 through the commands, and the encoder's -1 then takes it
    // to 0.
    EXPECT_TRUE (list.getRow (1)->handleHWCommand (0));
    EXPECT_EQ (backs, 1);
    EXPECT_TRUE (list.getRow (1)->handleHWCommand (3));
    EXPECT_EQ (list.focusedRow.get(), 2);
    EXPECT_TRUE (list.getRow (2)->handleHWCommand (2));
    EXPECT_EQ (list.focusedRow.get(), 1);
    EXPECT_FALSE (list.getRow (1)->handleHWCommand (4));
    list.getRow (1)->hwEncoderTurned (-1, false);
    EXPECT_EQ (list.focusedRow.get(), 0);
}

TEST_F (ListTest, HighlightAndFocusAreSetTogetherButKeptApart)
{
    list.setItems (pageOf ({ { 1, true }, { 2, true }, { 3, true } }), 0);
    list.setSelectedIndex (2);
    EXPECT_TRUE (list.getRow (2)->isHighlighted());
    EXPECT_EQ (list.focusedRow.get(), 2);

    // -1 means no selection: it removes the highlight from the row that had it.
    list.setSelectedIndex (-1);
    EXPECT_FALSE (list.getRow (2)->isHighlighted());
    EXPECT_EQ (list.getHighlightedRow(), -1);

    // The start row passed to setItems() concerns the focus only; a new page begins without a
    // highlighted row.
    list.setItems (pageOf ({ { 1, true } }), 0);
    EXPECT_EQ (list.getHighlightedRow(), -1);
}

TEST_F (ListTest, AnEmptyListGainingFocusGivesUpAtOnce)
{
    list.setItems (std::make_shared<MenuItem>(), 0);
    // There is no row to pass the focus on to, so the list reports a click with id -1, which its
    // owner can take as a request to close.
    list.focusGained (juce::Component::focusChangedDirectly);
    EXPECT_EQ (clicked, std::vector<int> { -1 });
}

TEST_F (ListTest, AnEmptyPageKeepsTheFocusedRow)
{
    list.setItems (pageOf ({ { 1, true }, { 2, true } }), 1);
    // A null page is accepted and treated like a page without rows. The start row 0 is then
    // ignored, so focusedRow can point at a row that is gone; check getNumRows() before using it
    // as an index.
    list.setItems (nullptr, 0);
    EXPECT_EQ (list.getNumRows(), 0);
    EXPECT_EQ (list.focusedRow.get(), 1);
}

TEST_F (ListTest, TheHighlightedRowShowsTheTick)
{
    list.setItems (pageOf ({ { 1, true }, { 2, true } }), 0);
    list.setSelectedIndex (1);

    auto* row = list.getRow (1);
    juce::Image image (juce::Image::ARGB, row->getWidth(), row->getHeight(), true);
    juce::Graphics g (image);
    row->paint (g);

    // 426 * 0.06 is 25.56, cut to a margin of 25. The tick area is the 24 pixel square left of it,
    // x from 377 to 400, and is centred in the 80 high row, y from 28 to 51.
    const int m = (int) (426 * 0.06);
    bool whiteInTickArea = false;
    // One bright pixel anywhere in the square is enough, so the test does not depend on the exact
    // shape or smoothing of the tick.
    for (int x = 426 - m - 24; x < 426 - m; ++x)
        for (int y = 28; y < 52; ++y)
            whiteInTickArea = whiteInTickArea || image.getPixelAt (x, y).getBrightness() > 0.9f;
    EXPECT_TRUE (whiteInTickArea);
    EXPECT_EQ (image.getPixelAt (2, 2), juce::Colour (34, 34, 36));
}

TEST (ViewportReporting, TheVisibleAreaIsPublishedAndEveryChangeAnnounced)
{
    juce::Component content;
    content.setBounds (0, 0, 200, 1000);
    ViewportWithPositionReporting viewport;
    viewport.setScrollBarsShown (false, false);
    // false leaves ownership with the caller. The content is declared before the viewport and
    // therefore outlives it.
    viewport.setViewedComponent (&content, false);
    viewport.setBounds (0, 0, 200, 250);

    int moves = 0;
    viewport.visibleAreaMoved.connect ([&] { ++moves; });
    viewport.setViewPosition (0, 100);
    EXPECT_EQ (viewport.visibleY.get(), 100);
    EXPECT_EQ (viewport.visibleHeight.get(), 250);
    // 250 of 1000 pixels are visible in height. In width the content fits exactly and the scroll
    // bars are off, which gives 1.
    EXPECT_FLOAT_EQ (viewport.visibleHeightProportion.get(), 0.25f);
    EXPECT_FLOAT_EQ (viewport.visibleWidthProportion.get(), 1.0f);

    const int before = moves;
    // The area is the one already published. It is announced all the same, so listeners must cope
    // with repeats that change nothing.
    viewport.visibleAreaChanged ({ 0, 100, 200, 250 });
    EXPECT_EQ (moves, before + 1);
}

TEST (TouchViewportBar, TheVerticalBarIsTheTouchBarFollowingTheRanges)
{
    juce::Component content;
    content.setBounds (0, 0, 200, 1000);
    TouchViewport viewport;
    viewport.setViewedComponent (&content, false);
    viewport.setBounds (0, 0, 200, 250);

    auto* bar = dynamic_cast<TouchJuceScrollBar*> (&viewport.getVerticalScrollBar());
    ASSERT_NE (bar, nullptr);
    EXPECT_EQ (bar, &viewport.getTouchScrollBar());
    EXPECT_EQ (viewport.getScrollBarThickness(), 12);
    // The touch bar follows the JUCE bar that contains it, which is how it gets the limit of 1000
    // and the visible length of 250.
    EXPECT_EQ (bar->touchScrollBar.getFollowedScrollBar(), bar);
    EXPECT_DOUBLE_EQ (bar->getRangeLimit().getLength(), 1000.0);
    EXPECT_DOUBLE_EQ (bar->getCurrentRange().getLength(), 250.0);
    EXPECT_FALSE (viewport.isHorizontalScrollBarShown());
}
