/*
 * Turns the current tab index and the parameter map into a choice among group names, and turns a
 * pick in that choice back into a tab index. Each element keeps its two properties in step with an
 * inner choice, and the data model links them both ways with its own, so a change in one element
 * reaches the others through the model. The names are rebuilt when the map or one of its entries
 * changes and, for key -1, on a tab index change too.
 */
#include "ui/model/ProgramEditPageModel.h"

// --- ProgramEditPageElement -----------------------------------------------------------------------------

ProgramEditPageElement::ProgramEditPageElement (int pageKey)
    : FixedDelegatingElement (std::make_shared<SimplePropertyBasedElement>()),
      choice (static_cast<SimplePropertyBasedElement*> (target.get())),
      key (pageKey)
{
    auto* receiver = static_cast<TypedSignalListener<void>*> (this);
    tabIndex.connect ([this] (const TabIndex& index) { onTabIndexChanged (index); }, receiver);
    parameterMap.connectOldNew ([this] (ProgramEditParameterMap* oldMap, ProgramEditParameterMap* newMap)
                                { onParameterMapChanged (oldMap, newMap); },
                                receiver);
    choice->value.connect ([this] (std::size_t index) { onChoiceChanged (index); }, receiver);
}

ProgramEditPageElement::~ProgramEditPageElement()
{
    ProgramEditParameterMapListener::detachTrackers();
    stopFollowing();
}

void ProgramEditPageElement::onTabIndexChanged (const TabIndex& index)
{
    // A sub-tab number of -1 becomes an index beyond every group: nothing shown.
    const auto shown = (std::size_t) (std::uint32_t) index.subTab;
    if (key == -1)
    {
        // Names come first, so that the new index is judged against the new page's group count and
        // not the former one's.
        refreshGroups();
        choice->value.set (shown);
    }
    else
    {
        // With key 3, index (3, 2) selects group 2, while (5, 2) parks the choice at an index no
        // list reaches, which makes it invalid.
        choice->value.set (index.tab == key ? shown : (std::size_t) 4294967295u);
    }
}

void ProgramEditPageElement::onChoiceChanged (std::size_t index)
{
    const auto current = tabIndex.get();
    // Without this test, parking a fixed page's choice would write sub-tab -1 into the tab index
    // of the page that is current.
    if (key == -1 || current.tab == key)
        tabIndex.set ({ current.tab, (int) (std::uint32_t) index });
}

void ProgramEditPageElement::onParameterMapChanged (ProgramEditParameterMap* oldMap, ProgramEditParameterMap* newMap)
{
    if (oldMap != nullptr)
        oldMap->remove (*this);
    if (newMap != nullptr)
        newMap->add (*this, true);
    // A null map gets here too and empties the list.
    refreshGroups();
}

void ProgramEditPageElement::refreshGroups()
{
    const int page = key != -1 ? key : tabIndex.get().tab;
    std::vector<juce::String> names;
    // A tab of -1 becomes a huge number in the cast, fails the range test and leaves the list
    // empty.
    if (auto* map = parameterMap.get(); map != nullptr && (unsigned) page < 32u)
    {
        const auto groups = map->getNumGroups ((unsigned) page);
        // Unnamed groups are added as empty texts, so that a position in the list stays equal to
        // the sub-tab number.
        for (unsigned group = 0; group < groups; ++group)
            names.push_back (map->getSubTabName ({ page, (int) group }));
    }
    choice->texts.set (names);
}

// --- ProgramEditPageDataModel ---------------------------------------------------------------------------

ElementPtr ProgramEditPageDataModel::createElement (const unsigned int& page)
{
    auto element = std::make_shared<ProgramEditPageElement> (page == currentPage ? -1 : (int) page);
    auto* elementSide = static_cast<TypedSignalListener<void>*> (element.get());
    auto* modelSide = static_cast<TypedSignalListener<void>*> (this);
    // The links capture a plain pointer, because a shared one held by the model's own property
    // would keep the element alive.
    auto* raw = element.get();

    // Each link lasts while both ends live: a connection ends with its property or with its receiver.
    tabIndex.connect ([raw] (const TabIndex& index) { raw->tabIndex.set (index); }, elementSide);
    raw->tabIndex.connect ([this] (const TabIndex& index) { tabIndex.set (index); }, modelSide);
    raw->tabIndex.set (tabIndex.get());

    // The map is linked after the tab index, so that an element with key -1 already knows its page
    // when the map arrives and the names are read.
    parameterMap.connect ([raw] (ProgramEditParameterMap* map) { raw->parameterMap.set (map); }, elementSide);
    raw->parameterMap.connect ([this] (ProgramEditParameterMap* map) { parameterMap.set (map); }, modelSide);
    raw->parameterMap.set (parameterMap.get());
    return element;
}
