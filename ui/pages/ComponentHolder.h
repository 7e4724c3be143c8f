#pragma once

#include "runtime/Property.h"
#include "ui/widgets/ConnectableComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

// Publishes whether a component is showing: it listens to the component and all its ancestors, so a
// change of visibility anywhere up the chain reaches it. Message thread only.
class ComponentShowingListener : public juce::ComponentListener,
                                 public juce::AsyncUpdater,
                                 public TypedSignalListener<void>
{
public:
    ComponentShowingListener();
    ~ComponentShowingListener() override;

    // The watched component; setting it watches the new chain at once.
    Property<juce::Component*, LockingPolicies::RecursiveMutexLocking> component { nullptr };
    Property<bool, LockingPolicies::RecursiveMutexLocking> showing { false };

    void componentVisibilityChanged (juce::Component&) override;
    void componentParentHierarchyChanged (juce::Component&) override;
    void componentBeingDeleted (juce::Component&) override;
    void handleAsyncUpdate() override;

private:
    void rewatch();
    void updateShowing();

    std::vector<juce::WeakReference<juce::Component>> chain;
};

// One component built from a component definition, with the holders of its children. The holder owns
// the component; a root holder follows whether its parent is showing, a child follows its parent holder.
class ComponentHolder
{
public:
    explicit ComponentHolder (std::unique_ptr<ConnectableComponent> component);
    ComponentHolder (ComponentHolder&&) noexcept;
    ComponentHolder& operator= (ComponentHolder&&) noexcept;
    ComponentHolder (const ComponentHolder&) = delete;
    ComponentHolder& operator= (const ComponentHolder&) = delete;
    ~ComponentHolder();

    // Adopts a child: its component becomes a child component of this one, it takes this holder's focus
    // state and follows this component's showing state.
    void addChild (ComponentHolder child);

    void setFocussed (bool shouldBeFocussed);

    // This holder when it may take focus, and for "Children", its children's candidates in order.
    void collectFocusCandidates (std::vector<ComponentHolder*>& list);

    ConnectableComponent* getComponent() const noexcept { return component.get(); }
    const std::vector<ComponentHolder>& getChildren() const noexcept { return children; }
    bool isFocussed() const noexcept { return focussed; }

private:
    class ParentComponentWatcher;

    std::unique_ptr<ConnectableComponent> component;
    std::unique_ptr<ParentComponentWatcher> parentWatcher;
    std::vector<ComponentHolder> children;
    bool focussed = false;
};

// A token that asynchronous calls hold weakly, to find out whether their target still exists.
class ExistenceCheck
{
public:
    std::weak_ptr<char> existenceToken() const { return token; }

private:
    std::shared_ptr<char> token = std::make_shared<char> (0);
};

// The container of one tab's component tree: sizes itself to its root, tracks which focus candidate the
// mouse is over and gives that one's subtree the focus. Message thread only.
class GuiScriptableContainerComponent : public juce::Component,
                                        private juce::ComponentListener,
                                        public TypedSignalListener<void>,
                                        private ExistenceCheck
{
public:
    explicit GuiScriptableContainerComponent (ComponentHolder root);
    ~GuiScriptableContainerComponent() override;

    void connectFocusListeners();

    ComponentHolder& getRoot() noexcept { return root; }

    // The holder under the mouse, or null.
    Property<ComponentHolder*, LockingPolicies::RecursiveMutexLocking> focusedHolder { nullptr };

private:
    void componentMovedOrResized (juce::Component&, bool wasMoved, bool wasResized) override;
    void invalidate();
    void followRootSize();

    ComponentHolder root;
    ComponentShowingListener showingListener;
    bool connected = false;
    std::vector<ComponentHolder*> focusCandidates;
    std::vector<ComponentHolder*> mouseOverHolders;
};
