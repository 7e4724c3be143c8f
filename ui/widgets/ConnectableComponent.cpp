/*
 * Gives every page widget its placement, visibility and focus rules. Element callbacks and the
 * focus signal lead to updateVisibility, which calls setVisible; when that changes anything, JUCE
 * calls visibilityChanged, which refreshes the acceptsFocus and showing properties that other code
 * can watch. Bounds are worked out separately, whenever the parent or its size changes. Layout
 * data that cannot be used leaves the current bounds alone.
 */
#include "ui/widgets/ConnectableComponent.h"

namespace
{
// The four expressions "left, top, right, bottom", or nothing when any of them does not parse (JUCE's own
// text constructor keeps unparsable expressions, which then cannot be evaluated) or the text is beyond
// what the parser may be handed.
std::optional<juce::RelativeRectangle> parseRelativeRectangle (const juce::String& text)
{
    // This check must come first, because the parser's recursion grows with the text it is given.
    if (relativeBoundsProblem (text).isNotEmpty())
        return std::nullopt;

    auto p = text.getCharPointer();
    juce::RelativeCoordinate coordinates[4];

    for (int i = 0; i < 4; ++i)
    {
        juce::String error;
        // parse moves p past what it has read, so the four calls walk along one text.
        const auto expression = juce::Expression::parse (p, error);

        if (error.isNotEmpty())
            return std::nullopt;

        coordinates[i] = juce::RelativeCoordinate (expression);
        p.incrementToEndOfWhitespace();

        // Steps over a separator still standing at p.
        if (*p == ',')
            ++p;
    }

    // The constructor takes left, right, top, bottom while the text has left, top, right, bottom,
    // hence the swapped middle indices. "10, 20, 110, 70" gives x 10, y 20, width 100 and height
    // 50.
    return juce::RelativeRectangle (coordinates[0], coordinates[2], coordinates[1], coordinates[3]);
}
} // namespace

// Watches the validity, enablement and names of a component's elements.
class ConnectableComponent::InvalidHandleListener : public ElementListener
{
public:
    InvalidHandleListener (ConnectableComponent& c, const ElementMap& map, BoundsData::WhenDataModelInvalid rule)
        : owner (c), namesRequired (rule == BoundsData::HideOnInvalidName)
    {
        // With the Show rule the component's own elements cannot hide it, so they are not watched.
        // The invalidating elements are watched under every rule.
        if (rule != BoundsData::Show)
            for (const auto& element : map.handleElements)
                handles.push_back (std::make_unique<ConnectedElementHandle> (element, this));

        for (const auto& element : map.invalidatingElements)
            invalidating.push_back (std::make_unique<ConnectedElementHandle> (element, this));
    }

    // Callbacks must stop while the handles and the owner still exist.
    ~InvalidHandleListener() override { stopListening(); }

    // Every invalidating element has to be valid, but one good element of the component's own is
    // enough. With two own elements, one of them valid, the data is valid until any invalidating
    // element fails. When names are required, the same handle must be both valid and named.
    bool isDataValid() const
    {
        for (const auto& handle : invalidating)
            if (! handle->isValid())
                return false;

        // No own elements are watched, so none can make the data invalid.
        if (handles.empty())
            return true;

        for (const auto& handle : handles)
            if (handle->isValid() && (! namesRequired || handle->getName().isNotEmpty()))
                return true;

        return false;
    }

    // Stricter than isDataValid, because a disabled element may be shown but gives the focus
    // nothing to control.
    bool hasValidEnabledHandle() const
    {
        for (const auto& handle : handles)
            if (handle->isValid() && handle->isEnabled())
                return true;

        return false;
    }

    void nameChanged (ElementPtr) override { owner.updateVisibility(); }

    void enablementChanged (ElementPtr) override
    {
        // Focus is updated separately because enablement can change without changing visibility,
        // and then visibilityChanged does not run.
        owner.updateVisibility();
        owner.updateAcceptsFocus();
    }

private:
    ConnectableComponent& owner;
    const bool namesRequired;
    std::vector<std::unique_ptr<ConnectedElementHandle>> handles;
    std::vector<std::unique_ptr<ConnectedElementHandle>> invalidating;
};

ConnectableComponent::ConnectableComponent (const juce::String& name, const ElementMap& elements, const BoundsData& layout)
    : juce::Component (name), acceptsHWFocus (layout.acceptsHWFocus), bounds (layout)
{
    // Relative bounds of sibling components can refer to this one by its ID.
    setComponentID (name);

    // A singular transform has no inverse, which JUCE needs to convert coordinates such as mouse
    // positions.
    if (! bounds.transform.isIdentity() && ! bounds.transform.isSingularity())
        setTransform (bounds.transform);

    // Without a listener the data counts as valid, so the component is hidden only by its focus
    // rule.
    if (bounds.showWhenDataModelInvalid != BoundsData::Show || ! elements.invalidatingElements.empty())
        invalidHandleListener = std::make_unique<InvalidHandleListener> (*this, elements,
                                                                         bounds.showWhenDataModelInvalid);

    focussed.connect ([this] (bool) { updateVisibility(); }, this);
    parentShowing.connect ([this] (bool) { updateShowing(); }, this);

    // The true flag makes clicks on nested children count as well.
    if (acceptsHWFocus == BoundsData::Yes)
        addMouseListener (&focusGrabber, true);

    // Visibility goes first because the focus rule reads isVisible. The second call is needed too:
    // a new JUCE component starts hidden, and if it stays so no visibilityChanged follows.
    updateVisibility();
    updateAcceptsFocus();
}

ConnectableComponent::~ConnectableComponent()
{
    // The listener calls back into this object, so it goes before anything else is taken down.
    invalidHandleListener.reset();
    removeMouseListener (&focusGrabber);
    detachTrackers();
}

void ConnectableComponent::setFocussed (bool shouldBeFocussed)
{
    focussed.set (shouldBeFocussed);
}

bool ConnectableComponent::isDataValid() const
{
    return invalidHandleListener == nullptr || invalidHandleListener->isDataValid();
}

void ConnectableComponent::updateVisibility()
{
    const bool ruleSatisfied = [this]
    {
        switch (bounds.whenVisible)
        {
            case BoundsData::Always: return true;
            case BoundsData::WhenFocussed: return focussed.get();
            case BoundsData::WhenNotFocussed: return ! focussed.get();
            // A value outside the enum hides the component.
            default: return false;
        }
    }();

    setVisible (ruleSatisfied && isDataValid());
}

// Offers the layout's focus setting only while the component is visible and a watched element is
// both valid and enabled. A component without a listener publishes No.
void ConnectableComponent::updateAcceptsFocus()
{
    const bool accepts = invalidHandleListener != nullptr && invalidHandleListener->isDataValid()
                         && invalidHandleListener->hasValidEnabledHandle() && isVisible();
    acceptsFocus.set (accepts ? (int) bounds.acceptsHWFocus : (int) BoundsData::No);
}

void ConnectableComponent::updateShowing()
{
    // A visible component inside a hidden parent is not showing, so both conditions count.
    showing.set (parentShowing.get() && isVisible());
}

void ConnectableComponent::visibilityChanged()
{
    updateAcceptsFocus();
    updateShowing();
}

void ConnectableComponent::parentHierarchyChanged()
{
    // Being added to a parent ends up here, which is how a new component gets its first bounds;
    // the constructor sets none.
    applyBounds();
}

void ConnectableComponent::parentSizeChanged()
{
    applyBounds();
}

void ConnectableComponent::applyBounds()
{
    switch (bounds.boundsType)
    {
        case BoundsData::Absolute:
            if (const auto pixels = enclosingPixelBounds (bounds.bounds))
                setBounds (*pixels);
            break;

        case BoundsData::Proportional:
            // Proportions mean nothing without a parent, so the bounds stay as they are until
            // there is one.
            if (auto* parent = getParentComponent())
                if (const auto pixels = proportionalPixelBounds (bounds.bounds, parent->getWidth(), parent->getHeight()))
                    setBounds (*pixels);
            break;

        case BoundsData::Relative:
            // An exception while parsing or resolving also leaves the previous bounds in place.
            try
            {
                // Resolved here rather than handed to a JUCE positioner, so that an unusable result never
                // reaches an integer conversion.
                if (const auto rectangle = parseRelativeRectangle (bounds.relativeBounds))
                {
                    // Lets the expressions refer to the parent and to siblings as seen from this
                    // component.
                    const juce::RelativeCoordinatePositionerBase::ComponentScope scope (*this);

                    if (const auto pixels = enclosingPixelBounds (rectangle->resolve (&scope)))
                        setBounds (*pixels);
                }
            }
            catch (const std::exception&)
            {
            }
            break;

        default: break;
    }
}
