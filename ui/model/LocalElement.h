#pragma once

#include "ui/model/NumericDataModelElement.h"

#include <cstdint>
#include <optional>
#include <unordered_map>

// A store of editor-only integer values by key (exact, case-sensitive texts).
class LocalStorageInterface
{
public:
    virtual ~LocalStorageInterface() = default;
    virtual void setValue (const juce::String& key, int value) = 0;
    virtual std::optional<int> getValue (const juce::String& key) = 0;
};

// The store a page description provides: values live as long as it does; nothing reaches the disk.
class SimpleLocalStorage : public LocalStorageInterface
{
public:
    void setValue (const juce::String& key, int value) override { values[key] = value; }
    std::optional<int> getValue (const juce::String& key) override;

private:
    std::unordered_map<juce::String, int> values;
};

// An integer choice 0 .. n - 1 that lives only in the editor. While its element lives, `current` is the
// truth; the value reaches the store when the store is exchanged and when the element dies. Valid (and
// enabled) only while a store is set.
class LocalElement : public SimpleBaseNumericDataModelElement, public TypedSignalListener<void>
{
public:
    LocalElement (juce::String key, unsigned count, unsigned defaultIndex);
    ~LocalElement() override;

    ElementRange getDisplayRange() override { return getValueRange(); }
    ElementRange getValueRange() override { return { 0.0, (double) (std::uint32_t) (count - 1u) }; }
    double getIncrement (int) override { return 1.0; }
    double getDefaultValue() override { return (double) defaultIndex; }
    juce::String getTextForValue (double) override { return {}; }
    double getValueForText (juce::String) override { return 0.0; }
    juce::String getName() override { return {}; }
    double getValue() override { return (double) current; }
    // Clamped into 0 .. n - 1 and rounded (halves away from zero); listeners are told even when the value
    // stays. A value that is not a number is ignored.
    void setValue (double value) override;
    void setGestureActive (bool) override {}
    bool isValid() override { return storage.get() != nullptr; }
    bool isEnabled() override { return isValid(); }
    bool canGetTextForValue() override { return true; }
    bool canGetValueForText() override { return false; }
    std::shared_ptr<NumericInputDisplayDataInterface> getNumericInputDisplayData() override { return nullptr; }
    bool canSetName() override { return false; }
    std::shared_ptr<NameSetterDataInterface> getNameSetterData() override { return nullptr; }
    void setName (juce::String) override {}

    const juce::String& getKey() const noexcept { return key; }

    ConstProperty<std::shared_ptr<LocalStorageInterface>, void, LockingPolicies::UIThreadOnly> storage;

private:
    void onStorageChanged (const std::shared_ptr<LocalStorageInterface>& oldStore,
                           const std::shared_ptr<LocalStorageInterface>& newStore);

    const juce::String key;
    const std::uint32_t count;
    const std::uint32_t defaultIndex;
    std::uint32_t current;
};
