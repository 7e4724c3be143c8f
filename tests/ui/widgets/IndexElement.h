/*
 * Models a list choice as a numeric element whose value is an index into a vector of texts. The
 * number of texts determines the range, so replacing them announces a range change, while renaming
 * and writing a value announce their own events. Counters record writes and gesture begins.
 */
#pragma once

#include "ui/model/NumericDataModelElement.h"

namespace vantor::test
{
// An element of `count` positions 0 .. count - 1 (fine increment 1) with a text per position; an empty
// text stands for a position without one. Counts its gestures.
class IndexElement : public SimpleBaseNumericDataModelElement
{
public:
    static std::shared_ptr<IndexElement> make (std::vector<juce::String> texts, juce::String name = "List")
    {
        auto e = std::make_shared<IndexElement>();
        e->texts = std::move (texts);
        e->name = std::move (name);
        return e;
    }

    void setTexts (std::vector<juce::String> newTexts)
    {
        // The value is left as it is, so after a shorter list it may lie past the new end.
        texts = std::move (newTexts);
        notifyListeners (&ElementListener::rangeChanged);
    }

    void rename (const juce::String& newName)
    {
        name = newName;
        notifyListeners (&ElementListener::nameChanged);
    }

    ElementRange getDisplayRange() override { return getValueRange(); }
    // Three texts give 0..2. The minimum count of 1 keeps an empty list at 0..0 instead of 0..-1.
    ElementRange getValueRange() override { return { 0.0, (double) std::max<size_t> (1, texts.size()) - 1.0 }; }
    double getIncrement (int) override { return 1.0; }
    double getDefaultValue() override { return 0.0; }
    juce::String getTextForValue (double v) override
    {
        // A negative index wraps to a huge size_t, so the one comparison below rejects both ends
        // and gives an empty text.
        const auto i = (size_t) juce::roundToInt (v);
        return i < texts.size() ? texts[i] : juce::String();
    }
    double getValueForText (juce::String) override { return 0.0; }
    juce::String getName() override { return name; }
    double getValue() override { return value; }
    void setValue (double v) override
    {
        // Stored before the notification so that listeners reading back see the new value; there
        // is no clamping, and an equal value still counts as a write.
        value = v;
        ++writes;
        notifyListeners (&ElementListener::valueChanged);
    }
    // Only begins are counted; an end adds 0.
    void setGestureActive (bool active) override { gestures += active ? 1 : 0; }
    bool isValid() override { return valid; }
    bool isEnabled() override { return true; }
    bool canGetTextForValue() override { return true; }
    bool canGetValueForText() override { return false; }
    std::shared_ptr<NumericInputDisplayDataInterface> getNumericInputDisplayData() override { return nullptr; }
    bool canSetName() override { return false; }
    std::shared_ptr<NameSetterDataInterface> getNameSetterData() override { return nullptr; }
    void setName (juce::String) override {}

    std::vector<juce::String> texts;
    juce::String name;
    double value = 0.0;
    bool valid = true;
    int writes = 0;
    int gestures = 0;
};
} // namespace vantor::test
