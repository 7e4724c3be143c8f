#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A page container that holds data-defined components, with its accepts-focus value
// (BoundsData::AcceptsFocus).
class ScriptableContainer
{
public:
    explicit ScriptableContainer (int acceptsFocus) : containerAcceptsFocus (acceptsFocus) {}
    virtual ~ScriptableContainer() = default;

    const int containerAcceptsFocus;

    // The nearest container enclosing `component` (not the component itself), or null.
    static ScriptableContainer* findEnclosing (const juce::Component& component)
    {
        for (auto* p = component.getParentComponent(); p != nullptr; p = p->getParentComponent())
            if (auto* container = dynamic_cast<ScriptableContainer*> (p))
                return container;
        return nullptr;
    }
};
