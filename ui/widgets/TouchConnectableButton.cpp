/*
 * Keeps a toggle button and a data element in step through an index. An element change reaches
 * showElement, which lights the button when the index equals buttonId. An edit on the button
 * arrives through valueEdited in onButtonEdited, which writes the index back inside a gesture.
 */
#include "ui/widgets/TouchConnectableButton.h"

#include <algorithm>

namespace
{
// Image faces of the bound button: centred, no colours.
juce::Component* imageFace (const juce::Image& image)
{
    return new TouchPNGImageComponent (image, 36, {}, {}, {}, 9);
}
} // namespace

TargettableConnectableComponent::~TargettableConnectableComponent() = default;

TouchTarget* TargettableConnectableComponent::attachFollowingTouchTarget()
{
    // A second call destroys the earlier target, so the pointer returned for it must no longer be
    // in use.
    followingTouchTarget = std::make_unique<FollowingTouchTarget> (*this, *this, juce::BorderSize<int>());
    return followingTouchTarget.get();
}

TouchConnectableButton::TouchConnectableButton (const BoundsData& bounds, const Data& data, AssetMap& assets,
                                                const ElementMap& elements)
    : TargettableConnectableComponent (data.name, elements, bounds),
      button (std::make_unique<TouchDrawableToggleButton> (data.name)),
      accessor ((std::size_t) std::max (2, data.numButtonsInGroup), elements.find (data.handleName), this),
      buttonId (data.buttonId)
{
    button->valueEdited.connect ([this] (const bool& on) { onButtonEdited (on); },
                                 static_cast<TypedSignalListener<ConnectableComponent>*> (this));

    if (const auto off = assets.findImage (data.offImage); off.isValid())
        button->setNormalFace (imageFace (off));
    if (const auto on = assets.findImage (data.onImage); on.isValid())
        button->setPressedFace (imageFace (on));

    addAndMakeVisible (*button);
    button->setTouchTarget (attachFollowingTouchTarget());

    if (data.numButtonsInGroup > 1)
        button->setRadioBehaviour (true);

    showElement();
}

TouchConnectableButton::~TouchConnectableButton() = default;

void TouchConnectableButton::resized()
{
    button->setBounds (getLocalBounds());
}

void TouchConnectableButton::showElement()
{
    // A switch writes 1 for on, so its record needs buttonId 1 for that to show as lit; an invalid
    // accessor shows as off.
    const bool on = accessor.isValid() && accessor.getIndex() == buttonId;
    button->value.set (button->constrain (on));
}

void TouchConnectableButton::onButtonEdited (bool on)
{
    accessor.setGestureActive (true);
    // In a group the index is the button's own id whatever `on` says: the button with id 2 writes
    // 2.
    accessor.setIndex (button->hasRadioBehaviour() ? buttonId : (on ? 1 : 0));
    accessor.setGestureActive (false);
}
