/*
 * Tests how a component derives its visibility, focus acceptance, showing state and bounds from
 * its elements and its layout data. Validity, name and focus changes are sent in after
 * construction, and the component has to update by itself. Bounds are worked out when the
 * component is added to a parent, in absolute, proportional or relative form. Input that cannot be
 * used leaves the earlier bounds or the identity transform in place.
 */
#include "TestElement.h"

#include "ui/widgets/ConnectableComponent.h"

#include <gtest/gtest.h>

using vantor::test::TestElement;

namespace
{
ElementMap mapOf (std::vector<ElementPtr> handles, std::vector<ElementPtr> invalidating = {})
{
    ElementMap map;

    // Names the handles h0, h1 and so on. This has to run before the move below, which leaves the
    // vector without its contents. The invalidating elements get no name.
    for (size_t i = 0; i < handles.size(); ++i)
        map.elements["h" + juce::String ((int) i)] = handles[i];

    map.handleElements = std::move (handles);
    map.invalidatingElements = std::move (invalidating);
    return map;
}

BoundsData layout (BoundsData::WhenDataModelInvalid rule = BoundsData::Show,
                   BoundsData::WhenVisible when = BoundsData::Always, BoundsData::AcceptsFocus focus = BoundsData::Yes)
{
    BoundsData b;
    b.showWhenDataModelInvalid = rule;
    b.whenVisible = when;
    b.acceptsHWFocus = focus;
    // Fractional on purpose, so that the conversion to whole pixels shows in the absolute layout
    // test.
    b.bounds = { 1.25f, 2.75f, 10.5f, 20.0f };
    return b;
}
} // namespace

TEST (ConnectableComponent, VisibilityFollowsTheFocusRule)
{
    const auto element = TestElement::make();
    // The two components differ only in their focus rule, so the same focus change must show one
    // and hide the other.
    ConnectableComponent focussedOnly ("a", mapOf ({ element }), layout (BoundsData::Show, BoundsData::WhenFocussed));
    ConnectableComponent unfocussedOnly ("b", mapOf ({ element }),
                                         layout (BoundsData::Show, BoundsData::WhenNotFocussed));

    EXPECT_FALSE (focussedOnly.isVisible());
    EXPECT_TRUE (unfocussedOnly.isVisible());

    focussedOnly.setFocussed (true);
    unfocussedOnly.setFocussed (true);
    EXPECT_TRUE (focussedOnly.isVisible());
    EXPECT_FALSE (unfocussedOnly.isVisible());

    focussedOnly.setFocussed (false);
    EXPECT_FALSE (focussedOnly.isVisible());
    EXPECT_EQ (focussedOnly.getComponentID(), "a");
}

TEST (ConnectableComponent, ShowWithoutInvalidatingHandlesNeverHidesAndNeverTakesFocus)
{
    // Invalid from the start, yet the component is visible, because under Show the validity of a
    // handle does not count.
    const auto element = TestElement::make (false, false);
    ConnectableComponent component ("c", mapOf ({ element }), layout());
    EXPECT_TRUE (component.isVisible());

    element->setValidity (true, true);
    EXPECT_TRUE (component.isVisible());
    // The layout asks for Yes and the element is valid by now, but this combination still refuses
    // focus.
    EXPECT_EQ (component.acceptsFocus.get(), BoundsData::No);
}

TEST (ConnectableComponent, AnInvalidatingHandleHidesEvenUnderShow)
{
    const auto element = TestElement::make();
    const auto enable = TestElement::make();
    ConnectableComponent component ("c", mapOf ({ element }, { enable }), layout());
    EXPECT_TRUE (component.isVisible());

    // The ordinary handle stays valid throughout; the invalidating one alone decides, and it
    // overrides the Show rule in both directions.
    enable->setValidity (false, false);
    EXPECT_FALSE (component.isVisible());
    enable->setValidity (true, true);
    EXPECT_TRUE (component.isVisible());
}

TEST (ConnectableComponent, HideOnInvalidNameWatchesTheName)
{
    // The element is valid but has an empty name, so only the name can be what hides the
    // component. Renaming it must be enough to bring the component back.
    const auto element = TestElement::make (true, true, "");
    ConnectableComponent component ("c", mapOf ({ element }), layout (BoundsData::HideOnInvalidName));
    EXPECT_FALSE (component.isVisible());

    element->rename ("Volume");
    EXPECT_TRUE (component.isVisible());
}

TEST (ConnectableComponent, OneValidElementOfTwoIsEnoughAndFocusFollowsEnablement)
{
    const auto valid = TestElement::make();
    const auto invalid = TestElement::make (false, false);
    // The invalid element comes first, so a check that stopped at the first handle would wrongly
    // hide the component.
    ConnectableComponent component ("c", mapOf ({ invalid, valid }),
                                    layout (BoundsData::Hide, BoundsData::Always, BoundsData::Children));
    EXPECT_TRUE (component.isVisible());
    EXPECT_EQ (component.acceptsFocus.get(), BoundsData::Children);

    // The element stays valid but is no longer enabled: focus acceptance drops to No, whatever the
    // layout asks for.
    valid->setValidity (true, false);
    EXPECT_EQ (component.acceptsFocus.get(), BoundsData::No);

    valid->setValidity (false, false);
    EXPECT_FALSE (component.isVisible());

    // A missing element reads invalid: the component hides.
    ConnectableComponent missing ("m", mapOf ({ nullptr }), layout (BoundsData::Hide));
    EXPECT_FALSE (missing.isVisible());
}

TEST (ConnectableComponent, ShowingFollowsTheParentAndVisibility)
{
    ConnectableComponent component ("c", mapOf ({ TestElement::make() }), layout());
    EXPECT_FALSE (component.showing.get());
    // Showing needs both the parent's flag and the component's own visibility. Here the component
    // is visible already, so the flag alone turns it on, and hiding turns it off while the flag
    // stays set.
    component.parentShowing.set (true);
    EXPECT_TRUE (component.showing.get());
    component.setVisible (false);
    EXPECT_FALSE (component.showing.get());
}

TEST (ConnectableComponent, LayoutByBoundsType)
{
    juce::Component parent;
    parent.setSize (301, 101);

    ConnectableComponent absolute ("a", {}, layout());
    parent.addChildComponent (absolute);
    // Absolute bounds grow outwards to whole pixels. Horizontally 1.25 to 11.75 becomes 1 to 12, a
    // width of 11; vertically 2.75 to 22.75 becomes 2 to 23, a height of 21.
    EXPECT_EQ (absolute.getBounds(), juce::Rectangle<int> (1, 2, 11, 21));

    auto proportional = layout();
    proportional.boundsType = BoundsData::Proportional;
    proportional.bounds = { 0.5f, 0.25f, 0.5f, 0.5f };
    ConnectableComponent scaled ("p", {}, proportional);
    parent.addChildComponent (scaled);
    // Half of 301 is 150.5 and half of 101 is 50.5; they come out as 150 and 50, so proportional
    // bounds do not grow outwards as absolute ones do.
    EXPECT_EQ (scaled.getBounds(), juce::Rectangle<int> (150, 25, 150, 50));

    // Resizing the parent must lay the child out again without it being added a second time.
    parent.setSize (200, 200);
    EXPECT_EQ (scaled.getBounds(), juce::Rectangle<int> (100, 50, 100, 100));

    auto relative = layout();
    relative.boundsType = BoundsData::Relative;
    // The four terms are edges, not sizes: left 10, top 20, right 190 and bottom 180 in a 200 by
    // 200 parent, which gives a width of 180 and a height of 160.
    relative.relativeBounds = "10, 20, parent.right - 10, parent.bottom - 20";
    ConnectableComponent expression ("r", {}, relative);
    parent.addChildComponent (expression);
    EXPECT_EQ (expression.getBounds(), juce::Rectangle<int> (10, 20, 180, 160));

    relative.relativeBounds = "nonsense((";
    ConnectableComponent broken ("b", {}, relative);
    // Recognisable bounds set beforehand, so that the check can tell bounds left alone from bounds
    // reset to zero.
    broken.setBounds (1, 2, 3, 4);
    parent.addChildComponent (broken);
    EXPECT_EQ (broken.getBounds(), juce::Rectangle<int> (1, 2, 3, 4));
}

TEST (ConnectableComponent, RelativeBoundsBeyondTheParserLimitsAreNeverParsed)
{
    const auto repeated = [] (const char* text, int times)
    {
        std::string result;
        for (int i = 0; i < times; ++i)
            result += text;
        return result;
    };
    // Both builders keep the value at 20 whatever the depth or length, so the accepted texts share
    // one expected rectangle.
    const auto nested = [&] (int depth) { return juce::String (repeated ("(", depth) + "20" + repeated (")", depth)); };
    const auto sum = [&] (int terms) { return juce::String ("20" + repeated ("+0", terms - 1)); };

    // The parser recursed once per parenthesis and the expression it built was as deep as the sum was
    // long: 40,000 parentheses or 100,000 terms overflowed the stack.
    struct Case
    {
        juce::String left;
        bool parsed;
    };
    // The pairs sit on either side of the limits: 16 nested parentheses pass and 17 fail, 129
    // terms pass and 130 fail. The run of 1024 spaces has neither nesting nor terms, so it is
    // refused for its length.
    for (const auto& c :
         { Case { nested (40000), false }, Case { sum (100000), false }, Case { nested (16), true },
           Case { nested (17), false }, Case { sum (129), true }, Case { sum (130), false },
           Case { "20" + juce::String::repeatedString (" ", 1024), false }, Case { "parent.left + 20", true } })
    {
        const auto text = c.left + ", 10, 100, 50";
        // Prints the length on failure, as the text itself can be about 200,000 characters long.
        EXPECT_EQ (relativeBoundsProblem (text).isEmpty(), c.parsed) << text.length();

        auto relative = layout();
        relative.boundsType = BoundsData::Relative;
        relative.relativeBounds = text;

        juce::Component parent;
        parent.setSize (200, 200);
        ConnectableComponent component ("r", {}, relative);
        component.setBounds (1, 2, 3, 4);
        parent.addChildComponent (component);
        // Edges 20, 10, 100 and 50 give a rectangle of 80 by 40. A refused text must leave the
        // bounds set just before adding.
        EXPECT_EQ (component.getBounds(),
                   c.parsed ? juce::Rectangle<int> (20, 10, 80, 40) : juce::Rectangle<int> (1, 2, 3, 4))
            << text.length();
    }
}

TEST (ConnectableComponent, NonFiniteBoundsKeepTheBoundsAndHugeOnesAreClamped)
{
    juce::Component parent;
    parent.setSize (100, 100);
    const auto inf = std::numeric_limits<float>::infinity();

    // NaN or infinity in a single coordinate is enough to reject the whole rectangle; the finite
    // parts are not applied.
    for (const auto& bad : { juce::Rectangle<float> (std::nanf (""), 0, 10, 10), juce::Rectangle<float> (0, 0, inf, 10),
                             juce::Rectangle<float> (-inf, 0, 10, 10) })
    {
        auto b = layout();
        b.bounds = bad;
        ConnectableComponent component ("n", {}, b);
        component.setBounds (5, 6, 7, 8);
        parent.addChildComponent (component);
        EXPECT_EQ (component.getBounds(), juce::Rectangle<int> (5, 6, 7, 8));
        parent.removeChildComponent (&component);
    }

    auto huge = layout();
    huge.bounds = { -3.0e38f, 3.0e38f, 3.0e38f, 1.0f };
    ConnectableComponent clamped ("h", {}, huge);
    parent.addChildComponent (clamped);
    // Finite but huge positions are clamped to 2 to the power of 24, the limit up to which a float
    // can hold each whole number exactly.
    EXPECT_EQ (clamped.getX(), -16777216);
    EXPECT_EQ (clamped.getY(), 16777216);

    auto proportional = layout();
    proportional.boundsType = BoundsData::Proportional;
    proportional.bounds = { 1.0e30f, 0.0f, 1.0f, 1.0f };
    ConnectableComponent scaled ("p", {}, proportional);
    parent.addChildComponent (scaled);
    // The clamp covers scaled bounds too: 1.0e30 times the parent width of 100 is far beyond the
    // range of an int.
    EXPECT_EQ (scaled.getX(), 16777216);
}

TEST (ConnectableComponent, OnlyUsableTransformsAreApplied)
{
    auto b = layout();
    // Scaling by 0 collapses the component to a point and has no inverse, so it is dropped and the
    // identity stays.
    b.transform = juce::AffineTransform::scale (0.0f);
    EXPECT_TRUE (ConnectableComponent ("s", {}, b).getTransform().isIdentity());

    b.transform = juce::AffineTransform::scale (2.0f);
    EXPECT_EQ (ConnectableComponent ("t", {}, b).getTransform(), juce::AffineTransform::scale (2.0f));
}
