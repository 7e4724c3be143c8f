/*
 * Resolves an element path by peeling off its outermost modifier. A path enters through the
 * string-replacing model, which sits on a list of stages; each stage either declines the path or
 * asks its modifier's model for the element, and the last one hands it to the base model. Modifier
 * models that wrap other elements are given this model, so inner paths come back through
 * getElement. A page's texts and local store are supplied separately by initialise.
 */
#include "ui/model/StandardModifiersDataModel.h"

#include <cstring>

template <typename Model>
StandardModifiersDataModel::Stage StandardModifiersDataModel::simpleStage (const char* prefix, Model& model)
{
    const int length = (int) std::strlen (prefix);
    // Only the prefix pointer and a reference to the model are captured, so both must outlive the
    // stage. The path "Invert/abc" reaches the inverting model as "abc".
    return [prefix, length, &model] (const juce::String& path) -> std::optional<ElementHandle>
    {
        if (! path.startsWith (prefix))
            return std::nullopt;
        // A handle counts as an answer even if the model found no element; only nullopt declines
        // the path.
        return ElementHandle (model.getElement (path.substring (length)));
    };
}

// The base pointer is kept by the last stage and must outlive this model. The stages use the
// member models, and stringReplacingModel uses the stages, so the declaration order matters:
// members are destroyed in reverse, users before what they use.
StandardModifiersDataModel::StandardModifiersDataModel (NumericDataModel<juce::String>* base, NanosecondClock clock)
    : holdingModel (this, std::move (clock)),
      invertingModel (this),
      decibelModel (this),
      maxMinModel (this, this),
      nonZeroModel (this),
      indexedEnablingModel (this),
      fineIncrementModel (this),
      filterEmptyStringsModel (this),
      stringReplacingModel (&stages)
{
    using namespace ModifierPaths;

    stages.addStage (simpleStage (hold, holdingModel));
    stages.addStage (simpleStage (invert, invertingModel));
    stages.addStage (simpleStage (asDB, decibelModel));
    for (const bool isMax : { true, false })
    {
        stages.addStage (
            [this, isMax] (const juce::String& path) -> std::optional<ElementHandle>
            {
                // The whole path is parsed, because this form encloses two inner paths instead of
                // preceding one.
                const auto operands = parseMaxMin (path, isMax ? "Max" : "Min");
                if (! operands.has_value())
                    return std::nullopt;
                return ElementHandle (maxMinModel.getElement ({ operands->first, operands->second, isMax }));
            });
    }
    stages.addStage (simpleStage (fixed, fixedModel));
    stages.addStage (simpleStage (nonZero, nonZeroModel));
    stages.addStage (simpleStage (fineIncrement, fineIncrementModel));
    stages.addStage (simpleStage (filterEmptyStrings, filterEmptyStringsModel));
    stages.addStage (
        [this] (const juce::String& path) -> std::optional<ElementHandle>
        {
            if (! path.startsWith (indexedEnabling))
                return std::nullopt;
            const auto claimed = parseIndexedEnabling (path.substring ((int) std::strlen (indexedEnabling)));
            // A prefix followed by text that does not parse is declined, so the full path, prefix
            // included, can still reach the base model.
            if (! claimed.has_value())
                return std::nullopt;
            return ElementHandle (indexedEnablingModel.getElement ({ claimed->inner, claimed->index, claimed->count }));
        });
    stages.addStage (
        [this] (const juce::String& path) -> std::optional<ElementHandle>
        {
            if (! path.startsWith (local))
                return std::nullopt;
            const auto claimed = parseLocal (path.substring ((int) std::strlen (local)));
            if (! claimed.has_value())
                return std::nullopt;
            return ElementHandle (localModel.getElement ({ claimed->key, claimed->count }));
        });
    // This stage never declines a path, so it belongs at the end. Without a base model it answers
    // with an empty handle.
    stages.addStage ([base] (const juce::String& path) -> std::optional<ElementHandle>
                     { return ElementHandle (base != nullptr ? base->getElement (path) : nullptr); });
}

StandardModifiersDataModel::~StandardModifiersDataModel() = default;

ElementPtr StandardModifiersDataModel::getElement (const juce::String& path)
{
    // Inner paths are strictly shallower than the outermost one, so only that one is measured.
    if (resolving == 0 && ModifierPaths::nestingDepth (path) > ModifierPaths::maxNesting)
        return {};

    // Counts the getElement calls in progress, so that nested calls skip the depth check. It is a
    // plain int, so calls must not overlap on different threads.
    ++resolving;
    // The destructor lowers the count on every way out, exceptions included; a count left above
    // zero would turn the depth check off for later paths.
    struct Leave
    {
        int& counter;
        ~Leave() { --counter; }
    } leave { resolving };

    return stringReplacingModel.getElement (path);
}

void StandardModifiersDataModel::initialise (StandardModifiersDataModelInitialisationInterface& page)
{
    // Clearing first keeps the texts of an earlier call from surviving into this one, even when
    // the page supplies no lists.
    stringReplacingModel.clearLiveReplacements();

    if (const auto lists = page.getReplacementStrings())
        for (const auto& [path, texts] : *lists)
            stringReplacingModel.installReplacements (path, texts);

    localModel.localStorage.set (page.getLocalStorage());
}
