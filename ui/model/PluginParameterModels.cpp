/*
 * Turns a path text into a live element by matching its prefix and passing the rest, as a number,
 * name or page position, to the member model in charge. Parameter lookups by number run from
 * automation parameter through a converter to a plain index, then to a caching element over the
 * wrapper's element. Names and page positions are answered with delegating elements, whose targets
 * are exchanged when the wrapper, the names or the map change, so holders keep the same object.
 * Wrapper, map and tab index enter at the outermost model and are handed inwards through connected
 * properties.
 */
#include "ui/model/PluginParameterModels.h"

#include "ui/model/CachingElement.h"
#include "ui/model/DelegatingElement.h"

// --- PluginWrapperDataModel ---------------------------------------------------------------------------

PluginWrapperDataModel::PluginWrapperDataModel (PerThreadQueues& queuesToUse, PluginWrapper* initialWrapper)
    : queues (queuesToUse)
{
    wrapper.set (initialWrapper);
}

PluginWrapperDataModel::~PluginWrapperDataModel()
{
    wrapper.set (nullptr);
}

ElementPtr PluginWrapperDataModel::createElement (const int& index)
{
    auto element = std::make_shared<PluginWrapperElement> (queues, wrapper.get(), index);
    std::weak_ptr<PluginWrapperElement> weak = element;
    // The current wrapper goes in through the constructor, later ones through this callback. It
    // captures a weak pointer because a shared one would let the connection itself keep the
    // element alive.
    wrapper.connect (
        [weak] (PluginWrapper* newWrapper)
        {
            if (auto live = weak.lock())
                live->wrapper.set (newWrapper);
        },
        static_cast<TypedSignalListener<void>*> (element.get()));
    return element;
}

// --- CachingDataModel ---------------------------------------------------------------------------------

ElementPtr CachingDataModel::createElement (const int& index)
{
    auto target = source.getElement (index);
    // A null from the source stays null, so no CachingElement is built over nothing.
    return target != nullptr ? std::make_shared<CachingElement> (std::move (target)) : nullptr;
}

// --- NamedPluginParameterDataModel --------------------------------------------------------------------

NamedPluginParameterDataModel::NamedPluginParameterDataModel (PluginWrapper* wrapper, NumericDataModel<int>& parameters)
    : parameterModel (parameters)
{
    // Set before the callback is connected, so registering with the first wrapper and reading its
    // names is left to the explicit call below.
    pluginWrapper.set (wrapper);
    pluginWrapper.connectOldNew ([this] (PluginWrapper* oldWrapper, PluginWrapper* newWrapper)
                                 { onPluginWrapperChanged (oldWrapper, newWrapper); },
                                 static_cast<TypedSignalListener<void>*> (this));
    onPluginWrapperChanged (nullptr, wrapper);
}

NamedPluginParameterDataModel::~NamedPluginParameterDataModel()
{
    PluginWrapperListener::detachTrackers();
    TypedSignalListener<void>::detachTrackers();
}

void NamedPluginParameterDataModel::onPluginWrapperChanged (PluginWrapper* oldWrapper, PluginWrapper* newWrapper)
{
    if (oldWrapper != nullptr)
        oldWrapper->remove (*this);
    if (newWrapper != nullptr)
        newWrapper->add (*this, true);
    rebuildNames (newWrapper);
}

void NamedPluginParameterDataModel::rebuildNames (PluginWrapper* source)
{
    indexByName.clear();
    const int count = source != nullptr ? source->getNumParameters() : 0;
    // When two parameters share a name the higher index wins: "Level" at 3 and 7 is stored as 7.
    // Without a source the table stays empty and the live named elements lose their targets.
    for (int i = 0; i < count; ++i)
        indexByName.insert_or_assign (source->getParameterName (i), i);

    for (const auto& [name, element] : liveElements())
        if (auto* named = dynamic_cast<DelegatingElement*> (element.get()))
            named->targetProperty.set (findElementByName (name));
}

ElementPtr NamedPluginParameterDataModel::findElementByName (const juce::String& name)
{
    const auto found = indexByName.find (name);
    return found != indexByName.end() ? parameterModel.getElement (found->second) : nullptr;
}

ElementPtr NamedPluginParameterDataModel::createElement (const juce::String& name)
{
    // An unknown name still gets an element, with a null target; rebuildNames can give it one
    // later, once a parameter carries that name.
    return std::make_shared<DelegatingElement> (findElementByName (name));
}

// --- ParameterIndexDataModel -------------------------------------------------------------------------

ParameterIndexDataModel::ParameterIndexDataModel (NumericDataModel<AutomationParameter>& automation)
    : automationModel (automation)
{
    parameterMap.connectOldNew ([this] (ProgramEditParameterMap* oldMap, ProgramEditParameterMap* newMap)
                                { onParameterMapChanged (oldMap, newMap); },
                                static_cast<TypedSignalListener<void>*> (this));
}

ParameterIndexDataModel::~ParameterIndexDataModel()
{
    ProgramEditParameterMapListener::detachTrackers();
    TypedSignalListener<void>::detachTrackers();
}

ElementPtr ParameterIndexDataModel::elementAt (const ParameterIndex& position)
{
    // Without a map the lookup goes on with noParameter, so both cases take the same way through
    // automationModel.
    auto* map = parameterMap.get();
    return automationModel.getElement (map != nullptr ? map->getParameter (position)
                                                      : ProgramEditParameterMap::noParameter);
}

ElementPtr ParameterIndexDataModel::createElement (const ParameterIndex& position)
{
    return std::make_shared<DelegatingElement> (elementAt (position));
}

void ParameterIndexDataModel::onParameterMapChanged (ProgramEditParameterMap* oldMap, ProgramEditParameterMap* newMap)
{
    if (oldMap != nullptr)
        oldMap->remove (*this);
    if (newMap != nullptr)
        newMap->add (*this, true);
    for (const auto& [position, element] : liveElements())
        if (auto* slot = dynamic_cast<DelegatingElement*> (element.get()))
            slot->targetProperty.set (elementAt (position));
}

void ParameterIndexDataModel::entryChanged (ProgramEditParameterMap*, const ParameterIndex& position, int parameter)
{
    // The cast of a null pointer is null, so a position without a live element is passed over
    // here; createElement reads the map when one is asked for.
    if (auto* slot = dynamic_cast<DelegatingElement*> (findLiveElement (position).get()))
        slot->targetProperty.set (automationModel.getElement (parameter));
}

// --- Paths --------------------------------------------------------------------------------------------

namespace PluginPaths
{
std::optional<int> integerAfter (const juce::String& path, const juce::String& prefix)
{
    if (! path.startsWith (prefix))
        return std::nullopt;
    const auto rest = path.substring (prefix.length());
    const int value = rest.getIntValue();
    // Converting back and comparing rejects whatever is not the plain form: "7" and "-3" pass,
    // while "07", "+7", "7a" and numbers too large for an int do not.
    if (rest.isEmpty() || juce::String (value) != rest)
        return std::nullopt;
    return value;
}

std::optional<juce::String> textAfter (const juce::String& path, const juce::String& prefix)
{
    if (! path.startsWith (prefix))
        return std::nullopt;
    // A path that ends with the prefix gives an empty text, not nullopt.
    return path.substring (prefix.length());
}

std::optional<ParameterIndex> pageIndexAfter (const juce::String& path, const juce::String& prefix)
{
    if (! path.startsWith (prefix))
        return std::nullopt;
    // Other characters are dropped before splitting, so blanks around the numbers do no harm.
    // "2,1,5" becomes page 1, group 0, slot 4; "3,7" has no group and becomes page 2, group 0,
    // slot 6.
    const auto reduced = path.substring (prefix.length()).retainCharacters ("0123456789,");
    juce::StringArray pieces;
    if (reduced.isNotEmpty())
        pieces.addTokens (reduced, ",", "");
    if (pieces.size() != 2 && pieces.size() != 3)
        return std::nullopt;

    // The unsigned comparison covers both ends: 0 becomes -1, which as unsigned is the largest
    // value and falls to the limit, just as a number that is too high does. For a page, 0 and 40
    // both give 32.
    const auto limited = [] (const juce::String& piece, unsigned limit)
    { return (int) juce::jmin ((unsigned) (piece.getIntValue() - 1), limit); };
    const int page = limited (pieces[0], 32);
    const int group = pieces.size() == 3 ? limited (pieces[1], 8) : 0;
    const int slot = limited (pieces[pieces.size() - 1], 16);
    return ParameterIndex (page, group, slot);
}

AutomationParameter automationParameterOf (int parameterIndex) noexcept
{
    // 5 gives 4101. A negative index turns into a huge unsigned value and takes the second branch.
    // parameterIndexOf stops at 8191, so the 8192 made from 4096 converts to nothing either.
    return (unsigned) parameterIndex <= 4096u ? parameterIndex + 4096 : 2147483647;
}

std::optional<int> parameterIndexOf (AutomationParameter parameter) noexcept
{
    // The subtraction wraps below 4096, so one comparison checks both bounds: 4096 gives 0, 8191
    // gives 4095, and 4095 wraps to a huge value and gives nothing.
    const auto index = (unsigned) parameter - 4096u;
    return index <= 4095u ? std::optional<int> ((int) index) : std::nullopt;
}
} // namespace PluginPaths

// --- QrxPluginWrapperDataModel ------------------------------------------------------------------------

QrxPluginWrapperDataModel::QrxPluginWrapperDataModel (PerThreadQueues& queues, PluginWrapper* wrapper)
    : parameterModel (queues, wrapper), namedParameterModel (wrapper, cachingModel), instanceModel (wrapper)
{
    pluginWrapper.set (wrapper);
    // One map feeds three models, so the parameter shown at a position, the choice offered for it
    // and the page model refer to the same assignments.
    programEditParameterMap.connect (
        [this] (ProgramEditParameterMap* map)
        {
            parameterIndexModel.parameterMap.set (map);
            parameterMapSetterModel.parameterMap.set (map);
            programEditPageModel.parameterMap.set (map);
        },
        static_cast<TypedSignalListener<void>*> (this));
    pluginWrapper.connect (
        [this] (PluginWrapper* newWrapper)
        {
            parameterModel.wrapper.set (newWrapper);
            namedParameterModel.pluginWrapper.set (newWrapper);
            instanceModel.pluginWrapper.set (newWrapper);
        },
        static_cast<TypedSignalListener<void>*> (this));

    tabIndex.connect ([this] (const TabIndex& index) { programEditPageModel.tabIndex.set (index); },
                      static_cast<TypedSignalListener<void>*> (this));
    programEditPageModel.tabIndex.connect ([this] (const TabIndex& index) { tabIndex.set (index); },
                                           static_cast<TypedSignalListener<void>*> (this));
    // The two connections above carry a page change in either direction; this first set makes the
    // page model start from this model's value.
    programEditPageModel.tabIndex.set (tabIndex.get());

    // Until a converter is added, automationModel finds nothing for any key.
    automationModel.addConverter ([] (const AutomationParameter& a) { return PluginPaths::parameterIndexOf (a); });

    // In this and the following stages nullopt means that the path has another form. A path of the
    // right form gives a handle, even when its element is null, as for "Automation Parameter 10",
    // which lies below 4096.
    resolvers.addStage (
        [this] (const juce::String& path) -> std::optional<ElementHandle>
        {
            if (const auto a = PluginPaths::integerAfter (path, "Automation Parameter "))
                return ElementHandle (automationModel.getElement (*a));
            return std::nullopt;
        });
    resolvers.addStage (
        [this] (const juce::String& path) -> std::optional<ElementHandle>
        {
            // "Parameter 5" becomes 4101 and then index 5 again, the same lookup as "Automation
            // Parameter 4101".
            if (const auto n = PluginPaths::integerAfter (path, "Parameter "))
                return ElementHandle (automationModel.getElement (PluginPaths::automationParameterOf (*n)));
            return std::nullopt;
        });
    resolvers.addStage (
        [this] (const juce::String& path) -> std::optional<ElementHandle>
        {
            if (const auto name = PluginPaths::textAfter (path, "Parameter/Named/"))
                return ElementHandle (namedParameterModel.getElement (*name));
            return std::nullopt;
        });
    resolvers.addStage (
        [this] (const juce::String& path) -> std::optional<ElementHandle>
        {
            if (const auto position = PluginPaths::pageIndexAfter (path, "PageIndex "))
                return ElementHandle (parameterIndexModel.getElement (*position));
            return std::nullopt;
        });
    resolvers.addStage (
        [this] (const juce::String& path) -> std::optional<ElementHandle>
        {
            // Reads the position as "PageIndex " does, but leads to the element that chooses the
            // assignment, not to the assigned parameter.
            if (const auto position = PluginPaths::pageIndexAfter (path, "PageIndex/Set/"))
                return ElementHandle (parameterMapSetterModel.getElement (*position));
            return std::nullopt;
        });
    resolvers.addStage (
        [this] (const juce::String& path) -> std::optional<ElementHandle>
        {
            if (path == "CurrentSubTab")
                return ElementHandle (programEditPageModel.getElement (ProgramEditPageDataModel::currentPage));
            // The page number is passed on as written, without the shift from 1 that
            // pageIndexAfter makes.
            if (const auto page = PluginPaths::integerAfter (path, "SubTab/"))
                return ElementHandle (programEditPageModel.getElement ((unsigned int) *page));
            return std::nullopt;
        });
    resolvers.addStage (
        [this] (const juce::String& path) -> std::optional<ElementHandle>
        {
            if (const auto index = PluginPaths::integerAfter (path, "Info/Index/"))
                return ElementHandle (instanceModel.getElement (*index));
            return std::nullopt;
        });
    resolvers.addStage (
        [this] (const juce::String& path) -> std::optional<ElementHandle>
        {
            if (const auto name = PluginPaths::textAfter (path, "Info/Named/"))
                return ElementHandle (namedInstanceModel.getElement (*name));
            return std::nullopt;
        });
}

QrxPluginWrapperDataModel::~QrxPluginWrapperDataModel()
{
    // The callbacks capture this and use the member models, which are destroyed before the
    // listener base; the connections therefore have to go here.
    TypedSignalListener<void>::detachTrackers();
}

// --- QrxPluginDataModel -------------------------------------------------------------------------------

QrxPluginDataModel::QrxPluginDataModel (PerThreadQueues& queues, PluginWrapper* wrapper) : inner (queues, wrapper)
{
    auto* receiver = static_cast<TypedSignalListener<void>*> (this);
    pluginWrapper.connect ([this] (PluginWrapper* newWrapper) { inner.pluginWrapper.set (newWrapper); }, receiver);
    programEditParameterMap.connect ([this] (ProgramEditParameterMap* map) { inner.programEditParameterMap.set (map); },
                                     receiver);
    tabIndex.connect ([this] (const TabIndex& index) { inner.tabIndex.set (index); }, receiver);
    inner.tabIndex.connect ([this] (const TabIndex& index) { tabIndex.set (index); }, receiver);
    // Brings the inner model, and through it the page model, to this model's starting page; later
    // changes travel both ways.
    inner.tabIndex.set (tabIndex.get());
}

QrxPluginDataModel::~QrxPluginDataModel()
{
    TypedSignalListener<void>::detachTrackers();
}
