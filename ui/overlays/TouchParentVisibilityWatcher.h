#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Makes a component hear, through its own visibilityChanged, when its parent is shown or hidden and when it
// moves to another parent. Message thread only.
class TouchParentVisibilityWatcher : private juce::ComponentListener
{
public:
    explicit TouchParentVisibilityWatcher (juce::Component& component);
    ~TouchParentVisibilityWatcher() override;

    TouchParentVisibilityWatcher (const TouchParentVisibilityWatcher&) = delete;
    TouchParentVisibilityWatcher& operator= (const TouchParentVisibilityWatcher&) = delete;

    juce::Component* getWatchedParent() const noexcept { return parent; }

private:
    void componentVisibilityChanged (juce::Component&) override;
    void componentParentHierarchyChanged (juce::Component&) override;
    void componentBeingDeleted (juce::Component&) override;

    juce::Component* component;
    juce::Component* parent;
};
