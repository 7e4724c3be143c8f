#pragma once

#include "ui/model/DataModel.h"
#include "ui/model/NumericDataModelElement.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vantor::test
{
// A settable leaf element whose every aspect a test controls. Writes are clamped into the value range
// (a value that is not a number is ignored) and told only when the value changes.
class FakeElement : public SimpleBaseNumericDataModelElement
{
public:
    struct Setup
    {
        juce::String name {};
        ElementRange range { 0.0, 1.0 };
        double fine = 0.01;
        double coarse = 0.1;
        double defaultValue = 0.0;
        double value = 0.0;
        // Texts by step index (value - start) / fine; empty: the value with two decimals.
        juce::StringArray texts {};
        // Text paths by step index for getTextAlternativesForValue; empty: the base's one-entry path.
        std::vector<juce::StringArray> paths {};
        bool valid = true;
        bool enabled = true;
    };

    explicit FakeElement (Setup setup) : setup (std::move (setup)) {}

    ElementRange getDisplayRange() override { return setup.range; }
    ElementRange getValueRange() override { return setup.range; }
    double getIncrement (int which) override { return which != 0 ? setup.coarse : setup.fine; }
    double getDefaultValue() override { return setup.defaultValue; }
    juce::String getTextForValue (double value) override;
    double getValueForText (juce::String text) override { return text.getDoubleValue(); }
    juce::StringArray getTextAlternativesForValue (double value) override;
    juce::String getName() override { return setup.name; }
    double getValue() override { return setup.value; }
    void setValue (double value) override;
    void setGestureActive (bool active) override { gestures.push_back (active); }
    bool isValid() override { return setup.valid; }
    bool isEnabled() override { return setup.enabled; }
    bool canGetTextForValue() override { return true; }
    bool canGetValueForText() override { return true; }
    std::shared_ptr<NumericInputDisplayDataInterface> getNumericInputDisplayData() override { return nullptr; }
    bool canSetName() override { return true; }
    std::shared_ptr<NameSetterDataInterface> getNameSetterData() override { return nullptr; }
    void setName (juce::String name) override;

    // Changes made by "the plug-in", each announced as the element would.
    void changeRange (ElementRange range, double fine);
    void changeValidity (bool valid, bool enabled);
    void changeTexts (juce::StringArray texts);
    void announce (ElementNotification notification) { notifyListeners (notification); }

    int setValueCalls = 0;
    int rangeReads = 0;
    std::vector<bool> gestures;

private:
    int stepIndex (double value) const;

    Setup setup;
};

std::shared_ptr<FakeElement> makeFake (FakeElement::Setup setup);

// A base model of fixed elements by name; any other path names nothing.
class FakeBaseModel : public NumericDataModel<juce::String>
{
public:
    FakeBaseModel();

    ElementPtr getElement (const juce::String& path) override;

    std::shared_ptr<FakeElement> operator[] (const juce::String& name) const { return elements.at (name); }

    std::map<juce::String, int> requests;

private:
    std::map<juce::String, std::shared_ptr<FakeElement>> elements;
};

// Writes every notification it hears as a word ("value", "range", "text", "name", "enablement",
// "element"), and keeps the element named by the last one.
class RecordingListener : public ElementListener
{
public:
    ~RecordingListener() override { stopListening(); }

    void valueChanged (ElementPtr element) override { record ("value", element); }
    void rangeChanged (ElementPtr element) override { record ("range", element); }
    void textConversionChanged (ElementPtr element) override { record ("text", element); }
    void nameChanged (ElementPtr element) override { record ("name", element); }
    void enablementChanged (ElementPtr element) override { record ("enablement", element); }
    void elementChanged (ElementPtr element) override { record ("element", element); }

    std::vector<std::string> takeLog() { return std::exchange (log, {}); }

    std::vector<std::string> log;
    NumericDataModelElement* lastElement = nullptr;
    std::function<void (const std::string&)> onNotification;

private:
    void record (const std::string& word, const ElementPtr& element)
    {
        log.push_back (word);
        lastElement = element.get();
        if (onNotification)
            onNotification (word);
    }
};

// A nanosecond clock that moves only when a test moves it.
class ManualNanosecondClock
{
public:
    std::int64_t now = 1'000'000'000;

    std::function<std::int64_t()> function()
    {
        return [this] { return now; };
    }

    void advanceMs (std::int64_t ms) { now += ms * 1'000'000; }
};
} // namespace vantor::test
