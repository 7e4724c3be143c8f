/*
 * Keeps the assignments in two directions, position to parameter and parameter to positions, and
 * changes both before any listener is called. The group count of a page is worked out on demand
 * and cached; 0 marks a count still to be made, which is unambiguous because a real count is at
 * least 1. Whatever can change a page's count must reset its cache slot.
 */
#include "ui/model/ProgramEditParameterMap.h"

int ProgramEditParameterMap::getParameter (const ParameterIndex& position) const
{
    const auto found = entries.find (position);
    return found != entries.end() ? found->second : noParameter;
}

void ProgramEditParameterMap::setParameter (const ParameterIndex& position, int parameter)
{
    if (! position.isValid())
        return;
    groupCountCache[(std::size_t) position.tab] = 0;

    const auto found = entries.find (position);
    if (found != entries.end())
    {
        if (found->second == parameter)
            return;
        // The position leaves the old parameter's set before found->second is overwritten, since
        // that old value is the key to the set. A set emptied this way stays in the map and reads
        // the same as a missing one.
        slotsByParameter[found->second].erase (position);
        found->second = parameter;
    }
    else
    {
        entries.emplace (position, parameter);
    }
    slotsByParameter[parameter].insert (position);
    // Called last, so that a listener asking for parameters or group counts from here gets the new
    // state.
    call (&ProgramEditParameterMapListener::entryChanged, this, position, parameter);
}

namespace
{
// A page 0 to 31 and a group 0 to 7: the groups the pages can show.
bool isGroupOfAPage (const TabIndex& index) noexcept
{
    // The casts turn negative numbers into huge ones, so one comparison checks both ends of each
    // range.
    return (unsigned) index.tab < 32u && (unsigned) index.subTab < 8u;
}
} // namespace

unsigned ProgramEditParameterMap::getNumGroups (unsigned page)
{
    if (page >= 32)
        return 0;
    auto& cached = groupCountCache[page];
    if (cached != 0)
        return cached;

    unsigned groups = 1;
    // Positions holding noParameter remain in entries but do not count. With a parameter in group
    // 2 and a name on group 4, the page has max(1, 3, 5) = 5 groups.
    for (const auto& [position, parameter] : entries)
        if ((unsigned) position.tab == page && parameter != noParameter)
            groups = std::max (groups, (unsigned) position.subTab + 1);
    for (const auto& [index, name] : subTabNames)
        if ((unsigned) index.tab == page)
            groups = std::max (groups, (unsigned) index.subTab + 1);
    cached = groups;
    return groups;
}

juce::String ProgramEditParameterMap::getSubTabName (const TabIndex& index) const
{
    const auto found = subTabNames.find (index);
    return found != subTabNames.end() ? found->second : juce::String();
}

void ProgramEditParameterMap::setParameterName (int parameter, const juce::String& name)
{
    if (name.isEmpty())
        parameterNames.erase (parameter);
    else
        parameterNames.insert_or_assign (parameter, name);
    // Runs even when the name is the same as before.
    call (&ProgramEditParameterMapListener::parameterNameChanged, this, parameter, name);
}

void ProgramEditParameterMap::setSubTabName (const TabIndex& index, const juce::String& name)
{
    // A group no page can show is not named: its number would otherwise count as the page's group count.
    if (! isGroupOfAPage (index))
        return;
    subTabNames.insert_or_assign (index, name);
    // The group count of the page may grow with a named group.
    groupCountCache[(std::size_t) index.tab] = 0;
}

// The result refers to the live set, which setParameter edits, so a caller that reassigns
// positions while walking it needs a copy.
const std::set<ParameterIndex>& ProgramEditParameterMap::positionsShowing (int parameter) const
{
    static const std::set<ParameterIndex> none;
    const auto found = slotsByParameter.find (parameter);
    return found != slotsByParameter.end() ? found->second : none;
}
