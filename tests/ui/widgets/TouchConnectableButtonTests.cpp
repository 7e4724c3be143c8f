/*
 * Checks how a connectable button follows an index element and writes back to it. A test builds an
 * element, hands it to make, which binds a wrapper to it on a shared page, then touches the inner
 * button or sets the element and compares the two sides. The wrappers of one test can share an
 * element, which is how a group is formed: touching one changes the element, and the others follow
 * from there.
 */
#include "FakeAssets.h"
#include "IndexElement.h"
#include "TestElement.h"

#include "ui/widgets/TouchConnectableButton.h"

#include <gtest/gtest.h>

using vantor::test::FakeAssets;
using vantor::test::IndexElement;

namespace
{
class BoundButtonTest : public ::testing::Test
{
protected:
    BoundButtonTest() { page.setBounds (0, 0, 600, 200); }
    // The wrappers go while the page and the assets they were built with still exist.
    ~BoundButtonTest() override { buttons.clear(); }

    TouchConnectableButton& make (ElementPtr element, int group, int id)
    {
        TouchConnectableButton::Data data;
        data.numButtonsInGroup = group;
        data.buttonId = id;
        data.handleName = "Data";
        data.onImage = "on";
        data.offImage = "off";
        ElementMap map;
        map.elements["Data"] = element;
        map.handleElements = { element };
        BoundsData bounds;
        // The count is read before the push, so the wrappers stand side by side: the first at x =
        // 0, the third at x = 200, all within the 600-pixel page.
        bounds.bounds = { (float) buttons.size() * 100.0f, 0.0f, 100.0f, 50.0f };
        // The vector holds pointers, so a reference returned earlier stays good when a later make
        // grows it.
        buttons.push_back (std::make_unique<TouchConnectableButton> (bounds, data, assets, map));
        page.addAndMakeVisible (*buttons.back());
        return *buttons.back();
    }

    static void touch (TouchConnectableButton& b)
    {
        auto& button = b.getButton();
        button.handleMouseDown (TouchEvent::at (button, { 5, 5 }));
        button.handleMouseUp (TouchEvent::at (button, { 5, 5 }));
    }

    juce::Component page;
    FakeAssets assets;
    std::vector<std::unique_ptr<TouchConnectableButton>> buttons;
};
} // namespace

TEST_F (BoundButtonTest, ASwitchIsOnExactlyAtIndexOneAndWritesZeroOrOne)
{
    auto element = IndexElement::make ({ "Off", "On" });
    // Group sizes 0 and 1 both mean a lone switch. The first pass leaves the element at 1 and its
    // wrapper bound, hence the reset to 0 at the top of the loop.
    for (int group : { 0, 1 })
    {
        element->setValue (0.0);
        auto& b = make (element, group, 1);
        EXPECT_FALSE (b.getButton().value.get());
        element->setValue (1.0);
        EXPECT_TRUE (b.getButton().value.get());

        touch (b);
        EXPECT_EQ (element->getValue(), 0.0);
        EXPECT_FALSE (b.getButton().value.get());
        touch (b);
        EXPECT_EQ (element->getValue(), 1.0);
        // The gesture count runs on over both passes, so this is a lower bound and not an exact
        // number.
        EXPECT_GE (element->gestures, 2);
    }
}

TEST_F (BoundButtonTest, AGroupWritesEachButtonsIdAndShowsOnlyTheChosenOne)
{
    auto element = IndexElement::make ({ "A", "B", "C" });
    auto& b0 = make (element, 3, 0);
    auto& b1 = make (element, 3, 1);
    auto& b2 = make (element, 3, 2);
    EXPECT_TRUE (b0.getButton().value.get());

    touch (b2);
    EXPECT_EQ (element->getValue(), 2.0);
    EXPECT_FALSE (b0.getButton().value.get());
    EXPECT_FALSE (b1.getButton().value.get());
    EXPECT_TRUE (b2.getButton().value.get());

    // Touching the active button keeps it on; the element keeps the value.
    touch (b2);
    b2.getButton().hwKeyPressed (HWFocusable::confirmKey);
    EXPECT_TRUE (b2.getButton().value.get());
    EXPECT_EQ (element->getValue(), 2.0);
}

TEST_F (BoundButtonTest, ImagesBecomeTheFacesAndMissingOnesLeaveTheCaption)
{
    juce::Image on (juce::Image::ARGB, 8, 8, true);
    // Just "on" has an image; "off" finds none, so the normal face stays a text face.
    assets.images["on"] = on;
    auto& b = make (IndexElement::make ({ "Off", "On" }), 1, 1);
    EXPECT_TRUE (dynamic_cast<TouchPNGImageComponent*> (b.getButton().getPressedFace())->hasImage());
    EXPECT_NE (dynamic_cast<TouchTextImageComponent*> (b.getButton().getNormalFace()), nullptr);
    touch (b);
    EXPECT_TRUE (b.getButton().value.get());
}

TEST_F (BoundButtonTest, AnInvalidElementShowsTheButtonOff)
{
    auto element = IndexElement::make ({ "Off", "On" });
    // Index 1 would show this button on, so the off state can come from the invalid flag alone.
    element->value = 1.0;
    element->valid = false;
    auto& b = make (element, 1, 1);
    EXPECT_FALSE (b.getButton().value.get());

    auto& none = make (nullptr, 1, 0);
    EXPECT_FALSE (none.getButton().value.get());
}

TEST_F (BoundButtonTest, TheWrapperSharesOneTouchTargetWithItsButton)
{
    auto& b = make (IndexElement::make ({ "Off", "On" }), 1, 1);
    ASSERT_NE (b.getTouchTarget(), nullptr);
    EXPECT_EQ (b.getButton().getTouchTarget(), b.getTouchTarget());
    EXPECT_EQ (b.getTouchTarget()->getBounds(), b.getBounds());
    EXPECT_EQ (b.getButton().getBounds(), b.getLocalBounds());
}

// The wrapper holds its touch target: deleting the wrapper takes the target off the page and deletes it at
// once, with no message handled after.
TEST_F (BoundButtonTest, TheTouchTargetGoesWithTheWrapper)
{
    auto& b = make (IndexElement::make ({ "Off", "On" }), 1, 1);
    juce::Component::SafePointer<TouchTarget> target (b.getTouchTarget());
    ASSERT_NE (target.getComponent(), nullptr);
    ASSERT_EQ (target->getParentComponent(), &page);
    // The two children are the wrapper and its target: the target is a sibling on the page, not a
    // child of the wrapper.
    EXPECT_EQ (page.getNumChildComponents(), 2);

    buttons.clear();
    EXPECT_EQ (target.getComponent(), nullptr);
    EXPECT_EQ (page.getNumChildComponents(), 0);
}
