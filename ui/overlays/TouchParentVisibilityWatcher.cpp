#include "ui/overlays/TouchParentVisibilityWatcher.h"

TouchParentVisibilityWatcher::TouchParentVisibilityWatcher (juce::Component& c)
    : component (&c), parent (c.getParentComponent())
{
    component->addComponentListener (this);
    if (parent != nullptr)
        parent->addComponentListener (this);
}

TouchParentVisibilityWatcher::~TouchParentVisibilityWatcher()
{
    if (component != nullptr)
        component->removeComponentListener (this);
    if (parent != nullptr)
        parent->removeComponentListener (this);
}

void TouchParentVisibilityWatcher::componentVisibilityChanged (juce::Component& c)
{
    if (&c == parent && component != nullptr)
        component->visibilityChanged();
}

void TouchParentVisibilityWatcher::componentParentHierarchyChanged (juce::Component& c)
{
    if (&c != component)
        return;

    auto* newParent = component->getParentComponent();
    if (newParent != parent)
    {
        if (parent != nullptr)
            parent->removeComponentListener (this);
        parent = newParent;
        if (parent != nullptr)
            parent->addComponentListener (this);
    }
    component->visibilityChanged();
}

void TouchParentVisibilityWatcher::componentBeingDeleted (juce::Component& c)
{
    if (&c == component)
        component = nullptr;
    else if (&c == parent)
        parent = nullptr;
}
