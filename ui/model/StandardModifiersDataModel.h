#pragma once

#include "ui/model/ModifierDataModels.h"
#include "ui/model/ModifierPaths.h"

#include <map>
#include <memory>
#include <vector>

// What a page hands to the modifier model after it is built: its replacement texts by element path and
// its local value store.
class StandardModifiersDataModelInitialisationInterface
{
public:
    virtual ~StandardModifiersDataModelInitialisationInterface() = default;
    virtual std::shared_ptr<const std::map<juce::String, std::vector<juce::String>>> getReplacementStrings() = 0;
    virtual std::shared_ptr<LocalStorageInterface> getLocalStorage() = 0;
};

// Gives element paths their modifier prefixes ("Hold/", "Invert/", "AsDB/", Max[a, b], Min[a, b], "Fixed/",
// "NonZero/", "DisableCoarseIncrement/", "FilterEmptyStrings/", "IndexedEnabling/", "Local/"), nested
// freely: the text after a prefix is resolved again from the top. Whatever no prefix claims goes to the base
// model. Every element handed out is wrapped in an AlternativeStringReplacingElement. A path nesting more
// than 32 modifiers names nothing.
class StandardModifiersDataModel : public NumericDataModel<juce::String>
{
public:
    explicit StandardModifiersDataModel (NumericDataModel<juce::String>* base, NanosecondClock clock = steadyNanoseconds);
    ~StandardModifiersDataModel() override;

    ElementPtr getElement (const juce::String& path) override;

    // Installs the page's replacement texts and local store; may run any number of times.
    void initialise (StandardModifiersDataModelInitialisationInterface& page);

    HoldingDataModel<juce::String>& getHoldingModel() noexcept { return holdingModel; }

private:
    using Stage = CollatingDataModel<juce::String>::Stage;

    template <typename Model>
    Stage simpleStage (const char* prefix, Model& model);

    HoldingDataModel<juce::String> holdingModel;
    InvertingDataModel<juce::String> invertingModel;
    AsDBDataModel<juce::String> decibelModel;
    MaxMinDataModel<juce::String, juce::String> maxMinModel;
    FixedDataModel fixedModel;
    NonZeroDataModel<juce::String> nonZeroModel;
    IndexedEnablingDataModel<juce::String> indexedEnablingModel;
    FineIncrementDataModel<juce::String> fineIncrementModel;
    FilterEmptyStringsDataModel<juce::String> filterEmptyStringsModel;
    LocalDataModel localModel;
    CollatingDataModel<juce::String> stages;
    StringReplacingDataModel<juce::String> stringReplacingModel;

    int resolving = 0;
};
