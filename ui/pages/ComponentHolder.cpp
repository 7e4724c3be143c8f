/*
 * Links a page's components into one tree in which two states travel downwards: whether the
 * surroundings are showing, and whether the area has the focus. A root holder gets the first from
 * a watcher on its parent component; a holder that is added to another loses that watcher and
 * listens to its new parent's showing signal instead. The container at the end owns the root
 * holder and keeps plain pointers to holders inside the tree, so the tree must be complete before
 * it is handed over. Teardown runs in the opposite direction, with connections cut before the
 * objects they refer to disappear.
 */
#include "ui/pages/ComponentHolder.h"

#include "ui/overlays/TouchOverlay.h"
#include "ui/widgets/touch/HWFocus.h"

#include <algorithm>

ComponentShowingListener::ComponentShowingListener()
{
    component.connect ([this] (juce::Component*) { rewatch(); }, this);
}

ComponentShowingListener::~ComponentShowingListener()
{
    // A queued update must not arrive after destruction. The property is disconnected before it is
    // cleared, so clearing it does not run rewatch, and the loop below unregisters from the chain
    // itself.
    cancelPendingUpdate();
    component.disconnect (this);
    component.set (nullptr);

    for (auto& watched : chain)
        if (auto* c = watched.get())
            c->removeComponentListener (this);

    chain.clear();
}

// Leaves the old chain completely before walking up the new one, so no former ancestor keeps a
// pointer to this listener. A button in a panel in a window gives a chain of three. Ancestors
// deleted meanwhile read as null through their weak references and are skipped.
void ComponentShowingListener::rewatch()
{
    for (auto& watched : chain)
        if (auto* c = watched.get())
            c->removeComponentListener (this);

    chain.clear();

    for (auto* c = component.get(); c != nullptr; c = c->getParentComponent())
    {
        c->addComponentListener (this);
        chain.emplace_back (c);
    }

    updateShowing();
}

void ComponentShowingListener::updateShowing()
{
    // isShowing also depends on the ancestors, which is why a change in one of them needs a fresh
    // look. No component counts as not showing.
    auto* c = component.get();
    showing.set (c != nullptr && c->isShowing());
}

void ComponentShowingListener::componentVisibilityChanged (juce::Component&)
{
    updateShowing();
}

void ComponentShowingListener::componentParentHierarchyChanged (juce::Component&)
{
    // The ancestors themselves may have changed, so recomputing the state on the old chain would
    // not be enough.
    rewatch();
}

void ComponentShowingListener::componentBeingDeleted (juce::Component& c)
{
    c.removeComponentListener (this);

    // When the watched component itself goes, clearing the property rewatches at once and
    // publishes false.
    if (&c == component.get())
        component.set (nullptr);

    // A dying ancestor is still linked to its children during this callback, so walking up now
    // would register with it again. The walk is put off until the deletion is over.
    triggerAsyncUpdate();
}

void ComponentShowingListener::handleAsyncUpdate()
{
    rewatch();
}

// Keeps a root holder's component informed of whether its parent is showing.
class ComponentHolder::ParentComponentWatcher : public juce::ComponentListener, public TypedSignalListener<void>
{
public:
    explicit ParentComponentWatcher (ConnectableComponent& c) : watched (c)
    {
        watched.addComponentListener (this);
        showingListener.showing.connect ([this] (bool s) { watched.parentShowing.set (s); }, this);
        // The parent is watched, not the component, so the component's own visibility does not
        // enter into parentShowing. The value is then copied once by hand, so the start state does
        // not depend on a change having been signalled.
        showingListener.component.set (watched.getParentComponent());
        watched.parentShowing.set (showingListener.showing.get());
    }

    ~ParentComponentWatcher() override
    {
        showingListener.showing.disconnect (this);
        watched.removeComponentListener (this);
    }

    void componentParentHierarchyChanged (juce::Component&) override
    {
        showingListener.component.set (watched.getParentComponent());
    }

private:
    ConnectableComponent& watched;
    ComponentShowingListener showingListener;
};

namespace
{
// No widget on a page takes the hardware (encoder and key) focus; widgets inside touch overlays keep it.
void disableHardwareFocusOutsideOverlays (juce::Component& component)
{
    // Stops without descending, so everything inside the overlay keeps its setting as well.
    if (dynamic_cast<TouchConnectableOverlay*> (&component) != nullptr)
        return;

    for (int i = component.getNumChildComponents(); --i >= 0;)
        if (auto* child = component.getChildComponent (i))
            disableHardwareFocusOutsideOverlays (*child);

    if (auto* focusable = dynamic_cast<HWFocusable*> (&component))
        focusable->acceptsHWFocus = false;
}
} // namespace

ComponentHolder::ComponentHolder (std::unique_ptr<ConnectableComponent> c) : component (std::move (c))
{
    // The component must not be null: the assertion only reports in debug builds, and the next
    // line dereferences it.
    jassert (component != nullptr);
    parentWatcher = std::make_unique<ParentComponentWatcher> (*component);
    disableHardwareFocusOutsideOverlays (*component);
}

// Defaulted here and not in the header, because destroying the watcher needs its complete type.
ComponentHolder::ComponentHolder (ComponentHolder&&) noexcept = default;
ComponentHolder& ComponentHolder::operator= (ComponentHolder&&) noexcept = default;

ComponentHolder::~ComponentHolder()
{
    // Children first, then the watcher, then the component itself.
    children.clear();
    // The watcher's destructor unregisters from the component, so the component must still exist
    // here.
    parentWatcher.reset();

    // Null in a holder that has been moved from.
    if (component != nullptr)
        component->showing.disconnect (component.get());

    component.reset();
}

namespace
{
void setFocussedRecursively (const ComponentHolder& holder, bool f)
{
    holder.getComponent()->setFocussed (f);
    for (const auto& child : holder.getChildren())
        setFocussedRecursively (child, f);
}
} // namespace

void ComponentHolder::addChild (ComponentHolder child)
{
    // The child was built as a root with its own watcher. Dropping it before the reparenting
    // leaves the connection below as the one source of the child's parentShowing.
    child.parentWatcher.reset();
    component->addChildComponent (child.component.get());

    child.focussed = focussed;
    setFocussedRecursively (child, focussed);

    // Taken before the holder is moved into the vector. The component stays at its address when
    // holders move, so the lambda can keep this pointer.
    auto* childComponent = child.component.get();
    // The connection dies with the child: the child is the receiver.
    component->showing.connect ([childComponent] (bool s) { childComponent->parentShowing.set (s); }, childComponent);
    // The connection reports later changes; the current state has to be copied.
    childComponent->parentShowing.set (component->showing.get());

    // Growing the vector can relocate the sibling holders, so pointers to them do not survive an
    // addChild.
    children.push_back (std::move (child));
}

void ComponentHolder::setFocussed (bool f)
{
    focussed = f;
    component->setFocussed (f);

    for (auto& child : children)
        child.setFocussed (f);
}

void ComponentHolder::collectFocusCandidates (std::vector<ComponentHolder*>& list)
{
    const auto accepts = component->acceptsHWFocus;

    if (accepts == BoundsData::No)
        return;

    list.push_back (this);

    if (accepts == BoundsData::Children)
        for (auto& child : children)
            child.collectFocusCandidates (list);
}

GuiScriptableContainerComponent::GuiScriptableContainerComponent (ComponentHolder rootHolder)
    : root (std::move (rootHolder))
{
    auto* rootComponent = root.getComponent();
    rootComponent->addComponentListener (this);
    addAndMakeVisible (rootComponent);
    followRootSize();

    focusedHolder.connectOldNew (
        [] (ComponentHolder* oldHolder, ComponentHolder* newHolder)
        {
            // The old holder loses the focus before the new one gains it. When the focus passes
            // from a holder to one of its own children, the opposite order would clear the child
            // again.
            if (oldHolder != nullptr)
                oldHolder->setFocussed (false);
            if (newHolder != nullptr)
                newHolder->setFocussed (true);
        },
        this);

    showingListener.component.set (this);
    // Appearing and disappearing both drop the focus, so none is carried over from an earlier
    // showing.
    showingListener.showing.connect ([this] (bool) { focusedHolder.set (nullptr); }, this);

    connectFocusListeners();
}

GuiScriptableContainerComponent::~GuiScriptableContainerComponent()
{
    // The candidates point into the root's tree, so they are disconnected while it is alive.
    for (auto* candidate : focusCandidates)
    {
        candidate->getComponent()->acceptsFocus.disconnect (this);
        candidate->getComponent()->mouseOver.disconnect (this);
    }

    focusCandidates.clear();
    mouseOverHolders.clear();
    showingListener.showing.disconnect (this);
    showingListener.component.set (nullptr);
    focusedHolder.disconnect (this);
    focusedHolder.set (nullptr);
    root.getComponent()->removeComponentListener (this);
    removeChildComponent (root.getComponent());
}

void GuiScriptableContainerComponent::followRootSize()
{
    // Right and bottom edges include the root's offset: a root at (10, 20) of 300 by 100 makes the
    // container 310 by 120.
    const auto b = root.getComponent()->getBoundsInParent();
    setSize (std::max (0, b.getRight()), std::max (0, b.getBottom()));
}

void GuiScriptableContainerComponent::componentMovedOrResized (juce::Component&, bool, bool)
{
    followRootSize();
}

void GuiScriptableContainerComponent::connectFocusListeners()
{
    // Makes repeated calls harmless, which also covers a queued reconnection that finds the work
    // already done.
    if (connected)
        return;

    root.collectFocusCandidates (focusCandidates);

    for (auto* candidate : focusCandidates)
    {
        auto* c = candidate->getComponent();

        // Other candidates get no mouse tracking, but a change of their acceptance is still
        // followed below.
        if (c->acceptsFocus.get() == BoundsData::Yes)
        {
            c->mouseOver.connect ([this, candidate] (bool over) { focusedHolder.set (over ? candidate : nullptr); },
                                  this);
            mouseOverHolders.push_back (candidate);
        }

        c->acceptsFocus.connect ([this] (int) { invalidate(); }, this);
    }

    connected = true;
}

// Drops the connections at once and collects again in a later message. With connected false,
// further calls return early, so a burst of changes queues one rebuild.
void GuiScriptableContainerComponent::invalidate()
{
    if (! connected)
        return;

    for (auto* candidate : focusCandidates)
    {
        candidate->getComponent()->acceptsFocus.disconnect (this);
        candidate->getComponent()->mouseOver.disconnect (this);
    }

    // Collecting appends to the list, so it has to be empty before the next round.
    focusCandidates.clear();
    mouseOverHolders.clear();
    connected = false;

    // The container may be deleted before the message runs; the captured pointer is used after the
    // token proves that it still exists.
    juce::MessageManager::callAsync (
        [weak = existenceToken(), this]
        {
            if (weak.lock() != nullptr)
                connectFocusListeners();
        });
}
