/*
 * Builds small trees of ComponentHolder objects around real ConnectableComponent objects and
 * checks how focus, showing state and size pass through them. The helpers make each holder, the
 * tests join holders with addChild, and the results are read from the components' own values.
 * Holders are moved into their parent or container, so raw component pointers are taken before the
 * move and used for the checks afterwards.
 */
#include "tests/ui/widgets/TestElement.h"
#include "ui/overlays/TouchOverlay.h"
#include "ui/pages/ComponentHolder.h"
#include "ui/widgets/touch/HWFocus.h"

#include <gtest/gtest.h>

using namespace vantor::test;

namespace
{
BoundsData boundsAccepting (BoundsData::AcceptsFocus accepts, juce::Rectangle<float> area = { 0, 0, 10, 10 })
{
    BoundsData bounds;
    bounds.acceptsHWFocus = accepts;
    bounds.showWhenDataModelInvalid = BoundsData::Hide; // follows its element's validity
    bounds.bounds = area;
    return bounds;
}

// The element goes into the map twice, under the name "Data" and in the handle list. The default
// argument is evaluated per call, so a caller who needs two holders on one element must pass it
// in.
ComponentHolder holderFor (BoundsData bounds, const ElementPtr& element = TestElement::make())
{
    ElementMap map;
    map.elements["Data"] = element;
    map.handleElements.push_back (element);
    return ComponentHolder (std::make_unique<ConnectableComponent> ("c", map, bounds));
}

// Holders change address when they are moved, but the components they own do not, so comparisons
// are made on component pointers.
std::vector<ConnectableComponent*> componentsOf (const std::vector<ComponentHolder*>& holders)
{
    std::vector<ConnectableComponent*> components;
    for (auto* h : holders)
        components.push_back (h->getComponent());
    return components;
}

struct FocusableChild : juce::Component, HWFocusable
{
};

struct OverlayChild : juce::Component, TouchConnectableOverlay
{
    OverlayChild() : TouchConnectableOverlay ({}, nullptr) {}
};
} // namespace

// A page's widgets never take the hardware focus; those inside its touch overlays, at any depth, still may.
TEST (ComponentHolders, HardwareFocusStaysOnlyInsideOverlays)
{
    ElementMap map;
    auto component = std::make_unique<ConnectableComponent> ("c", map, BoundsData {});
    FocusableChild onPage, nestedOnPage, inOverlay, nestedInOverlay;
    OverlayChild overlay;
    juce::Component group, overlayGroup;
    component->addChildComponent (onPage);
    component->addChildComponent (group);
    group.addChildComponent (nestedOnPage);
    component->addChildComponent (overlay);
    overlay.addChildComponent (inOverlay);
    overlay.addChildComponent (overlayGroup);
    overlayGroup.addChildComponent (nestedInOverlay);

    // The tree has to be complete before this line: nothing else runs before the checks, so the
    // constructor alone must clear the flags on the page widgets.
    ComponentHolder holder (std::move (component));

    EXPECT_FALSE (onPage.acceptsHWFocus);
    EXPECT_FALSE (nestedOnPage.acceptsHWFocus);
    EXPECT_TRUE (inOverlay.acceptsHWFocus);
    EXPECT_TRUE (nestedInOverlay.acceptsHWFocus);

    // The children are locals that the component does not own, so they are detached while all of
    // them are still alive. The casts give the list a single element type.
    for (auto* child : { (juce::Component*) &onPage, &group, (juce::Component*) &overlay })
        holder.getComponent()->removeChildComponent (child);
}

TEST (ComponentHolders, FocusCandidatesFollowTheAcceptRule)
{
    auto root = holderFor (boundsAccepting (BoundsData::Children));
    auto a = holderFor (boundsAccepting (BoundsData::Yes));
    auto b = holderFor (boundsAccepting (BoundsData::Children));
    auto c = holderFor (boundsAccepting (BoundsData::Yes));
    auto d = holderFor (boundsAccepting (BoundsData::No));
    auto inside = holderFor (boundsAccepting (BoundsData::Yes));
    a.addChild (std::move (inside)); // below a "Yes": not a candidate of its own

    // Parents come before their children, and siblings in the order they were added: root, a, b,
    // then c below b. The "No" of d leaves it out.
    const std::vector<ConnectableComponent*> expected { root.getComponent(), a.getComponent(), b.getComponent(),
                                                        c.getComponent() };
    // Children join b before b itself is moved into root; afterwards the local b is only a
    // moved-from shell.
    b.addChild (std::move (c));
    b.addChild (std::move (d));
    root.addChild (std::move (a));
    root.addChild (std::move (b));

    std::vector<ComponentHolder*> candidates;
    root.collectFocusCandidates (candidates);
    EXPECT_EQ (componentsOf (candidates), expected);
}

TEST (ComponentHolders, ChildrenTakeTheFocusAndShowingOfTheirParent)
{
    auto root = holderFor (boundsAccepting (BoundsData::Children));
    // The root's state is set before the child is added, so the checks show that addChild hands
    // over the current state, not just later changes.
    root.setFocussed (true);
    root.getComponent()->parentShowing.set (true);
    root.getComponent()->setVisible (true);

    auto child = holderFor (boundsAccepting (BoundsData::Yes));
    auto* childComponent = child.getComponent();
    root.addChild (std::move (child));

    EXPECT_TRUE (root.getChildren().front().isFocussed());
    EXPECT_TRUE (childComponent->focussed.get());
    EXPECT_EQ (childComponent->getParentComponent(), root.getComponent());
    EXPECT_EQ (childComponent->parentShowing.get(), root.getComponent()->showing.get());

    root.setFocussed (false);
    EXPECT_FALSE (childComponent->focussed.get());
}

TEST (TabContainers, FollowTheTransformedRootAndTheMouse)
{
    // 1280 x 0.57 is 729.6 and 628 x 0.57 is 357.96, so the tolerance of 1 accepts rounding in
    // either direction.
    auto scaled = boundsAccepting (BoundsData::Children, { 0, 0, 1280, 628 });
    scaled.transform = juce::AffineTransform::scale (0.57f);
    GuiScriptableContainerComponent container (holderFor (scaled));
    EXPECT_NEAR (container.getWidth(), 730, 1);
    EXPECT_NEAR (container.getHeight(), 358, 1);

    // The right edge is -50 + 40 = -10 and the bottom edge -20 + 10 = -10. The root lies wholly
    // left of and above the origin, and the size must be 0, not negative.
    GuiScriptableContainerComponent outside (holderFor (boundsAccepting (BoundsData::Children, { -50, -20, 40, 10 })));
    EXPECT_EQ (outside.getWidth(), 0);
    EXPECT_EQ (outside.getHeight(), 0);

    // The holder the mouse is over is focussed; leaving it clears the focus.
    auto root = holderFor (boundsAccepting (BoundsData::Children, { 0, 0, 100, 100 }));
    auto a = holderFor (boundsAccepting (BoundsData::Yes));
    auto c = holderFor (boundsAccepting (BoundsData::Yes));
    auto* aComponent = a.getComponent();
    auto* cComponent = c.getComponent();
    root.addChild (std::move (a));
    root.addChild (std::move (c));
    aComponent->setVisible (true);
    cComponent->setVisible (true);
    aComponent->updateAcceptsFocus();
    cComponent->updateAcceptsFocus();

    GuiScriptableContainerComponent tab (std::move (root));
    // If the component refused the focus, the mouse checks below would fail for the wrong reason,
    // so the test stops here.
    ASSERT_EQ (aComponent->acceptsFocus.get(), BoundsData::Yes);
    aComponent->mouseOver.emit (true);
    EXPECT_TRUE (aComponent->focussed.get());
    // No mouse-leave comes from a first, so entering c must itself take the focus away from a.
    cComponent->mouseOver.emit (true);
    EXPECT_FALSE (aComponent->focussed.get());
    EXPECT_TRUE (cComponent->focussed.get());
    cComponent->mouseOver.emit (false);
    EXPECT_FALSE (cComponent->focussed.get());
    EXPECT_EQ (tab.focusedHolder.get(), nullptr);
}
