#pragma once

#include "runtime/LockingPolicies.h"
#include "runtime/Notifier.h"
#include "runtime/Trackable.h"
#include "ui/model/ParameterIndex.h"
#include "ui/model/TabIndex.h"

#include <juce_core/juce_core.h>

#include <array>
#include <climits>
#include <map>
#include <set>
#include <unordered_map>

class ProgramEditParameterMap;

// Hears about assignments and display names of a ProgramEditParameterMap.
class ProgramEditParameterMapListener : public Trackable
{
public:
    virtual ~ProgramEditParameterMapListener() = default;
    virtual void entryChanged (ProgramEditParameterMap*, const ParameterIndex&, int) {}
    // An empty name means the name was removed.
    virtual void parameterNameChanged (ProgramEditParameterMap*, int, const juce::String&) {}
};

struct TabIndexHashForMap
{
    std::size_t operator() (const TabIndex& index) const noexcept
    {
        return std::hash<std::uint64_t>() (((std::uint64_t) (std::uint32_t) index.tab << 32)
                                           | (std::uint32_t) index.subTab);
    }
};

// Which automation parameter each control position of the program-edit pages shows, the display names of
// parameters and the names of the groups of each page.
class ProgramEditParameterMap : public Notifier<ProgramEditParameterMapListener, LockingPolicies::SpinLockLocking>,
                                public Trackable
{
public:
    static constexpr int noParameter = INT_MAX;

    // The automation parameter at a position; noParameter when it has none.
    int getParameter (const ParameterIndex& position) const;
    // Assigns; an invalid position changes nothing. Listeners hear of real changes only.
    void setParameter (const ParameterIndex& position, int parameter);
    // Groups a page shows: at least 1, enough for every assigned position and named group; 0 past page 31.
    unsigned getNumGroups (unsigned page);
    juce::String getSubTabName (const TabIndex& index) const;

    // Display names by automation parameter number; listeners hear of every change.
    void setParameterName (int parameter, const juce::String& name);
    // Names a group of pages 0 to 31, groups 0 to 7; other indexes are ignored.
    void setSubTabName (const TabIndex& index, const juce::String& name);

    const std::map<int, juce::String>& getParameterNames() const noexcept { return parameterNames; }
    const std::set<ParameterIndex>& positionsShowing (int parameter) const;

private:
    std::map<ParameterIndex, int> entries;
    std::map<int, std::set<ParameterIndex>> slotsByParameter;
    std::map<int, juce::String> parameterNames;
    std::unordered_map<TabIndex, juce::String, TabIndexHashForMap> subTabNames;
    std::array<unsigned, 32> groupCountCache {};
};
