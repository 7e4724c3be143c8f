/*
 * Implements the settable fake element and a model of fixed, named elements for the tests. Every
 * change is stored before the listeners are told, so a listener that reads the element back sees
 * the new state. setValue and setName stay silent when nothing changes; the other change methods
 * always notify.
 */
#include "FakeElements.h"

#include "ui/model/ElementIndex.h"

#include <cmath>

namespace vantor::test
{
int FakeElement::stepIndex (double value) const
{
    // Rounding absorbs floating-point error: with start 0.2 and step 0.01, the value 0.4 gives
    // index 20. A zero step would divide by zero, so it gives 0.
    return setup.fine != 0.0 ? roundToIndex ((value - setup.range.start) / setup.fine) : 0;
}

juce::String FakeElement::getTextForValue (double value)
{
    if (setup.texts.isEmpty())
        return juce::String (value, 2);
    const int index = stepIndex (value);
    // stepIndex does not limit its result. With four texts and a step of 1 from 0, the value 5.0
    // gives index 5 and so an empty text.
    return juce::isPositiveAndBelow (index, setup.texts.size()) ? setup.texts[index] : juce::String();
}

juce::StringArray FakeElement::getTextAlternativesForValue (double value)
{
    if (setup.paths.empty())
        return NumericDataModelElement::getTextAlternativesForValue (value);
    const int index = stepIndex (value);
    return juce::isPositiveAndBelow (index, (int) setup.paths.size()) ? setup.paths[(size_t) index] : juce::StringArray();
}

void FakeElement::setValue (double value)
{
    // Counted before any check, so ignored and unchanged writes count too.
    ++setValueCalls;
    if (std::isnan (value))
        return;
    const double stored = clampIntoRange (value, setup.range);
    // Compared after clamping: at 1.0 in the range 0 to 1, writing 7.0 changes nothing and tells
    // nobody.
    if (stored == setup.value)
        return;
    setup.value = stored;
    // Keep this last, since a listener may release the element's last owner during the call.
    notifyListeners (&ElementListener::valueChanged);
}

void FakeElement::setName (juce::String name)
{
    if (name == setup.name)
        return;
    setup.name = name;
    notifyListeners (&ElementListener::nameChanged);
}

void FakeElement::changeRange (ElementRange range, double fine)
{
    setup.range = range;
    setup.fine = fine;
    // The value may move here, but only rangeChanged is told.
    setup.value = clampIntoRange (setup.value, range);
    notifyListeners (&ElementListener::rangeChanged);
}

void FakeElement::changeValidity (bool valid, bool enabled)
{
    setup.valid = valid;
    setup.enabled = enabled;
    notifyListeners (&ElementListener::enablementChanged);
}

void FakeElement::changeTexts (juce::StringArray texts)
{
    setup.texts = std::move (texts);
    notifyListeners (&ElementListener::textConversionChanged);
}

std::shared_ptr<FakeElement> makeFake (FakeElement::Setup setup)
{
    return std::make_shared<FakeElement> (std::move (setup));
}

FakeBaseModel::FakeBaseModel()
{
    const auto add = [this] (FakeElement::Setup setup)
    {
        // Copied first, because the move below may leave setup.name empty before it is used as the
        // key.
        const auto name = setup.name;
        elements[name] = makeFake (std::move (setup));
    };
    add ({ .name = "Level", .value = 0.25 });
    add ({ .name = "Other", .value = 0.7 });
    add ({ .name = "Pan", .range = { -1.0, 1.0 }, .value = -0.5 });
    add ({ .name = "Wide", .range = { 0.0, 2.0 }, .value = 1.5 });
    add ({ .name = "Offset", .range = { 0.2, 1.0 }, .value = 0.4 });
    add ({ .name = "Mode", .range = { 0.0, 3.0 }, .fine = 1.0, .coarse = 1.0, .value = 2.0, .texts = { "A", "B", "C", "D" } });
    add ({ .name = "Sparse",
           .range = { 0.0, 4.0 },
           .fine = 1.0,
           .coarse = 2.0,
           .value = 2.0,
           .texts = { "A", "", "B", "", "C" } });
    add ({ .name = "Silent", .range = { 0.0, 2.0 }, .fine = 1.0, .texts = { "", "", "" } });
    add ({ .name = "Steps", .range = { 0.0, 95.0 / 95.0 }, .fine = 1.0 / 95.0, .coarse = 0.25, .value = 0.0 });
    add ({ .name = "Broken", .valid = false, .enabled = false });
}

ElementPtr FakeBaseModel::getElement (const juce::String& path)
{
    // Unknown paths are counted as well.
    ++requests[path];
    const auto found = elements.find (path);
    return found != elements.end() ? found->second : nullptr;
}
} // namespace vantor::test
