#pragma once

#include "ui/model/HandleRemapping.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// What a component action does when it fires, called with the component it fired on (may be null); an
// empty function does nothing.
using ActionHandler = std::function<void (const juce::Component*)>;

// Makes the action functions of component definitions; the page implements it.
class ActionHandlerFactory
{
public:
    virtual ~ActionHandlerFactory() = default;

    // The function for a definition's action: its handler text, the handle it works on, its argument, the
    // data model the component resolves handles in, and the renaming in force where the action sits.
    virtual ActionHandler createHandler (const juce::String& handler, const juce::String& handleName,
                                         const juce::String& additionalData, NumericDataModel<juce::String>& dataModel,
                                         HandleRemapping remapping) = 0;
};
