#pragma once

#include "ui/model/DataModel.h"
#include "ui/model/ExtendedPluginInstanceModels.h"
#include "ui/model/ParameterIndex.h"
#include "ui/model/ParameterMapSetterModel.h"
#include "ui/model/PluginWrapperElement.h"
#include "ui/model/ProgramEditPageModel.h"
#include "ui/model/ProgramEditParameterMap.h"
#include "ui/model/StandardModifiersDataModel.h"
#include "ui/model/TabIndex.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// A plug-in parameter named as an automation parameter: values 4096 to 8191 stand for parameters 0 to 4095.
using AutomationParameter = int;

// Parameter index to its PluginWrapperElement, every element following the model's wrapper. Any index
// gives an element; one outside the wrapper's parameters reports itself not valid.
class PluginWrapperDataModel final : public SimpleDataModel<int>
{
public:
    PluginWrapperDataModel (PerThreadQueues& queues, PluginWrapper* wrapper);
    // Live elements are handed a null wrapper first: they leave the wrapper's listener list while it exists.
    ~PluginWrapperDataModel() override;

    ConstTrackingProperty<PluginWrapper, void, LockingPolicies::UIThreadOnly> wrapper;

private:
    ElementPtr createElement (const int& index) override;

    PerThreadQueues& queues;
};

// Parameter index to a CachingElement over the parameter model's element.
class CachingDataModel final : public SimpleDataModel<int>
{
public:
    explicit CachingDataModel (NumericDataModel<int>& source) : source (source) {}

private:
    ElementPtr createElement (const int& index) override;

    NumericDataModel<int>& source;
};

// Turns a key of type From into one of type To with the first converter that accepts it, and asks the
// source; a key that no converter accepts names nothing.
template <typename From, typename To>
class ConvertingDataModel final : public NumericDataModel<From>
{
public:
    using Converter = std::function<std::optional<To> (const From&)>;

    explicit ConvertingDataModel (NumericDataModel<To>& source) : source (source) {}

    void addConverter (Converter converter) { converters.push_back (std::move (converter)); }

    ElementPtr getElement (const From& key) override
    {
        for (const auto& converter : converters)
            if (const auto converted = converter (key))
                return source.getElement (*converted);
        return {};
    }

private:
    NumericDataModel<To>& source;
    std::vector<Converter> converters;
};

// The parameter's name to the element of the parameter that carries it. The name table is rebuilt when the
// wrapper changes and when the plug-in reports a change of everything; named elements follow.
class NamedPluginParameterDataModel final : public SimpleDataModel<juce::String>, public PluginWrapperListener
{
public:
    NamedPluginParameterDataModel (PluginWrapper* wrapper, NumericDataModel<int>& parameterModel);
    ~NamedPluginParameterDataModel() override;

    ConstTrackingProperty<PluginWrapper, void, LockingPolicies::UIThreadOnly> pluginWrapper;

    // Message thread: the plug-in's parameters may have been renamed.
    void processorChangedOnMessageThread (PluginWrapper* source) override { rebuildNames (source); }

private:
    ElementPtr createElement (const juce::String& name) override;
    void onPluginWrapperChanged (PluginWrapper* oldWrapper, PluginWrapper* newWrapper);
    void rebuildNames (PluginWrapper* source);
    ElementPtr findElementByName (const juce::String& name);

    NumericDataModel<int>& parameterModel;
    std::unordered_map<juce::String, int, DataModelKeyHash<juce::String>> indexByName;
};

// A control position of the program-edit pages to an element standing for whatever parameter the map
// assigns there; it follows assignments and replacements of the map. Without a map it has no target.
class ParameterIndexDataModel final : public SimpleDataModel<ParameterIndex>, public ProgramEditParameterMapListener
{
public:
    explicit ParameterIndexDataModel (NumericDataModel<AutomationParameter>& automationModel);
    ~ParameterIndexDataModel() override;

    ConstTrackingProperty<ProgramEditParameterMap, void, LockingPolicies::UIThreadOnly> parameterMap;

    void entryChanged (ProgramEditParameterMap* map, const ParameterIndex& position, int parameter) override;

private:
    ElementPtr createElement (const ParameterIndex& position) override;
    void onParameterMapChanged (ProgramEditParameterMap* oldMap, ProgramEditParameterMap* newMap);
    ElementPtr elementAt (const ParameterIndex& position);

    NumericDataModel<AutomationParameter>& automationModel;
};

// Path texts of the plug-in's own elements. Each answers nothing when the path has another form.
namespace PluginPaths
{
// The integer after `prefix` when the rest is exactly its canonical decimal text.
std::optional<int> integerAfter (const juce::String& path, const juce::String& prefix);
// The text after `prefix`, unchanged.
std::optional<juce::String> textAfter (const juce::String& path, const juce::String& prefix);
// The ParameterIndex of a list of 2 or 3 numbers counted from 1 after `prefix` (fields limited, not
// rejected: an out-of-range number gives an invalid index).
std::optional<ParameterIndex> pageIndexAfter (const juce::String& path, const juce::String& prefix);
// The AutomationParameter that "Parameter n" stands for: n + 4096 for n in 0..4096, else one no converter
// accepts.
AutomationParameter automationParameterOf (int parameterIndex) noexcept;
// The parameter index an AutomationParameter stands for, or nothing.
std::optional<int> parameterIndexOf (AutomationParameter parameter) noexcept;
} // namespace PluginPaths

// The plug-in's base data model under the modifier prefixes: resolves "Automation Parameter n",
// "Parameter n", "Parameter/Named/name", "PageIndex a,b,c", "PageIndex/Set/a,b,c", "CurrentSubTab",
// "SubTab/n", "Info/Index/n" and "Info/Named/name" to the elements of its member
// models.
class QrxPluginWrapperDataModel final : public NumericDataModel<juce::String>, public TypedSignalListener<void>
{
public:
    QrxPluginWrapperDataModel (PerThreadQueues& queues, PluginWrapper* wrapper);
    ~QrxPluginWrapperDataModel() override;

    ElementPtr getElement (const juce::String& path) override { return resolvers.getElement (path); }

    ConstTrackingProperty<PluginWrapper, void, LockingPolicies::UIThreadOnly> pluginWrapper;
    ConstTrackingProperty<ProgramEditParameterMap, void, LockingPolicies::UIThreadOnly> programEditParameterMap;
    // The program-edit page shown; kept equal to the top model's.
    ConstProperty<TabIndex, void, LockingPolicies::UIThreadOnly> tabIndex;

private:
    PluginWrapperDataModel parameterModel;
    CachingDataModel cachingModel { parameterModel };
    ConvertingDataModel<AutomationParameter, int> automationModel { cachingModel };
    ParameterIndexDataModel parameterIndexModel { automationModel };
    NamedPluginParameterDataModel namedParameterModel;
    ExtendedPluginInstanceDataModel instanceModel;
    NamedExtendedPluginInstanceDataModel namedInstanceModel { instanceModel, instanceModel.extendedInformation };
    ParameterMapSetterDataModel parameterMapSetterModel;
    ProgramEditPageDataModel programEditPageModel;
    CollatingDataModel<juce::String> resolvers;
};

// The editor's one data model: every element path of its pages goes through the standard modifier
// prefixes to the plug-in's own paths. The owner sets and observes the wrapper and the tab index.
class QrxPluginDataModel final : public NumericDataModel<juce::String>, public TypedSignalListener<void>
{
public:
    QrxPluginDataModel (PerThreadQueues& queues, PluginWrapper* wrapper);
    ~QrxPluginDataModel() override;

    ElementPtr getElement (const juce::String& path) override { return modifiers.getElement (path); }

    StandardModifiersDataModel& getModifiers() noexcept { return modifiers; }
    QrxPluginWrapperDataModel& getInnerModel() noexcept { return inner; }

    // Null until the owner sets it; the inner model keeps the wrapper it was built with until then.
    ConstTrackingProperty<PluginWrapper, void, LockingPolicies::UIThreadOnly> pluginWrapper;
    ConstTrackingProperty<ProgramEditParameterMap, void, LockingPolicies::UIThreadOnly> programEditParameterMap;
    ConstProperty<TabIndex, void, LockingPolicies::UIThreadOnly> tabIndex;

private:
    QrxPluginWrapperDataModel inner;
    StandardModifiersDataModel modifiers { &inner };
};
