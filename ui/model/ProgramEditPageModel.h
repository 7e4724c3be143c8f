#pragma once

#include "ui/model/DataModel.h"
#include "ui/model/DelegatingElement.h"
#include "ui/model/ProgramEditParameterMap.h"
#include "ui/model/SimplePropertyBasedElement.h"
#include "ui/model/TabIndex.h"

#include <cstdint>

// The group shown on one program-edit page (or, with key -1, on whatever page is current), as a choice
// among the page's group names. Choosing switches the shown group through the linked tab index.
class ProgramEditPageElement final : public FixedDelegatingElement, public ProgramEditParameterMapListener
{
public:
    explicit ProgramEditPageElement (int pageKey);
    ~ProgramEditPageElement() override;

    ConstProperty<TabIndex, void, LockingPolicies::UIThreadOnly> tabIndex { TabIndex {} };
    ConstTrackingProperty<ProgramEditParameterMap, void, LockingPolicies::UIThreadOnly> parameterMap;

    void entryChanged (ProgramEditParameterMap*, const ParameterIndex&, int) override { refreshGroups(); }

private:
    void onTabIndexChanged (const TabIndex& index);
    void onParameterMapChanged (ProgramEditParameterMap* oldMap, ProgramEditParameterMap* newMap);
    void onChoiceChanged (std::size_t index);
    void refreshGroups();

    SimplePropertyBasedElement* const choice;
    const int key;
};

// Page number to the element of that page's groups; currentPage stands for whatever page is current.
class ProgramEditPageDataModel final : public SimpleDataModel<unsigned int>
{
public:
    static constexpr unsigned int currentPage = 4294967295u;

    ProgramEditPageDataModel() = default;
    ~ProgramEditPageDataModel() override { TypedSignalListener<void>::detachTrackers(); }

    // Linked both ways with every element's and with the owner's.
    ConstProperty<TabIndex, void, LockingPolicies::UIThreadOnly> tabIndex { TabIndex {} };
    ConstTrackingProperty<ProgramEditParameterMap, void, LockingPolicies::UIThreadOnly> parameterMap;

private:
    ElementPtr createElement (const unsigned int& page) override;
};
