#pragma once

#include "ui/model/IndexAccessors.h"
#include "ui/widgets/AssetMap.h"
#include "ui/widgets/ConnectableComponent.h"
#include "ui/widgets/TouchDrawableButtons.h"
#include "ui/widgets/TouchWidgetRecords.h"
#include "ui/widgets/touch/TouchTarget.h"

#include <memory>

// Base of the data-bound touch wrappers: a connectable component that can be attached to a touch target.
class TargettableConnectableComponent : public ConnectableComponent, public TouchTargettable
{
public:
    using ConnectableComponent::ConnectableComponent;
    ~TargettableConnectableComponent() override;

protected:
    // Lays a touch target over this wrapper (zero margins) and makes it the wrapper's target. The wrapper
    // holds the target: it leaves the page with the wrapper, whether or not messages are handled after.
    TouchTarget* attachFollowingTouchTarget();

private:
    std::unique_ptr<FollowingTouchTarget> followingTouchTarget;
};

// A touch toggle button bound to an element read as an index: a switch (index 0 or 1), or one button of a
// group of numButtonsInGroup buttons on one element, each writing its own buttonId.
class TouchConnectableButton : public TargettableConnectableComponent, public ElementListener
{
public:
    using Data = TouchConnectableButtonData;

    TouchConnectableButton (const BoundsData& bounds, const Data& data, AssetMap& assets, const ElementMap& elements);
    ~TouchConnectableButton() override;

    void valueChanged (ElementPtr) override { showElement(); }
    void rangeChanged (ElementPtr) override {}
    void textConversionChanged (ElementPtr) override {}
    void nameChanged (ElementPtr) override {}

    void resized() override;

    TouchDrawableToggleButton& getButton() noexcept { return *button; }

private:
    void showElement();
    void onButtonEdited (bool on);

    std::unique_ptr<TouchDrawableToggleButton> button;
    DataModelElementAlternativeIndexAccessor accessor;
    int buttonId;
};
