/*
 * Exercises the clickable widgets: buttons bound to a scripted element, picture and text buttons,
 * dialog rows, and a component that runs a list of actions. The fake asset map supplies pictures
 * and painters by name, and the scripted element records what a widget writes. Tests drive the
 * widgets by direct calls or by changes on the element's side, then look at the log, the state,
 * the layout or rendered pixels. No window or real mouse event is involved.
 */
#include "MouseWidgetFakes.h"

#include "ui/widgets/AlertWindowWhoseStuffYouCanGetAt.h"
#include "ui/widgets/ConnectableButton.h"

#include <gtest/gtest.h>

using namespace vantor::test;

namespace
{
juce::Image filled (juce::Colour colour)
{
    juce::Image image (juce::Image::ARGB, 6, 6, true);
    image.clear (image.getBounds(), colour);
    return image;
}

// Binds the element under the key "Data". The button is sized to the 6 by 6 pictures, which lets a
// test read the state from the colour of one inner pixel.
std::unique_ptr<ConnectableButton> makeButton (FakeAssetMap& assets, ElementPtr element, int group, int id)
{
    ConnectableButton::Data data;
    data.onImage = "on";
    data.offImage = "off";
    data.numButtonsInGroup = group;
    data.buttonId = id;
    auto button = std::make_unique<ConnectableButton> (absoluteBounds (6, 6), data, assets,
                                                       elementsOf ({ { "Data", std::move (element) } }));
    button->setSize (6, 6);
    return button;
}

struct ButtonFixture : ::testing::Test
{
    ButtonFixture()
    {
        // Red stands for on and blue for off in the tests that render the button.
        assets.images["on"] = filled (juce::Colours::red);
        assets.images["off"] = filled (juce::Colours::blue);
    }

    FakeAssetMap assets;
};
} // namespace

TEST_F (ButtonFixture, SingleButtonSwitchesBetweenTheRangeEnds)
{
    // With a group size of 1 the button acts as a toggle between 0.0 and 1.0.
    auto element = ScriptedElement::make();
    auto button = makeButton (assets, element, 1, 1);
    auto& b = button->getButton();
    EXPECT_TRUE (b.getClickingTogglesState());
    EXPECT_FALSE (b.getToggleState());
    EXPECT_EQ (render (*button).getPixelAt (3, 3), juce::Colours::blue);

    // Stands in for a real click, where JUCE flips the toggle state before it tells listeners. The
    // flip is silent so that the explicit buttonClicked call below is the one notification, and
    // the log holds a single gesture.
    b.setToggleState (true, juce::dontSendNotification);
    button->buttonClicked (&b);
    // The write has to sit between begin and end, so that the element sees one complete gesture
    // per click.
    EXPECT_EQ (element->log, juce::StringArray ({ "begin", "value 1.0000", "end" }));
    EXPECT_TRUE (b.getToggleState());
    EXPECT_EQ (render (*button).getPixelAt (3, 3), juce::Colours::red);

    b.setToggleState (false, juce::dontSendNotification);
    button->buttonClicked (&b);
    EXPECT_DOUBLE_EQ (element->writes.back(), 0.0);
}

TEST_F (ButtonFixture, GroupMembersWriteTheirOwnChoiceAndLightOnTheEcho)
{
    auto element = ScriptedElement::make();
    // With echoing off, a write does not come back to the button as a change. That separates what
    // a click writes from what lights the button.
    element->echoes = false;
    std::vector<std::unique_ptr<ConnectableButton>> group;
    for (int id = 0; id < 3; ++id)
        group.push_back (makeButton (assets, element, 3, id));

    // A member writes its id divided by the group size less one: id 2 of 3 gives 2 / 2 = 1.0, and
    // id 1 would give 0.5.
    group[2]->buttonClicked (&group[2]->getButton());
    EXPECT_DOUBLE_EQ (element->writes.back(), 1.0);
    // The click alone must not light the button; the lit state follows the value reported by the
    // element.
    EXPECT_FALSE (group[2]->getButton().getToggleState());

    // A reported value reaches the three buttons, and the one whose own choice equals it lights
    // up. Moving from 1.0 to 0.5 therefore lights id 1 and puts out id 2 without any call between
    // the buttons.
    element->hostSets (1.0);
    EXPECT_EQ (group[0]->getButton().getToggleState(), false);
    EXPECT_EQ (group[1]->getButton().getToggleState(), false);
    EXPECT_EQ (group[2]->getButton().getToggleState(), true);

    element->hostSets (0.5);
    EXPECT_TRUE (group[1]->getButton().getToggleState());
    EXPECT_FALSE (group[2]->getButton().getToggleState());
}

TEST_F (ButtonFixture, InvalidElementLeavesTheButtonOff)
{
    auto element = ScriptedElement::make();
    // The value alone would switch the button on, so the off state checked below can come only
    // from the element being invalid. Once validity returns, the button reads the value again
    // without a new write.
    element->value = 1.0;
    element->valid = false;
    auto button = makeButton (assets, element, 1, 1);
    EXPECT_FALSE (button->getButton().getToggleState());

    element->setValidity (true, true);
    EXPECT_TRUE (button->getButton().getToggleState());
}

TEST (CustomComponent, FocusPaintsTheOtherBackground)
{
    FakeAssetMap assets;
    CustomComponent::Background background;
    background.focussedColour = juce::Colours::yellow;
    background.unfocussedColour = juce::Colours::navy;

    CustomComponent component ("c", absoluteBounds (10, 10), {}, assets, background, {}, "Data", false, false);
    component.setSize (10, 10);

    EXPECT_EQ (render (component).getPixelAt (5, 5), juce::Colours::navy);
    // No setter for the colour is called in between; the focus state selects which of the two
    // backgrounds the next paint uses.
    component.setFocussed (true);
    EXPECT_EQ (render (component).getPixelAt (5, 5), juce::Colours::yellow);
}

TEST (CustomComponent, BackgroundFrameIsHeldWhileShowing)
{
    struct HoldingPainter : FilmStripPainter::SharedInterface
    {
        void paintFrame (juce::Graphics&, juce::Rectangle<int>, int) override {}
        // Hands out a non-null token, because a null one could not be told apart from holding
        // nothing. The drawing members are stubs, as this test never looks at pixels.
        std::shared_ptr<void> holdFrame (int) override { return std::make_shared<int> (0); }
        int getFrameWidth() override { return 1; }
        int getFrameHeight() override { return 1; }
        int getNumFrames() override { return 1; }
    };

    FakeAssetMap assets;
    assets.painters["bg"] = std::make_shared<HoldingPainter>();
    CustomComponent::Background background;
    // Only the unfocussed background names a picture, so the focussed one has no frame to hold
    // even while the component shows.
    background.unfocussedImage = "bg";

    CustomComponent component ("c", absoluteBounds (10, 10), {}, assets, background, {}, "Data", false, false);
    EXPECT_FALSE (component.getBackground (false).isHoldingFrame());
    // The component is never put in a window; setting parentShowing is enough to make it count as
    // showing. The frame must be taken then and released when the flag drops again.
    component.parentShowing.set (true);
    EXPECT_TRUE (component.getBackground (false).isHoldingFrame());
    EXPECT_FALSE (component.getBackground (true).isHoldingFrame());
    component.parentShowing.set (false);
    EXPECT_FALSE (component.getBackground (false).isHoldingFrame());
}

TEST (ImageTextButton, TextColoursFollowStateAndEnablement)
{
    ImageTextButton button ("text", 3, nullptr, nullptr, {});
    button.setSize (40, 20);
    EXPECT_EQ (button.getId(), 3);
    EXPECT_EQ (button.getCurrentTextColour(), juce::Colours::black);

    button.setEnabled (false);
    // Disabling halves the opacity of the text colour. The tolerance allows for alpha being stored
    // in 8 bits, where one half is not exact.
    EXPECT_NEAR (button.getCurrentTextColour().getFloatAlpha(), 0.5f, 0.01f);

    const auto pixels = render (button);
    // Where glyph pixels fall depends on the font, so the test looks for any pixel that is not
    // transparent instead of a fixed position.
    bool drewSomething = false;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x)
            drewSomething = drewSomething || pixels.getPixelAt (x, y).getAlpha() > 0;
    EXPECT_TRUE (drewSomething);
}

TEST (ImageTextButton, ToggledOnShowsTheFirstPicture)
{
    // Both pictures are passed by pointer, so they are declared before the button and outlive it.
    const auto first = filled (juce::Colours::red);
    const auto second = filled (juce::Colours::blue);
    ImageTextButton button ({}, 0, &first, &second, {});
    // No setSize call came before this, so the width of 6 is taken from the picture.
    EXPECT_EQ (button.getWidth(), 6);

    EXPECT_EQ (render (button).getPixelAt (3, 3), juce::Colours::blue);
    button.setToggleState (true, juce::dontSendNotification);
    EXPECT_EQ (render (button).getPixelAt (3, 3), juce::Colours::red);
}

TEST (AlertWindowWhoseStuffYouCanGetAt, ContentRowsLayOutTheirEditors)
{
    ThreeTextEditorsComponent row ("x", "y", "z", "X", "Y", "Z");
    row.setSize (400, 36);
    // The editors tile the row of 400 exactly: three widths of 129 plus gaps of 7 and 6. They
    // start at 14 and are 22 high, which fills the height of 36.
    EXPECT_EQ (row.getEditor (0).getBounds(), juce::Rectangle<int> (0, 14, 129, 22));
    EXPECT_EQ (row.getEditor (1).getBounds(), juce::Rectangle<int> (136, 14, 129, 22));
    EXPECT_EQ (row.getEditor (2).getBounds(), juce::Rectangle<int> (271, 14, 129, 22));

    // This row is not sized by the test, so the bounds below come from its own default width: 354
    // + 6 + 40 = 400.
    TextEditorWithCopyButton copyRow ("c", "C");
    EXPECT_EQ (copyRow.getEditor().getBounds(), juce::Rectangle<int> (0, 14, 354, 22));
    EXPECT_EQ (copyRow.getCopyButton().getBounds(), juce::Rectangle<int> (360, 14, 40, 22));
    EXPECT_EQ (copyRow.getCopyButton().getName(), "dlg");
}

TEST (CustomComponent, SortsItsActionsAndLetsChildrenTakePresses)
{
    FakeAssetMap assets;
    juce::StringArray ran;
    // The two MouseDown entries have another type between them, so the expected order shows that
    // entries are sorted by type and keep their given order within it. The entry of type 99 must
    // not run under either type.
    std::vector<CustomComponent::ActionEntry> actions {
        { CustomComponent::Data::MouseDown, [&] (CustomComponent&) { ran.add ("down 1"); } },
        { CustomComponent::Data::DoubleClick, [&] (CustomComponent&) { ran.add ("double"); } },
        { CustomComponent::Data::MouseDown, [&] (CustomComponent&) { ran.add ("down 2"); } },
        { 99, [&] (CustomComponent&) { ran.add ("unknown"); } },
    };

    CustomComponent component ("c", absoluteBounds (50, 50), actions, assets, {}, {}, "Data", true, false);
    // Both start as the opposite of the expected answer, so the checks pass only if the call fills
    // them in.
    bool selfClicks = true, childClicks = false;
    component.getInterceptsMouseClicks (selfClicks, childClicks);
    EXPECT_FALSE (selfClicks);
    EXPECT_TRUE (childClicks);

    component.runActions (CustomComponent::Data::MouseDown);
    component.runActions (CustomComponent::Data::DoubleClick);
    EXPECT_EQ (ran, juce::StringArray ({ "down 1", "down 2", "double" }));
}

TEST (CustomComponent, AnActionThatDeletesTheComponentEndsTheRun)
{
    FakeAssetMap assets;
    int later = 0;
    std::unique_ptr<CustomComponent> component;
    // The lambdas capture the pointer by reference and read it when they run, which is why it can
    // still be null here.
    std::vector<CustomComponent::ActionEntry> actions {
        { CustomComponent::Data::MouseDown, [&] (CustomComponent&) { component.reset(); } },
        { CustomComponent::Data::MouseDown, [&] (CustomComponent&) { ++later; } },
    };

    // The defaults are spelled out as types because make_unique forwards its arguments and cannot
    // deduce a type from empty braces.
    component = std::make_unique<CustomComponent> ("c", absoluteBounds (5, 5), actions, assets,
                                                   CustomComponent::Background(), ElementMap(), "Data", false, false);
    // The first action destroys the component in the middle of its own loop. runActions has to
    // notice this and stop before touching members again; otherwise the second action would run
    // and raise the counter.
    component->runActions (CustomComponent::Data::MouseDown);
    EXPECT_EQ (component, nullptr);
    EXPECT_EQ (later, 0);
}
