#pragma once

#include "ui/model/DataModel.h"
#include "ui/model/PluginInformationInterface.h"
#include "ui/model/PluginWrapper.h"

#include <juce_events/juce_events.h>

// One information item of the plug-in instance: a number with its range, or a text. Read only; only its
// model changes it.
class ExtendedPluginInstanceElement final : public SimpleBaseNumericDataModelElement
{
public:
    enum class Kind
    {
        none,
        number,
        text
    };

    ElementRange getDisplayRange() override { return getValueRange(); }
    ElementRange getValueRange() override { return { (double) minimum, (double) maximum }; }
    double getIncrement (int) override { return 1.0; }
    double getDefaultValue() override { return 0.0; }
    juce::String getTextForValue (double value) override;
    juce::String getValueText() override;
    double getValueForText (juce::String text) override;
    juce::String getName() override { return kind == Kind::none ? juce::String() : name; }
    double getValue() override { return kind == Kind::number ? (double) value : 0.0; }
    void setValue (double) override {}
    void setGestureActive (bool) override {}
    bool isValid() override { return kind != Kind::none; }
    bool isEnabled() override { return false; }
    bool canGetTextForValue() override { return kind == Kind::number; }
    bool canGetValueForText() override { return kind == Kind::number; }
    std::shared_ptr<NumericInputDisplayDataInterface> getNumericInputDisplayData() override { return {}; }
    bool canSetName() override { return false; }
    std::shared_ptr<NameSetterDataInterface> getNameSetterData() override { return {}; }
    void setName (juce::String) override {}

    // Updates from the model; each tells the listeners what really changed.
    void setNumber (const juce::String& itemName, float newValue, float newMinimum, float newMaximum);
    void setText (const juce::String& itemName, const juce::String& newText);
    void setNone();

private:
    void setItemName (const juce::String& itemName);

    Kind kind = Kind::none;
    juce::String name;
    float value = 0.0f;
    float minimum = 0.0f;
    float maximum = 0.0f;
    juce::String text;
};

// Information item index to its element. Follows the wrapper, finds the information interface on the
// plug-in instance and polls it every 20 ms while any of its elements is listened to.
class ExtendedPluginInstanceDataModel final : public SimpleDataModel<int>, public PluginWrapperListener, private juce::Timer
{
public:
    static constexpr int pollIntervalMs = 20;

    explicit ExtendedPluginInstanceDataModel (PluginWrapper* wrapper);
    ~ExtendedPluginInstanceDataModel() override;

    ConstTrackingProperty<PluginWrapper, void, LockingPolicies::UIThreadOnly> pluginWrapper;
    ConstProperty<AudioPluginInstanceExtendedInformation*, void, LockingPolicies::UIThreadOnly> extendedInformation {
        nullptr
    };

    // Message thread: the plug-in instance may have changed as a whole.
    void processorChangedOnMessageThread (PluginWrapper* source) override;

    bool isPolling() const noexcept { return isTimerRunning(); }
    // One poll, as the timer makes it.
    void poll() { timerCallback(); }

private:
    ElementPtr createElement (const int& index) override;
    void timerCallback() override;
    void onPluginWrapperChanged (PluginWrapper* oldWrapper, PluginWrapper* newWrapper);
    void onExtendedInformationChanged (AudioPluginInstanceExtendedInformation* information);
    void updateElement (ExtendedPluginInstanceElement* element, int index);
    static AudioPluginInstanceExtendedInformation* findExtendedInformation (PluginWrapper* wrapper);

    int lastChangeCount = 0;
};

// Information item name to the element of the item that carries it (the last of several of one name).
class NamedExtendedPluginInstanceDataModel final : public SimpleDataModel<juce::String>
{
public:
    NamedExtendedPluginInstanceDataModel (
        NumericDataModel<int>& indexModel,
        ConstProperty<AudioPluginInstanceExtendedInformation*, void, LockingPolicies::UIThreadOnly>& information);

private:
    ElementPtr createElement (const juce::String& name) override;
    void rebuildNames (AudioPluginInstanceExtendedInformation* information);
    ElementPtr findElementByName (const juce::String& name);

    NumericDataModel<int>& indexModel;
    std::unordered_map<juce::String, int, DataModelKeyHash<juce::String>> indexByName;
};
