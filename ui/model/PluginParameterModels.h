#pragma once

#include "ui/model/DataModel.h"
#include "ui/model/ExtendedPluginInstanceModels.h"
#include "ui/model/PluginWrapperElement.h"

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

// A page (0 to 31), a group within it (0 to 7) and a slot (0 to 15) of the program-edit pages.
struct ParameterIndex
{
    static constexpr int invalidSlot = 2147483647;

    int tab = 0;
    int subTab = 0;
    int slot = 0;

    ParameterIndex() = default;
    // A slot of 16 or more (or negative) is stored as invalidSlot.
    ParameterIndex (int page, int group, int slotIndex) noexcept
        : tab (page), subTab (group), slot ((unsigned) slotIndex < 16u ? slotIndex : invalidSlot)
    {
    }

    bool isValid() const noexcept { return (unsigned) tab < 32u && (unsigned) subTab < 8u && (unsigned) slot < 16u; }
    bool operator== (const ParameterIndex&) const = default;
};

template <>
struct std::hash<ParameterIndex>
{
    std::size_t operator() (const ParameterIndex& index) const noexcept;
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
// "Parameter n", "Parameter/Named/name", "Info/Index/n" and "Info/Named/name" to the elements of its member
// models.
class QrxPluginWrapperDataModel final : public NumericDataModel<juce::String>, public TypedSignalListener<void>
{
public:
    QrxPluginWrapperDataModel (PerThreadQueues& queues, PluginWrapper* wrapper);
    ~QrxPluginWrapperDataModel() override;

    ElementPtr getElement (const juce::String& path) override { return resolvers.getElement (path); }

    ConstTrackingProperty<PluginWrapper, void, LockingPolicies::UIThreadOnly> pluginWrapper;

private:
    PluginWrapperDataModel parameterModel;
    CachingDataModel cachingModel { parameterModel };
    ConvertingDataModel<AutomationParameter, int> automationModel { cachingModel };
    NamedPluginParameterDataModel namedParameterModel;
    ExtendedPluginInstanceDataModel instanceModel;
    NamedExtendedPluginInstanceDataModel namedInstanceModel { instanceModel, instanceModel.extendedInformation };
    CollatingDataModel<juce::String> resolvers;
};
